/*
 * Turns reader events into text: cliReaderEventKindName gives each kind a fixed name, and toString
 * puts that name into a one-line summary with the optional parts.
 */
#include "app/models/cli_reader_event.h"

namespace merovin {

QString cliReaderEventKindName(CliReaderEventKind kind)
{
    // Without a default label, compilers that check enum switches can point out a kind added later
    // but not named here.
    switch (kind) {
    case CliReaderEventKind::read:
        return QStringLiteral("read");
    case CliReaderEventKind::applePresence:
        return QStringLiteral("applePresence");
    case CliReaderEventKind::connectFailure:
        return QStringLiteral("connectFailure");
    case CliReaderEventKind::getUidFailed:
        return QStringLiteral("getUidFailed");
    case CliReaderEventKind::vasProtocolError:
        return QStringLiteral("vasProtocolError");
    case CliReaderEventKind::cardReadFailed:
        return QStringLiteral("cardReadFailed");
    case CliReaderEventKind::cardParked:
        return QStringLiteral("cardParked");
    case CliReaderEventKind::userIntervention:
        return QStringLiteral("userIntervention");
    case CliReaderEventKind::readerOffline:
        return QStringLiteral("readerOffline");
    case CliReaderEventKind::readerRecovered:
        return QStringLiteral("readerRecovered");
    case CliReaderEventKind::phoneDetected:
        return QStringLiteral("phoneDetected");
    case CliReaderEventKind::readEnded:
        return QStringLiteral("readEnded");
    }
    // Reached only by a value outside the enum, for example one cast from an integer.
    return QStringLiteral("unknown");
}

QString CliReaderEvent::toString() const
{
    QString text = QStringLiteral("CliReaderEvent(") + cliReaderEventKindName(kind);
    // A detail that is present but empty still adds its comma. The time and `atr` are left out, so
    // two different events can give the same text, such as "CliReaderEvent(read, phone)".
    if (detail) {
        text += QStringLiteral(", ") + *detail;
    }
    if (isPhone) {
        text += QStringLiteral(", phone");
    }
    return text + QLatin1Char(')');
}

} // namespace merovin
