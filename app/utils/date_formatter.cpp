/*
 * Turns dates of several shapes into epoch milliseconds, and those into text or into a countdown
 * in calendar days. A device locale is first resolved to two locales, one for the field order and
 * one for the names. ICU then turns a skeleton into a pattern, which is shared between threads
 * under a lock, while the formatters built from it stay with the thread that made them. The zone
 * comes from LocalZone at each use, so parsing, formatting and the countdown agree on what a local
 * day is.
 */
#include "app/utils/date_formatter.h"

#include "app/l10n/date_digits.h"
#include "app/log/log_categories.h"
#include "app/utils/core_texts.h"
#include "platform/async/clock.h"
#include "platform/async/local_zone.h"

#include <QDebug>
#include <QRegularExpression>
#include <QStringList>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace merovin {

namespace {

// The limit applies on both sides of the epoch and equals 100 million days of 86,400,000 ms.
constexpr qint64 kMaxEpochMs = 8'640'000'000'000'000; // the representable date-time range
const char* const kDefaultFormattingLocale = "en_US";
// The date of the medium formats, which lists show.
const char* const kDateOnlySkeleton = "yMMMd";

// Both deviceLocale and its test setter reach the value through this reference; an empty text
// means that no override is installed.
QString& deviceLocaleOverride()
{
    static QString value;
    return value;
}

// Copies the UTF-16 units out of ICU's buffer, so the result does not depend on the lifetime of
// `text`. The length is in UTF-16 units, the same unit QString counts in.
QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Locales for which the date data has patterns and symbols.
const std::set<QString>& dateDataLocales()
{
    static const std::set<QString> names = [] {
        std::set<QString> set;
        int32_t count = 0;
        const icu::Locale* locales = icu::DateFormat::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) {
            set.insert(QString::fromLatin1(locales[i].getName()));
        }
        return set;
    }();
    return names;
}

bool hasDateData(const QString& name)
{
    return !name.isEmpty() && dateDataLocales().count(name) > 0;
}

// Maps retired language codes to their present ones, so that the lookup in the date data asks for
// "he" and not "iw".
QString currentLanguageCode(const QString& language)
{
    if (language == QLatin1String("iw"))
        return QStringLiteral("he");
    if (language == QLatin1String("in"))
        return QStringLiteral("id");
    if (language == QLatin1String("ji"))
        return QStringLiteral("yi");
    return language;
}

struct LocaleParts {
    QString language;
    QString script;
    QString region;
};

// Splits a name into its subtags: "sr_Latn_RS" gives "sr", "Latn" and "RS". A subtag the name
// lacks comes back empty, which the resolvers test before they use it.
LocaleParts partsOf(const QString& name)
{
    const icu::Locale locale(name.toLatin1().constData());
    return {currentLanguageCode(QString::fromLatin1(locale.getLanguage())), QString::fromLatin1(locale.getScript()),
            QString::fromLatin1(locale.getCountry())};
}

// A whole decimal integer text, taken as seconds when its decimal text has 10 characters.
qint64 millisOfInteger(qint64 value)
{
    // 1709622549 has 10 characters and becomes 1709622549000, while 1709622549000 has 13 and stays
    // as it is. A minus sign counts as a character, so -100000000 is also taken as seconds.
    return QString::number(value).size() == 10 ? value * 1000 : value;
}

std::optional<qint64> wholeInteger(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(text).hasMatch()) {
        return std::nullopt;
    }
    // Digits that do not fit 64 bits clear `ok`, and the text then counts as no integer, leaving
    // the callers to try their other readings.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// ISO-8601; a text without an offset is wall time of the local zone.
std::optional<QDateTime> parseIso(const QString& text)
{
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    // Qt reads a text without an offset in the system's zone. The same date and time are placed in
    // LocalZone instead, so that the instant matches the zone used for formatting; a text with its
    // own offset keeps it.
    if (parsed.timeSpec() == Qt::LocalTime) {
        parsed = LocalZone::current().at(parsed.date(), parsed.time());
    }
    return parsed;
}

