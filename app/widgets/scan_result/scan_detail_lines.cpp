/*
 * Turns the raw detail rows of a scan result into the label and value texts that the dialog lays
 * out. filteredDetailLines() walks the rows in order, reads them through detailValueText(), picks
 * a kind by the field key first and by words in the label second, and hands the value to the
 * formatter of that kind. The formatters give their input back when they cannot read it, so an odd
 * format does not lose a row. arrivalHintFor() and arrivalsRowWithVisit() later work on the same
 * "used / max" text. Nothing is kept between calls but fixed word lists and compiled patterns.
 */
#include "app/widgets/scan_result/scan_detail_lines.h"

#include "app/design/theme/merovin_palette.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/membership_texts.h"
#include "app/l10n/texts/scanner_texts.h"
#include "app/utils/bidi_text.h"
#include "app/utils/date_formatter.h"
#include "platform/async/local_zone.h"
#include "platform/phone/phone_numbers.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace merovin {

namespace {

// The blanks belong to the separator: "3 / 10" splits into two parts, while "3/10" stays one part
// and is not read as an arrivals value.
const QString kArrivalsSeparator = QStringLiteral(" / ");

// Reads a whole number with blanks around it allowed. "-", an empty text or "3a" give none, which
// lets callers tell an unset counter from a zero.
std::optional<int> intOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString mediumDateTime(const QDateTime& time)
{
    return DateFormatter::formatDateTime(time, false, true);
}

QString mediumDate(const QDateTime& time)
{
    return DateFormatter::formatDateOnly(time);
}

// Ten digits are read as seconds and other lengths as milliseconds: "1700000000" becomes
// 1700000000000, while the 13 digits "1700000000000" are taken as they are. Callers check
// beforehand that the text holds digits and nothing else.
QDateTime fromEpochDigits(const QString& digits)
{
    const qint64 number = digits.toLongLong();
    const qint64 ms = digits.size() == 10 ? number * 1000 : number;
    return LocalZone::current().toLocal(ms);
}

// Reads an ISO text in three steps: with milliseconds, without them, and last as a bare date,
// which becomes the start of that day in the app's zone. None when the three steps fail.
std::optional<QDateTime> parseIso(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid()) {
        time = QDateTime::fromString(text, Qt::ISODate);
    }
    if (!time.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid()) {
            return std::nullopt;
        }
        return LocalZone::current().startOfDay(date);
    }
    // A text without an offset parses as local time. Its date and clock are then read as wall time
    // in LocalZone's zone, so "2025-03-01T14:30" stays 14:30 there. A text with "Z" or an offset
    // names an instant and is converted instead.
    if (time.timeSpec() == Qt::LocalTime) {
        return LocalZone::current().at(time.date(), time.time());
    }
    return LocalZone::current().toLocal(time.toMSecsSinceEpoch());
}

// The leading date of the text by the first pattern that reads it, with a time that follows it.
std::optional<QDateTime> parseByPatterns(const QString& text)
{
    // The three numbers say which capture group of the expression holds the year, the month and
    // the day.
    struct Pattern {
        QRegularExpression expression;
        int year, month, day;
    };
    // The order decides ambiguous texts. "03/04/2025" meets the month-first pattern and reads as 4
    // March. "25/12/2025" meets it too, but month 25 is no valid date, so the loop goes on to the
    // last pattern, which reads 25 December. Moving the day-first slash pattern up would change
    // the meaning of the first example.
    static const std::array<Pattern, 5> patterns{{
        {QRegularExpression(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})")), 1, 2, 3},
        {QRegularExpression(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})")), 3, 1, 2},
        {QRegularExpression(QStringLiteral("^\\s*(\\d{1,2})-(\\d{1,2})-(\\d{4})")), 3, 2, 1},
        {QRegularExpression(QStringLiteral("^\\s*(\\d{4})/(\\d{1,2})/(\\d{1,2})")), 1, 2, 3},
        {QRegularExpression(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})")), 3, 2, 1},
    }};
    static const QRegularExpression timeAfter(QStringLiteral("^[\\sT]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?"));
    for (const Pattern& pattern : patterns) {
        const auto match = pattern.expression.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        const QDate date(match.captured(pattern.year).toInt(), match.captured(pattern.month).toInt(),
                         match.captured(pattern.day).toInt());
        // A match with impossible numbers does not end the search, because a later pattern may
        // read the same digits in another order.
        if (!date.isValid()) {
            continue;
        }
        QTime time(0, 0);
        // The clock is looked for right behind the date. In "2025-03-01 14:30" the rest is "
        // 14:30"; the missing seconds give an empty capture, which toInt() turns into 0. A clock
        // out of range, such as 25:10, leaves midnight and keeps the date.
        const auto clock = timeAfter.match(text.mid(match.capturedEnd()));
        if (clock.hasMatch()) {
            const QTime read(clock.captured(1).toInt(), clock.captured(2).toInt(), clock.captured(3).toInt());
            if (read.isValid()) {
                time = read;
            }
        }
        return LocalZone::current().at(date, time);
    }
    return std::nullopt;
}

