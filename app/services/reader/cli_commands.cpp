/*
 * Builds the JSON objects sent to the reader tool, and the error reply the bridge makes in the
 * tool's place. Every command starts from cliCommand() and then adds its arguments; nothing is
 * sent or checked here, so values go out as the caller gave them.
 */
#include "app/services/reader/cli_commands.h"

#include "platform/json/json.h"

namespace merovin {

// Inserts "cmd" into a fresh object, so callers must add their arguments afterwards to keep it the
// first key.
Json cliCommand(const char* cmd)
{
    Json command = Json::object();
    command["cmd"] = cmd;
    return command;
}

// The window goes out unconverted under "timeout", in milliseconds.
Json readPassCommand(qint64 windowMs)
{
    Json command = cliCommand("read_pass");
    command["timeout"] = windowMs;
    return command;
}

Json beepCommand()
{
    Json command = cliCommand("beep");
    command["duration"] = 100;
    return command;
}

Json buzzerOffCommand()
{
    Json command = cliCommand("buzzer");
    command["enable"] = false;
    return command;
}

Json ledCommand(int state)
{
    Json command = cliCommand("led");
    command["state"] = state;
    return command;
}

Json writeEmulationUrlCommand(const QString& url)
{
    Json command = cliCommand("write_emulation_url");
    command["url"] = url.toStdString();
    return command;
}

// An absent second identifier or key leaves its entry out instead of sending null. The two are
// tested separately, so one may go without the other, and a present but empty string is still
// sent.
Json configureAppleCommand(const QString& passId, const QString& privateKey, const std::optional<QString>& passId2,
                           const std::optional<QString>& privateKey2)
{
    Json command = cliCommand("configure_apple");
    command["passId"] = passId.toStdString();
    command["privateKey"] = privateKey.toStdString();
    if (passId2) {
        command["passId2"] = passId2->toStdString();
    }
    if (privateKey2) {
        command["privateKey2"] = privateKey2->toStdString();
    }
    return command;
}

Json configureGoogleCommand(qint64 collectorId, qint64 locationId, qint64 terminalId, const QString& merchantName,
                            qint64 merchantCategory)
{
    Json command = cliCommand("configure_google");
    command["collectorId"] = collectorId;
    command["locationId"] = locationId;
    command["terminalId"] = terminalId;
    command["merchantName"] = merchantName.toStdString();
    command["merchantCategory"] = merchantCategory;
    return command;
}

Json setLtpkCommand(qint64 collectorId, qint64 ltpkVersion, const QString& encryptedLtpk)
{
    Json command = cliCommand("set_ltpk");
    command["collectorId"] = collectorId;
    command["ltpkVersion"] = ltpkVersion;
    command["encryptedLtpk"] = encryptedLtpk.toStdString();
    return command;
}

// Key material goes into the command as plain text, so the built object must not be logged without
// redaction.
Json genEncryptedLtpkCommand(const QString& kek, const QString& iv, const QString& ltpk, qint64 collectorId,
                             qint64 ltpkVersion)
{
    Json command = cliCommand("gen_encrypted_ltpk");
    command["kek"] = kek.toStdString();
    command["iv"] = iv.toStdString();
    command["ltpk"] = ltpk.toStdString();
    command["collectorId"] = collectorId;
    command["ltpkVersion"] = ltpkVersion;
    return command;
}

// The code goes under "error", the key codeOf() in the reply matching looks at first. Without a
// message the "message" key is missing, not null.
Json cliErrorReply(const char* code, const std::optional<QString>& message)
{
    Json reply = Json::object();
    reply["status"] = "error";
    reply["error"] = code;
    if (message) {
        reply["message"] = message->toStdString();
    }
    return reply;
}

} // namespace merovin
