/*
 * Checks a JSON command against a table that lists the arguments of each command in order, with
 * their kinds. commandProblem walks the table entry and the object's members side by side and
 * stops at the first place where they differ, so the order of the members counts as well as their
 * names. It returns one problem at most. Which commands are out of band is kept in a separate
 * list.
 */
#include "command_checks.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace kestrune {

namespace {

// The first, second and third kinds are plain JSON type tests; hex32 is a text that must also have
// a fixed form.
enum class Kind { integer, text, flag, hex32 };

struct Argument {
    std::string name;
    Kind kind;
    // An optional argument may be left out, but when given it must stand at its place in the
    // table.
    bool optional = false;
};

const std::map<std::string, std::vector<Argument>>& commandTable()
{
    // Built on the first call and kept until the program ends, so references into it stay valid.
    // An empty list marks a command without arguments.
    static const std::map<std::string, std::vector<Argument>> table = {
        {"read_pass", {{"timeout", Kind::integer}}},
        {"heartbeat", {}},
        {"ping", {}},
        {"refresh", {}},
        {"list_readers", {}},
        {"get_reader_info", {}},
        {"configure_apple",
         {{"passId", Kind::text},
          {"privateKey", Kind::text},
          {"passId2", Kind::text, true},
          {"privateKey2", Kind::text, true}}},
        {"configure_google",
         {{"collectorId", Kind::integer},
          {"locationId", Kind::integer},
          {"terminalId", Kind::integer},
          {"merchantName", Kind::text},
          {"merchantCategory", Kind::integer}}},
        {"set_ltpk", {{"collectorId", Kind::integer}, {"ltpkVersion", Kind::integer}, {"encryptedLtpk", Kind::text}}},
        {"gen_encrypted_ltpk",
         {{"kek", Kind::hex32},
          {"iv", Kind::hex32},
          {"ltpk", Kind::text},
          {"collectorId", Kind::integer},
          {"ltpkVersion", Kind::integer}}},
        {"enter_emulation", {}},
        {"exit_emulation", {}},
        {"write_emulation_url", {{"url", Kind::text}}},
        {"get_emulation_status", {}},
        {"beep", {{"duration", Kind::integer}}},
        {"buzzer", {{"enable", Kind::flag}}},
        {"get_status", {}},
        {"led", {{"state", Kind::integer}}},
        {"reset_led", {}},
        {"feedback_success", {}},
        {"feedback_error", {}},
        {"feedback_warning", {}},
        {"cancel_feedback", {}},
        {"abort", {}},
        {"quit", {}},
    };
    return table;
}

bool isHex32(const Json& value)
{
    if (!value.is_string()) {
        return false;
    }
    // get_ref throws for a value of another type, hence the string test before it.
    const auto& text = value.get_ref<const std::string&>();
    // Exactly 32 characters, digits or capital A to F; lowercase hex is refused. Taking unsigned
    // char keeps std::isdigit defined for bytes above 0x7F.
    return text.size() == 32 && std::all_of(text.begin(), text.end(),
                                            [](unsigned char c) { return std::isdigit(c) || (c >= 'A' && c <= 'F'); });
}

bool hasKind(const Json& value, Kind kind)
{
    switch (kind) {
    case Kind::integer:
        // Only the type is tested: 5 and -5 pass, 5.0 does not.
        return value.is_number_integer();
    case Kind::text:
        return value.is_string();
    case Kind::flag:
        return value.is_boolean();
    case Kind::hex32:
        return isHex32(value);
    }
    return false;
}

} // namespace

std::optional<std::string> commandProblem(const Json& command)
{
    // begin() may be read only after the command is known to be an object with at least one
    // member, so these tests must stay in this order.
    if (!command.is_object() || command.empty() || command.begin().key() != "cmd" ||
        !command.begin().value().is_string()) {
        return "a command is an object whose first key is cmd, a text";
    }
    const std::string cmd = command.begin().value().get<std::string>();
    const auto found = commandTable().find(cmd);
    if (found == commandTable().end()) {
        return "unknown command " + cmd;
    }
    const auto& arguments = found->second;
    // The arguments in their fixed order, optional ones only when given.
    auto it = std::next(command.begin());
    for (const Argument& argument : arguments) {
        // The end test must come before key(). Skipping an optional argument leaves the iterator
        // where it is, so the same member is compared with the next table entry.
        if (it == command.end() || it.key() != argument.name) {
            if (argument.optional) {
                continue;
            }
            return cmd + ": expected " + argument.name + " here";
        }
        if (!hasKind(it.value(), argument.kind)) {
            return cmd + ": " + argument.name + " has the wrong type";
        }
        ++it;
    }
    // Whatever is left matched no table entry in its turn: ping with a timeout gives "ping:
    // unexpected argument timeout".
    if (it != command.end()) {
        return cmd + ": unexpected argument " + it.key();
    }
    // The walk above judges each optional argument alone, so passId2 without privateKey2 gets
    // through it and has to be caught here.
    if (cmd == "configure_apple" && command.contains("passId2") != command.contains("privateKey2")) {
        return "configure_apple: passId2 and privateKey2 come together";
    }
    return std::nullopt;
}

bool isOutOfBandCommand(const std::string& cmd)
{
    // These names also stand in commandTable, but nothing ties the two lists together, so a
    // renamed command must be changed in both. An unknown name gives false.
    static const std::vector<std::string> outOfBand = {
        "get_status",      "led",   "reset_led", "feedback_success", "feedback_error", "feedback_warning",
        "cancel_feedback", "abort", "quit"};
    return std::find(outOfBand.begin(), outOfBand.end(), cmd) != outOfBand.end();
}

} // namespace kestrune
