#pragma once

#include "platform/json/json_fwd.h"

#include <QString>
#include <optional>

namespace merovin {

// The command lines of the reader tool, `cmd` first and the arguments in their fixed order.
Json cliCommand(const char* cmd);
Json readPassCommand(qint64 windowMs);
Json beepCommand();
Json buzzerOffCommand();
Json ledCommand(int state);
Json writeEmulationUrlCommand(const QString& url);
Json configureAppleCommand(const QString& passId, const QString& privateKey, const std::optional<QString>& passId2,
                           const std::optional<QString>& privateKey2);
Json configureGoogleCommand(qint64 collectorId, qint64 locationId, qint64 terminalId, const QString& merchantName,
                            qint64 merchantCategory);
Json setLtpkCommand(qint64 collectorId, qint64 ltpkVersion, const QString& encryptedLtpk);
Json genEncryptedLtpkCommand(const QString& kek, const QString& iv, const QString& ltpk, qint64 collectorId,
                             qint64 ltpkVersion);

// A reply the bridge makes itself: status "error", the code and, when given, the message.
Json cliErrorReply(const char* code, const std::optional<QString>& message = std::nullopt);

} // namespace merovin