// The general parse: ISO-8601, also with a blank for the "T" and without separators.
std::optional<QDateTime> parseGeneral(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (auto iso = parseIso(trimmed)) {
        return iso;
    }
    QString spaced = trimmed;
    spaced.replace(QLatin1Char(' '), QLatin1Char('T'));
    if (auto iso = parseIso(spaced)) {
        return iso;
    }
    // "20240305T0708" gives 07:08:00. With the date alone the time groups are empty, toInt turns
    // them into 0, and the result is midnight. Digits of the right count can still be no date,
    // such as month 13, hence the validity check below.
    static const QRegularExpression compact(
        QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})(?:[T ]([0-9]{2})([0-9]{2})([0-9]{2})?)?$"));
    const auto match = compact.match(trimmed);
    if (match.hasMatch()) {
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        if (date.isValid() && time.isValid()) {
            return LocalZone::current().at(date, time);
        }
    }
    return std::nullopt;
}

// A text with a "T": ISO-8601 in its extended form or in the compact one ("20240305T070809").
std::optional<QDateTime> parseDateTimeWithT(const QString& text)
{
    if (auto iso = parseIso(text)) {
        return iso;
    }
    // Reached when the strict reading fails; the general parse trims the text and also knows the
    // compact form.
    return parseGeneral(text);
}

std::optional<QDate> parseDatePatterns(const QString& text)
{
    // The first pattern that gives a valid date wins, so the order settles ambiguous texts:
    // "03/04/2024" is 4 March by the month-first pattern, while "25/12/2024" fails there, having
    // no month 25, and is read day first.
    static const char* const patterns[] = {"yyyy-MM-dd", "MM/dd/yyyy", "dd-MM-yyyy", "yyyy/MM/dd", "dd/MM/yyyy"};
    for (const char* pattern : patterns) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(pattern));
        if (date.isValid()) {
            return date;
        }
    }
    return std::nullopt;
}