// The text without the isolate marks a shown line carries around its value.
QString withoutIsolates(QString text)
{
    text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
    return text;
}

// Ten to thirteen digits and nothing around them, so a shorter number such as "2025" is not taken
// for a moment in time.
bool isEpochDigits(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{10,13}$"));
    return digits.match(text).hasMatch();
}

} // namespace

// The type checks run one after another, and a type without a text form (a map or a list, say)
// ends as an empty text. filteredDetailLines() drops a row whose value is empty, so such values do
// not reach the dialog.
QString detailValueText(const firestore::Value* value)
{
    if (!value || value->isNull()) {
        return {};
    }
    if (value->isString()) {
        return QString::fromStdString(value->asString());
    }
    if (value->isBoolean()) {
        return value->asBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value->isInteger()) {
        return QString::number(value->asInteger());
    }
    if (value->isDouble()) {
        const double number = value->asDouble();
        QString text = QString::number(number, 'g', 15);
        // A whole double gets ".0" to keep it apart from an integer: 5.0 prints as "5" and becomes
        // "5.0". Texts with an exponent, "nan" and "inf" contain one of the tested letters and
        // stay as printed.
        if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i')) {
            text += QStringLiteral(".0");
        }
        return text;
    }
    if (value->isTimestamp()) {
        return QString::fromStdString(value->asTimestamp().toRfc3339());
    }
    return {};
}

QString detailFieldKey(const DetailRow& row)
{
    const firestore::Value* key = row.find("fieldKey");
    return key && key->isString() ? QString::fromStdString(key->asString()) : QString();
}

// split() keeps empty parts, so two blanks in a row survive the join. "VALID  until" becomes
// "Valid  Until".
QString capitalizeWords(const QString& label)
{
    if (label.isEmpty()) {
        return label;
    }
    QStringList words = label.split(u' ');
    for (QString& word : words) {
        if (!word.isEmpty()) {
            word = word.left(1).toUpper() + word.mid(1).toLower();
        }
    }
    return words.join(u' ');
}

// Both the label and the value have to look like a date. "Valid until" with "2025-03-01" passes;
// the same label with "Unlimited" fails and is later shown as plain text. Birthday labels are
// turned away here because "date of birth" contains "date" and would otherwise not reach
// isBirthdayField().
bool isDateField(const QString& label, const QString& value)
{
    const QString lower = label.toLower();
    static const std::array<QString, 5> words{QStringLiteral("valid"), QStringLiteral("until"), QStringLiteral("from"),
                                              QStringLiteral("created"), QStringLiteral("date")};
    const bool named = std::any_of(words.begin(), words.end(), [&](const QString& w) { return lower.contains(w); });
    if (!named || lower.contains(QStringLiteral("birth")) || lower.contains(QStringLiteral("bday")) ||
        lower == QStringLiteral("dob")) {
        return false;
    }
    static const QRegularExpression yearFirst(QStringLiteral("\\d{4}[-/]\\d{1,2}[-/]\\d{1,2}"));
    static const QRegularExpression yearLast(QStringLiteral("\\d{1,2}[-/]\\d{1,2}[-/]\\d{4}"));
    return yearFirst.match(value).hasMatch() || yearLast.match(value).hasMatch() ||
           value.contains(QStringLiteral("remaining"), Qt::CaseInsensitive) || isEpochDigits(value);
}

bool isPhoneField(const QString& label)
{
    const QString lower = label.toLower();
    return lower.contains(QStringLiteral("phone")) || lower.contains(QStringLiteral("tel")) ||
           lower.contains(QStringLiteral("mobile"));
}

bool isEmailField(const QString& label)
{
    const QString lower = label.toLower();
    return lower.contains(QStringLiteral("email")) || lower == QStringLiteral("e-mail");
}

bool isBirthdayField(const QString& label)
{
    const QString lower = label.toLower().trimmed();
    return lower.contains(QStringLiteral("birth")) || lower.contains(QStringLiteral("bday")) ||
           lower == QStringLiteral("dob") || lower == QStringLiteral("date of birth");
}

