/*
 * Decides whether a reply can belong to the command just sent, to notice when answers have slipped
 * against commands. Keys owned by another command are looked at first, then the rules for
 * read_pass, then read results and missing keys for the other commands. It errs towards accepting:
 * a reply with no telling sign counts as in step.
 */
#include "app/services/reader/cli_reply_match.h"

#include "platform/json/json.h"

#include <array>

namespace merovin {

namespace {

bool absentOrNull(const Json& reply, const char* key)
{
    const auto it = reply.find(key);
    return it == reply.end() || it->is_null();
}

// Keys that only the answer of one command carries.
struct OwnedKey {
    const char* key;
    const char* command;
};

// A command may own several keys, but each key must have one owner: with a second entry for
// another command, every reply carrying it would be out of step.
constexpr std::array kOwnedKeys = {
    OwnedKey{"readers", "list_readers"},
    OwnedKey{"refreshed", "refresh"},
    OwnedKey{"firmware", "get_reader_info"},
    OwnedKey{"supportsEmulation", "get_reader_info"},
    OwnedKey{"nvmWrite", "set_ltpk"},
    OwnedKey{"encryptedLtpk", "gen_encrypted_ltpk"},
    OwnedKey{"wasRead", "get_emulation_status"},
    OwnedKey{"ltpkNvmWrites", "heartbeat"},
    OwnedKey{"ltpkNvmSkips", "heartbeat"},
    OwnedKey{"ltpkSelfHealed", "heartbeat"},
};

// The key a successful answer of the command always has.
struct RequiredKey {
    const char* command;
    const char* key;
};

constexpr std::array kRequiredKeys = {
    RequiredKey{"list_readers", "readers"},
    RequiredKey{"refresh", "refreshed"},
    RequiredKey{"gen_encrypted_ltpk", "encryptedLtpk"},
};

// Codes the tool gives only to read_pass.
constexpr std::array kReadOnlyCodes = {"timeout",          "no_pass",     "no_card",   "user_intervention",
                                       "card_read_failed", "card_parked", "other_card"};

// "error" wins over "errorCode" when both hold a string.
std::optional<std::string> codeOf(const Json& reply)
{
    auto code = jsonString(reply, "error");
    return code ? code : jsonString(reply, "errorCode");
}

bool carriesRead(const Json& reply)
{
    // walletType and payload count only when not null, while retryAfterMs counts by its mere
    // presence.
    if (!absentOrNull(reply, "walletType") || !absentOrNull(reply, "payload") || reply.contains("retryAfterMs")) {
        return true;
    }
    const auto code = codeOf(reply);
    if (!code) {
        return false;
    }
    for (const char* readCode : kReadOnlyCodes) {
        if (*code == readCode) {
            return true;
        }
    }
    return false;
}

} // namespace

bool isCliReplyOutOfStep(const QString& command, const Json& reply)
{
    const std::string cmd = command.toStdString();
    // An owned key counts even with a null value: "readers" in an answer to "beep" is out of step.
    for (const OwnedKey& owned : kOwnedKeys) {
        if (cmd != owned.command && reply.contains(owned.key)) {
            return true;
        }
    }
    // An error code alone marks a failure, even without status "error".
    const bool failed = jsonString(reply, "status") == std::string("error") || codeOf(reply).has_value();
    if (cmd == "read_pass") {
        // A failed read fits read_pass whatever its code; only an "ok" with neither wallet type
        // nor payload looks like another command's plain answer.
        return !failed && jsonString(reply, "status") == std::string("ok") && absentOrNull(reply, "walletType") &&
               absentOrNull(reply, "payload");
    }
    if (carriesRead(reply)) {
        return true;
    }
    // Failed answers may lack the required key, so only successful ones are held to it: "refresh"
    // answered by a bare "ok" is out of step.
    if (!failed) {
        for (const RequiredKey& required : kRequiredKeys) {
            if (cmd == required.command && !reply.contains(required.key)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace merovin