// The pattern of the skeletons in the field order of `patternName`; none when ICU cannot give it. A pattern
// generator takes milliseconds to build, so each pattern is worked out once per run, on whichever thread asks
// first.
std::optional<icu::UnicodeString> bestPattern(const QString& patternName, const char* dateSkeleton,
                                              const char* timeSkeleton)
{
    static std::mutex mutex;
    static std::map<std::string, icu::UnicodeString> patterns;
    // The line breaks keep the three parts apart, so that different combinations cannot run
    // together into one key.
    const std::string key =
        patternName.toStdString() + '\n' + dateSkeleton + '\n' + (timeSkeleton != nullptr ? timeSkeleton : "");
    {
        // The lock covers only the lookup and is released before the slow build. Two threads may
        // therefore build the same pattern at once; emplace then keeps the entry that came first,
        // and both return an equal pattern.
        const std::lock_guard lock(mutex);
        const auto found = patterns.find(key);
        if (found != patterns.end()) {
            return found->second;
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale patternLocale(patternName.toLatin1().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(patternLocale, status));
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(dateSkeleton), status);
    // The time pattern is worked out on its own and joined with one blank, so the locale's own
    // connector between date and time is not used.
    if (timeSkeleton != nullptr) {
        pattern += icu::UnicodeString(u" ");
        pattern += generator->getBestPattern(icu::UnicodeString(timeSkeleton), status);
    }
    // One check covers both getBestPattern calls, because ICU functions leave a failed status in
    // place. A failure is not stored, so the next request tries again.
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    const std::lock_guard lock(mutex);
    patterns.emplace(key, pattern);
    return pattern;
}

// Joins the two locales: the pattern fixes the order of the fields, and `symbolsLocale` supplies
// the names and digits put into them.
std::unique_ptr<icu::SimpleDateFormat> buildFormat(const QString& patternName, const icu::Locale& symbolsLocale,
                                                   const char* dateSkeleton, const char* timeSkeleton)
{
    const std::optional<icu::UnicodeString> pattern = bestPattern(patternName, dateSkeleton, timeSkeleton);
    if (!pattern) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(*pattern, symbolsLocale, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return format;
}

// The format of the skeletons with the field order of `patternName` and the names of `symbolsName`, in the
// local zone; nullptr when ICU cannot build it. Building one loads the locale's data, so each thread keeps
// those it built.
icu::SimpleDateFormat* localFormat(const QString& patternName, const QString& symbolsName, const char* dateSkeleton,
                                   const char* timeSkeleton)
{
    // Digits follow the application's choice (ASCII once it is made), names the symbols locale.
    const icu::Locale symbolsLocale = dateFormattingLocale(symbolsName);
    // The key holds the name of the locale after dateFormattingLocale, not `symbolsName`, so a
    // change in what that function returns leads to a new formatter and not to a stale one.
    const std::string key = patternName.toStdString() + '\n' + symbolsLocale.getName() + '\n' + dateSkeleton + '\n' +
                            (timeSkeleton != nullptr ? timeSkeleton : "");
    // ICU formatters must not be used by several threads at once, so each thread has its own map.
    // The map owns them: the returned pointer must stay on this thread and must not be deleted.
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> built;
    // The lookup inserts an empty entry when the key is new; the failure branch erases it again.
    std::unique_ptr<icu::SimpleDateFormat>& format = built[key];
    if (!format) {
        format = buildFormat(patternName, symbolsLocale, dateSkeleton, timeSkeleton);
        if (!format) {
            built.erase(key);
            return nullptr;
        }
    }
    // A kept formatter may have been built under another zone, so the zone is compared at each use
    // and replaced only when it differs. adoptTimeZone takes ownership of the new zone object.
    const QByteArray zoneId = LocalZone::current().id();
    const icu::UnicodeString wanted = icu::UnicodeString::fromUTF8(zoneId.constData());
    icu::UnicodeString current;
    if (format->getTimeZone().getID(current) != wanted) {
        format->adoptTimeZone(icu::TimeZone::createTimeZone(wanted));
    }
    return format.get();
}

} // namespace

QString DateFormatter::deviceLocale()
{
    // An installed override is returned as given, without the script handling below.
    if (!deviceLocaleOverride().isEmpty()) {
        return deviceLocaleOverride();
    }
    const icu::Locale& device = icu::Locale::getDefault();
    // A POSIX locale names its script by a modifier ("sr_RS.UTF-8@latin"), which ICU reads as a variant.
    const QString variant = QString::fromLatin1(device.getVariant());
    const char* script = variant == QLatin1String("LATIN")      ? "Latn"
                         : variant == QLatin1String("CYRILLIC") ? "Cyrl"
                                                                : nullptr;
    // A script the locale already names takes precedence over the modifier. For "sr_RS" with the
    // modifier "latin" the result is "sr_Latn_RS"; without a country it is "sr_Latn".
    if (script != nullptr && *device.getScript() == '\0') {
        QString name = QString::fromLatin1(device.getLanguage()) + QLatin1Char('_') + QLatin1String(script);
        if (*device.getCountry() != '\0') {
            name += QLatin1Char('_') + QString::fromLatin1(device.getCountry());
        }
        return name;
    }
    // The base name leaves out ICU keywords, the part after "@", which the lookups in the date
    // data could not match.
    return QString::fromLatin1(device.getBaseName());
}

// The pattern lands in the map shared by all threads, so a later first format on another thread
// finds it there. Formatters are per thread and are still built on first use.
void DateFormatter::prepare()
{
    static_cast<void>(bestPattern(patternLocale(deviceLocale()), kDateOnlySkeleton, nullptr));
}

void DateFormatter::setDeviceLocaleForTesting(const QString& icuName)
{
    deviceLocaleOverride() = icuName;
}

namespace {

// What `resolve` gives for a locale name, worked out once per thread (ICU's locale data does not change).
QString resolvedOnce(std::map<QString, QString>& resolved, const QString& name, QString (*resolve)(const QString&))
{
    // The map belongs to the caller, which keeps it thread-local, so no lock is needed here.
    const auto known = resolved.find(name);
    if (known != resolved.end()) {
        return known->second;
    }
    return resolved.emplace(name, resolve(name)).first->second;
}

// The region decides before the language does. The script is left out, so "sr_Latn_RS" asks for
// "sr_RS". The last resort is "en_US", so the result is never empty.
QString resolvePatternLocale(const QString& deviceLocale)
{
    const LocaleParts parts = partsOf(deviceLocale);
    if (!parts.region.isEmpty()) {
        const QString full = parts.language + QLatin1Char('_') + parts.region;
        if (hasDateData(full)) {
            return full;
        }
        // Tries the region code as a language code: if "en_HR" has no date data, "HR" becomes
        // "hr", and an English device in Croatia gets the Croatian field order.
        const QString regionAsLanguage = parts.region.toLower();
        if (hasDateData(regionAsLanguage)) {
            return regionAsLanguage;
        }
    }
    if (hasDateData(parts.language)) {
        return parts.language;
    }
    return QString::fromLatin1(kDefaultFormattingLocale);
}

// Here the region plays no part at first: "en_HR" gives "en", so month names stay English whatever
// the field order. A script is tried before the bare language, because it changes how the names
// are written: "zh_Hant_TW" gives "zh_Hant". Only a language without date data falls back to the
// pattern locale.
QString resolveSymbolsLocale(const QString& deviceLocale)
{
    const LocaleParts parts = partsOf(deviceLocale);
    if (!parts.script.isEmpty()) {
        const QString withScript = parts.language + QLatin1Char('_') + parts.script;
        if (hasDateData(withScript)) {
            return withScript;
        }
    }
    if (hasDateData(parts.language)) {
        return parts.language;
    }
    return DateFormatter::patternLocale(deviceLocale);
}

} // namespace

QString DateFormatter::patternLocale(const QString& deviceLocale)
{
    // This map is separate from the one in symbolsLocale, since the same name resolves differently
    // in the two.
    thread_local std::map<QString, QString> resolved;
    return resolvedOnce(resolved, deviceLocale, resolvePatternLocale);
}

QString DateFormatter::symbolsLocale(const QString& deviceLocale)
{
    thread_local std::map<QString, QString> resolved;
    return resolvedOnce(resolved, deviceLocale, resolveSymbolsLocale);
}

// Texts go through the readings from the narrowest to the most general: integer, date-time with a
// "T", the date patterns, then the general parse. No value comes back for an empty variant, an
// invalid date-time or a text that none of them reads.
std::optional<qint64> DateFormatter::parseToMilliseconds(const DateValue& value)
{
    try {
        if (const auto* integer = std::get_if<qint64>(&value)) {
            return millisOfInteger(*integer);
        }
        if (const auto* stamp = std::get_if<TimestampValue>(&value)) {
            // The division drops what is below a millisecond: 1,500,000 ns adds 1 ms.
            return stamp->seconds * 1000 + static_cast<qint64>(stamp->nanos) / 1'000'000;
        }
        if (const auto* dateTime = std::get_if<QDateTime>(&value)) {
            return dateTime->isValid() ? std::optional<qint64>(dateTime->toMSecsSinceEpoch()) : std::nullopt;
        }
        const auto* text = std::get_if<QString>(&value);
        if (text == nullptr) {
            return std::nullopt;
        }
        // Comes before the date readings, so a text of digits alone is an epoch value here.
        if (const auto integer = wholeInteger(*text)) {
            return millisOfInteger(*integer);
        }
        if (text->contains(QLatin1Char('T'))) {
            // A text with a "T" ends here even when it cannot be read; the date patterns are not
            // tried.
            const auto parsed = parseDateTimeWithT(*text);
            return parsed ? std::optional<qint64>(parsed->toMSecsSinceEpoch()) : std::nullopt;
        }
        if (const auto date = parseDatePatterns(*text)) {
            // A date without a time stands for the start of that day in the local zone, not in
            // UTC.
            return LocalZone::current().startOfDayMs(*date);
        }
        if (const auto parsed = parseGeneral(*text)) {
            return parsed->toMSecsSinceEpoch();
        }
    } catch (const std::exception& error) {
        qCDebug(lcDates).noquote() << "DateFormatter: Error parsing date input:" << error.what();
    }
    return std::nullopt;
}

QString DateFormatter::formatFromMillis(const DateValue& value, const DateFormatOptions& options)
{
    // Three failures have three texts: no value is "unknown", an unreadable one "invalid format",
    // and one out of range or without a usable formatter "invalid date".
    if (std::holds_alternative<std::monostate>(value)) {
        return core_texts::unknown();
    }
    const auto millis = parseToMilliseconds(value);
    if (!millis) {
        return core_texts::invalidFormat();
    }
    if (*millis > kMaxEpochMs || *millis < -kMaxEpochMs) {
        qCDebug(lcDates).noquote() << "DateFormatter: Error formatting date: out of range" << *millis;
        return core_texts::invalidDate();
    }
    // The form decides which options count. The medium form looks at includeTime and ignores
    // includeSeconds; the numeric form has a time in every case and looks only at includeSeconds.
    const char* dateSkeleton = options.useMediumFormat ? kDateOnlySkeleton : "yMd";
    const char* timeSkeleton = nullptr;
    if (options.useMediumFormat) {
        timeSkeleton = options.includeTime ? "jm" : nullptr;
    } else {
        timeSkeleton = options.includeSeconds ? "jms" : "jm";
    }
    const QString device = deviceLocale();
    icu::SimpleDateFormat* format =
        localFormat(patternLocale(device), symbolsLocale(device), dateSkeleton, timeSkeleton);
    // The second attempt uses "en_US" for both order and names, with the same skeletons, so a
    // locale ICU cannot serve still gives a date.
    if (!format) {
        qCDebug(lcDates).noquote() << "DateFormatter: error building fallback format: " << device;
        const QString fallback = QString::fromLatin1(kDefaultFormattingLocale);
        format = localFormat(fallback, fallback, dateSkeleton, timeSkeleton);
    }
    if (!format) {
        return core_texts::invalidDate();
    }
    icu::UnicodeString out;
    format->format(static_cast<UDate>(*millis), out);
    return fromIcu(out);
}

// The skeleton goes in the date slot even when it holds only time fields such as "Hm", because the
// time slot would put a blank before it.
QString DateFormatter::formatSkeleton(qint64 epochMs, const char* skeleton, const QString& localeName)
{
    icu::SimpleDateFormat* format =
        localFormat(patternLocale(localeName), symbolsLocale(localeName), skeleton, nullptr);
    if (!format) {
        const QString fallback = QString::fromLatin1(kDefaultFormattingLocale);
        format = localFormat(fallback, fallback, skeleton, nullptr);
    }
    if (!format) {
        return core_texts::invalidDate();
    }
    icu::UnicodeString out;
    format->format(static_cast<UDate>(epochMs), out);
    return fromIcu(out);
}

QString DateFormatter::formatMonthAndYear(int year, int month, const QString& localeName)
{
    // Noon of the 1st is inside the month in every zone's wall time.
    const QDate first(year, month, 1);
    // Month 0 or 13 gives no valid QDate and ends here, before an instant is worked out from it.
    if (!first.isValid()) {
        return core_texts::invalidDate();
    }
    return formatSkeleton(LocalZone::current().at(first, QTime(12, 0)).toMSecsSinceEpoch(), "yMMMM", localeName);
}

QStringList DateFormatter::weekdayNames(const QString& localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(dateFormattingLocale(symbolsLocale(localeName)), status);
    QStringList names;
    // On an ICU failure the list is empty, so callers cannot count on seven names.
    if (U_FAILURE(status)) {
        return names;
    }
    int32_t count = 0;
    const icu::UnicodeString* days =
        symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    // ICU numbers the days from 1 (Sunday); index 0 is empty.
    for (int32_t i = 1; i < count; ++i) {
        names.append(fromIcu(days[i]));
    }
    return names;
}

QString DateFormatter::formatDateOnly(const DateValue& value)
{
    // The flags are no seconds, no time, medium form, which selects the same skeleton that prepare
    // warms up.
    return formatFromMillis(value, DateFormatOptions{false, false, true});
}

QString DateFormatter::formatDateTime(const DateValue& value, bool includeSeconds, bool useMediumFormat)
{
    return formatFromMillis(value, DateFormatOptions{includeSeconds, true, useMediumFormat});
}

// Compares calendar days, not spans of 24 hours: at 23:55, an expiry at 00:05 the next day is one
// day away and reads as tomorrow. Each shape of input is therefore reduced first to a day in the
// local zone.
TimeLeftResult DateFormatter::getFormattedTimeLeft(const DateValue& expiry)
{
    if (std::holds_alternative<std::monostate>(expiry)) {
        return {core_texts::notSet(), kSecondaryTextColor};
    }
    const LocalZone& zone = LocalZone::current();
    std::optional<QDate> expiryDay;
    if (const auto* integer = std::get_if<qint64>(&expiry)) {
        expiryDay = zone.calendarDay(millisOfInteger(*integer));
    } else if (const auto* stamp = std::get_if<TimestampValue>(&expiry)) {
        expiryDay = zone.calendarDay(stamp->seconds * 1000 + static_cast<qint64>(stamp->nanos) / 1'000'000);
    } else if (const auto* dateTime = std::get_if<QDateTime>(&expiry)) {
        if (dateTime->isValid()) {
            expiryDay = zone.calendarDay(dateTime->toMSecsSinceEpoch());
        }
    } else if (const auto* text = std::get_if<QString>(&expiry)) {
        if (const auto integer = wholeInteger(*text)) {
            expiryDay = zone.calendarDay(millisOfInteger(*integer));
        } else if (text->contains(QLatin1Char('T'))) {
            if (const auto parsed = parseDateTimeWithT(*text)) {
                expiryDay = zone.calendarDay(parsed->toMSecsSinceEpoch());
            }
        } else if (text->contains(QLatin1Char('-'))) {
            // Only the first three parts are read, as year, month and day. This day is used
            // directly, with no instant or zone between, so a zone change cannot move it.
            const QStringList parts = text->split(QLatin1Char('-'));
            bool ok = parts.size() >= 3;
            int numbers[3] = {0, 0, 0};
            // toInt rewrites `ok` each time, so the loop stops at the first part that is no
            // number.
            for (int i = 0; ok && i < 3; ++i) {
                numbers[i] = parts[i].trimmed().toInt(&ok);
            }
            // "2024-2-30" starts at 1 January 2024, goes one month on to 1 February and 29 days
            // further to 1 March.
            if (ok) {
                // Month and day overflow into the next month or year, as the calendar does.
                const QDate date = QDate(numbers[0], 1, 1).addMonths(numbers[1] - 1).addDays(numbers[2] - 1);
                if (date.isValid()) {
                    expiryDay = date;
                }
            } else {
                qCDebug(lcDates).noquote() << "DateFormatter: Error processing validUntil value: " << *text;
            }
        } else if (const auto parsed = parseGeneral(*text)) {
            expiryDay = zone.calendarDay(parsed->toMSecsSinceEpoch());
        }
    }
    // Any shape that gave no day ends here, an invalid date-time as well as an unreadable text.
    if (!expiryDay) {
        return {core_texts::invalidDate(), kCriticalColor};
    }
    const QDate today = zone.calendarDay(Clock::instance().nowMs());
    // Negative when the expiry lies in the past: with today the 10th, an expiry on the 8th gives
    // -2 and reads as 2 days ago.
    const qint64 days = today.daysTo(*expiryDay);
    if (days < 0) {
        const int ago = static_cast<int>(-days);
        if (ago == 1) {
            return {core_texts::expiredYesterday(), kExpiredColor};
        }
        return {core_texts::expiredDaysAgo(ago), kExpiredColor};
    }
    if (days == 0) {
        return {core_texts::expiresToday(), kExpiredColor};
    }
    if (days == 1) {
        return {core_texts::expiresTomorrow(), kSoonColor};
    }
    // Two to six days left have the warning colour; from seven on the text has the ordinary
    // secondary colour.
    return {core_texts::daysLeft(static_cast<int>(days)), days <= 6 ? kSoonColor : kSecondaryTextColor};
}

QString DateFormatter::formatDateTimeWithLocalTimezone(const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    // The offset is in seconds. Its sign is taken off first, so that hours and minutes are both
    // split from a positive number: -12600 gives 12600, then 3 hours and 30 minutes, written
    // "-03:30".
    const int offset = dateTime.offsetFromUtc();
    const int absolute = offset < 0 ? -offset : offset;
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7%8%9:%10")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.msec(), 3, 10, QLatin1Char('0'))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(absolute / 3600, 2, 10, QLatin1Char('0'))
        .arg((absolute % 3600) / 60, 2, 10, QLatin1Char('0'));
}

} // namespace merovin