// The checks go from the narrowest form to the widest. A text with "remaining" is already a
// finished phrase and stays, bare digits are an epoch value, and a "T" in a text longer than a
// plain date marks an ISO date and time. What is left goes to the patterns, then to parseIso() as
// a last try.
QString formatDateValue(const QString& text)
{
    if (text.contains(QStringLiteral("remaining"), Qt::CaseInsensitive)) {
        return text;
    }
    if (isEpochDigits(text)) {
        return mediumDateTime(fromEpochDigits(text));
    }
    if (text.contains(u'T') && text.size() > 10) {
        const auto time = parseIso(text);
        return time ? mediumDateTime(*time) : text;
    }
    auto parsed = parseByPatterns(text);
    if (!parsed) {
        parsed = parseIso(text.trimmed());
    }
    if (!parsed) {
        return text;
    }
    // A colon in the source is the sign that it carried a clock. Without one the midnight filled
    // in by the parser stays hidden.
    return text.contains(u':') ? mediumDateTime(*parsed) : mediumDate(*parsed);
}

// Tries digits, then ISO, then three numbers parted by a dash, slash or dot, and shows the date
// without a clock. A run of more than 16 digits is returned unchanged instead of being read as an
// epoch value.
QString formatBirthdayValue(const QString& text)
{
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    if (digitsOnly.match(text).hasMatch()) {
        return text.size() > 16 ? text : mediumDate(fromEpochDigits(text));
    }
    if (text.contains(u'T')) {
        const auto time = parseIso(text);
        return time ? mediumDate(*time) : text;
    }
    static const QRegularExpression parts(QStringLiteral("(\\d{1,4})[-/\\.](\\d{1,2})[-/\\.](\\d{1,4})"));
    const auto match = parts.match(text);
    if (!match.hasMatch()) {
        return text;
    }
    const int a = match.captured(1).toInt();
    const int b = match.captured(2).toInt();
    const int c = match.captured(3).toInt();
    // The size of the first number tells the order. In "12.05.1990" it is 12, below 32, so it is
    // the day and the last number is the year; in "1990-05-12" it is the year. Slashes follow the
    // same rule, so "05/12/1990" is 5 December here.
    const QDate date = a < 32 ? QDate(c, b, a) : QDate(a, b, c);
    return date.isValid() ? mediumDate(LocalZone::current().startOfDay(date)) : text;
}

// Works on the ASCII digits alone, so blanks, dots and brackets in the source do not matter. A
// leading plus or "00" marks an international number; ten digits without either are laid out at
// once, so "5551234567" becomes "(555) 123-4567".
QString formatPhoneNumber(const QString& text)
{
    QString digits;
    for (const QChar ch : text) {
        if (ch >= u'0' && ch <= u'9') {
            digits += ch;
        }
    }
    if (digits.size() < 10) {
        return text;
    }
    const QString trimmed = text.trimmed();
    const bool international = trimmed.startsWith(u'+') || trimmed.startsWith(QStringLiteral("00"));
    const auto northAmerican = [](const QString& ten) {
        return QStringLiteral("(%1) %2-%3").arg(ten.left(3), ten.mid(3, 3), ten.right(4));
    };
    if (!international && digits.size() == 10) {
        return northAmerican(digits);
    }
    // Without a plus, more than ten digits are read as country code and number.
    const QString written = international && trimmed.startsWith(QStringLiteral("00")) ? digits.mid(2) : digits;
    // The reader gets one form, a plus and then the digits. "00385910000012" loses its "00" and
    // arrives as "+385910000012"; a number written with a plus lost that sign when the digits were
    // collected and gets it back here.
    const std::optional<PhoneNumberParts> number = readInternationalPhoneNumber(QLatin1Char('+') + written);
    if (!number) {
        return text;
    }
    if (number->countryCode == 1 && number->national.size() == 10) {
        return QStringLiteral("+1 ") + northAmerican(number->national);
    }
    return number->international;
}

QString shownDetailText(const QString& text)
{
    QString shown = text;
    if (shown.size() > kMaxShownDetailChars) {
        // One place is kept for the ellipsis: a text of 1200 UTF-16 units is cut to 999 and ends
        // at 1000 with the mark.
        qsizetype cut = kMaxShownDetailChars - 1;
        if (shown.at(cut).isLowSurrogate()) {
            --cut; // never half a character
        }
        shown = shown.left(cut) + QStringLiteral("…");
    }
    // Looks for the embedding and override controls (U+202A to U+202E) and the isolate controls
    // (U+2066 to U+2069). This runs after the cut, so the closing mark added below cannot be cut
    // off.
    const bool directed = std::any_of(shown.cbegin(), shown.cend(), [](QChar c) {
        const char16_t code = c.unicode();
        return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    });
    if (directed) {
        // First strong isolate ... pop directional isolate: closes whatever the text left open.
        shown = QChar(0x2068) + shown + QChar(0x2069);
    }
    return shown;
}

