/*
 * Sorts the tool's standard-error lines by fixed text and pulls codes, ATRs and results out of
 * them. The noise test builds on the keep test, and the phone event rule uses the ATR extraction
 * to leave storage cards out. All tests look for literal pieces of the tool's wording, so a
 * changed message there needs the same change here.
 */
#include "app/services/reader/cli_diagnostic_lines.h"

#include "app/models/phone_read.h"

#include <QRegularExpression>
#include <QStringList>

namespace merovin {

namespace {

// Case-sensitive; an empty marker list matches nothing.
bool containsAny(const QString& line, const QStringList& markers)
{
    for (const QString& marker : markers) {
        if (line.contains(marker)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool keepsCliDiagnosticLine(const QString& line)
{
    static const QStringList markers = {
        QStringLiteral("[CLI] Read timings"),
        QStringLiteral("[CLI] Apple VAS callback fired"),
        QStringLiteral("Apple VAS (host)"),
        QStringLiteral("[CLI] Feedback"),
        QStringLiteral("LTPK"),
        QStringLiteral("PresenceMonitor"),
        QStringLiteral("Presence gate"),
        QStringLiteral("Parked item"),
        QStringLiteral("Storage-card ATR"),
        QStringLiteral("RF link loss"),
        QStringLiteral("VAS protocol failure"),
        QStringLiteral("Smart Tap"),
        QStringLiteral("Previous read still busy"),
        QStringLiteral("read task"),
        QStringLiteral("late result during abort"),
        QStringLiteral("RECOVERED late scan result"),
        QStringLiteral("not re-arming auto-polling"),
        QStringLiteral("previous read task still using the reader"),
    };
    // "(no card)" overrules every marker, so a "[CLI] Read timings" line that carries it is not
    // kept.
    return !line.contains(QStringLiteral("(no card)")) && containsAny(line, markers);
}

bool isCliStderrNoise(const QString& line)
{
    // Must come before the list below: these lines contain "SCard", which would otherwise make
    // them significant.
    if (line.contains(QStringLiteral("0x00000006")) &&
        containsAny(line, {QStringLiteral("SCardControl"), QStringLiteral("SCardTransmit"),
                           QStringLiteral("SCardEndTransaction")})) {
        return true;
    }
    static const QStringList significant = {
        QStringLiteral("ERROR"),   QStringLiteral("WARNING"), QStringLiteral("EXCEPTION"),
        QStringLiteral("restart"), QStringLiteral("recreat"), QStringLiteral("Successful"),
        QStringLiteral("SCard"),   QStringLiteral("0x80"),    QStringLiteral("callback fired")};
    // A line is noise only when both lists miss it, so a marker added to the keep list also takes
    // its lines out of the noise.
    return !containsAny(line, significant) && !keepsCliDiagnosticLine(line);
}

// With two fatal codes in one line the order of this list decides, not their place in the line.
std::optional<QString> fatalScardCodeIn(const QString& line)
{
    // Lowering the case lets "0x8010001D" match and makes the answer fit the exact comparisons in
    // fatalScardCodeName().
    const QString lower = line.toLower();
    for (const char* code : {"0x8010001d", "0x8010001e", "0x80100009", "0x80100017"}) {
        if (lower.contains(QLatin1String(code))) {
            return QString::fromLatin1(code);
        }
    }
    return std::nullopt;
}

// Expects the lower-case form; "0x8010001D" would get the general text at the end.
QString fatalScardCodeName(const QString& code)
{
    if (code == QStringLiteral("0x8010001d")) {
        return QStringLiteral("SCARD_E_NO_SERVICE");
    }
    if (code == QStringLiteral("0x8010001e")) {
        return QStringLiteral("SCARD_E_SERVICE_STOPPED");
    }
    if (code == QStringLiteral("0x80100009")) {
        return QStringLiteral("SCARD_E_UNKNOWN_READER");
    }
    if (code == QStringLiteral("0x80100017")) {
        return QStringLiteral("SCARD_E_READER_UNAVAILABLE");
    }
    return QStringLiteral("fatal SCard error");
}

// Compares the whole string in lower case. None of these codes is in the fatal list, so a code
// falls into one group at most.
bool isConnectFailureCode(const QString& code)
{
    return code == QStringLiteral("0x80100001") || code == QStringLiteral("0x8010000b") ||
           code == QStringLiteral("0x80100069");
}

std::optional<QString> atrInLine(const QString& line)
{
    // Takes the unbroken run of hex digits and keeps its case: "ATR: 3B8F80 x" gives "3B8F80",
    // while "ATR: 3B 8F" gives only "3B".
    static const QRegularExpression pattern(QStringLiteral("ATR: ([0-9A-Fa-f]+)"));
    const auto match = pattern.match(line);
    return match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
}

std::optional<QString> appleCallbackResultIn(const QString& line)
{
    // The result ends at the first character that is not a letter, digit or underscore: "fired in
    // 85ms, result=Ok, x" gives "Ok".
    static const QRegularExpression pattern(QStringLiteral(R"(Apple VAS callback fired in \d+ms, result=(\w+))"));
    const auto match = pattern.match(line);
    return match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
}

std::optional<CliReaderEventKind> phoneReadEventInLine(const QString& line)
{
    if (line.contains(QStringLiteral("trying Google Smart Tap"))) {
        const auto atr = atrInLine(line);
        // Only an ATR known to be a storage card's suppresses the event; a line without an ATR
        // still reports a phone.
        if (atr && isStorageCardAtr(*atr)) {
            return std::nullopt;
        }
        return CliReaderEventKind::phoneDetected;
    }
    // Several of these lines may come from one read, so a receiver has to cope with repeated
    // readEnded events.
    if (containsAny(line,
                    {QStringLiteral("[CLI] Read timings:"), QStringLiteral("Google VAS result:"),
                     QStringLiteral("Google VAS OK:"), QStringLiteral("Google Smart Tap cut by the read deadline")})) {
        return CliReaderEventKind::readEnded;
    }
    return std::nullopt;
}

std::optional<QString> vasProtocolErrorIn(const QString& message)
{
    for (const char* name : {"VasCommunicationError", "VasDecryptError", "VasInvalidParameter"}) {
        if (message.contains(QLatin1String(name))) {
            return QString::fromLatin1(name);
        }
    }
    return std::nullopt;
}

} // namespace merovin