std::vector<ScanDetailLine> filteredDetailLines(const std::vector<DetailRow>& rows, const AppLocalizations* texts,
                                                Qt::LayoutDirection direction)
{
    std::vector<ScanDetailLine> lines;
    for (const DetailRow& row : rows) {
        const firestore::Value* label = row.find("label");
        const firestore::Value* value = row.find("value");
        // A row without one of the two fields is skipped. A field that is present but null gets
        // past this test and is caught by the empty value test below.
        if (!label || !value) {
            continue;
        }
        const QString labelText = detailValueText(label);
        const QString valueText = detailValueText(value);
        if (valueText.isEmpty()) {
            continue;
        }
        const QString key = detailFieldKey(row);
        // An arrivals row without a limit is left out: "3 / 0", "3 / -" and "- / 10" are dropped,
        // "3 / 10" stays. A value that does not split in two is kept and shown as it is.
        if (key == QStringLiteral("membershipArrivals")) {
            const QStringList parts = valueText.split(kArrivalsSeparator);
            if (parts.size() == 2 && (intOf(parts[1]).value_or(0) < 1 || parts[0].trimmed() == QStringLiteral("-") ||
                                      parts[1].trimmed() == QStringLiteral("-"))) {
                continue;
            }
        }
        ScanDetailLine line;
        line.fieldKey = key;
        if (const firestore::Value* ts = row.find("timestamp"); ts && ts->isNumber()) {
            line.timestampMs = static_cast<qint64>(ts->numberOr(0));
        }
        // The first match wins, so the order of this chain matters. Known field keys come before
        // the label tests, which keeps a template name or a loyalty figure from being reformatted
        // because of a word in its label.
        if (key == QStringLiteral("loyaltyStamps") || key == QStringLiteral("loyaltyPoints") ||
            key == QStringLiteral("scanTemplate")) {
            line.label = labelText;
            line.value = valueText;
        } else if (key == QStringLiteral("membershipType") && texts &&
                   labelText.compare(key, Qt::CaseInsensitive) == 0) {
            // The plan's field named by its key alone: the catalogue's name for it.
            line.label = texts::membershipPlan(*texts);
            line.value = valueText;
        } else if (isDateField(labelText, valueText)) {
            line.label = capitalizeWords(labelText);
            line.value = formatDateValue(valueText);
        } else if (isPhoneField(labelText)) {
            line.label = texts ? texts::scannerPhoneNumber(*texts) : QStringLiteral("Phone Number");
            line.value = formatPhoneNumber(valueText);
        } else if (isEmailField(labelText)) {
            line.label = texts ? texts::email(*texts) : QStringLiteral("Email");
            line.value = valueText;
        } else if (isBirthdayField(labelText)) {
            line.label = texts ? texts::dateOfBirth(*texts) : QStringLiteral("Date of Birth");
            line.value = formatBirthdayValue(valueText);
        } else {
            line.label = capitalizeWords(labelText);
            line.value = valueText;
        }
        line.label = shownDetailText(line.label);
        // The value is cut first and set apart for the layout direction afterwards. It may then
        // carry isolate marks, which is why arrivalHintFor() strips them before it splits the
        // text.
        line.value = isolatedValueIn(direction, shownDetailText(line.value));
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<ArrivalHint> arrivalHintFor(const QString& value, const AppLocalizations* texts)
{
    const QStringList parts = withoutIsolates(value).split(kArrivalsSeparator);
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const int used = intOf(parts[0]).value_or(0);
    const int max = intOf(parts[1]).value_or(0);
    // The full limit is tested before the 80 % mark, because a full counter passes both. With a
    // limit of 10, 10 used gives the error hint, 8 or 9 the warning, and 7 none.
    if (used >= max) {
        return ArrivalHint{texts ? texts::arrivalLimitReached(*texts) : QStringLiteral("Arrival limit reached"),
                           palette::color(palette::kError)};
    }
    if (used >= 0.8 * max) {
        return ArrivalHint{texts ? texts::nearArrivalLimit(*texts) : QStringLiteral("Near arrival limit"),
                           palette::color(palette::kWarning)};
    }
    return std::nullopt;
}

// Works on a copy, so the caller's row stays as it was until it stores the result: "3 / 10"
// becomes "4 / 10". Dropping the flag keeps the same visit from being counted twice, since the
// dialog looks for that flag to find a row still to be raised.
std::optional<DetailRow> arrivalsRowWithVisit(const DetailRow& row)
{
    const QStringList parts = detailValueText(row.find("value")).split(kArrivalsSeparator);
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const int used = intOf(parts[0]).value_or(0);
    const int max = intOf(parts[1]).value_or(0);
    DetailRow copy = row;
    copy.set("value", QStringLiteral("%1 / %2").arg(used + 1).arg(max).toStdString());
    copy.erase("shouldIncrementArrivals");
    return copy;
}

} // namespace merovin
