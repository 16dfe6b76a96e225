#pragma once

#include <QDateTime>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace merovin {

// A cloud timestamp: seconds and nanoseconds since the epoch.
struct TimestampValue {
    qint64 seconds = 0;
    qint32 nanos = 0;
};

// The shapes a date arrives in: nothing, epoch seconds or milliseconds, a text, a timestamp, a date-time.
using DateValue = std::variant<std::monostate, qint64, QString, TimestampValue, QDateTime>;

struct TimeLeftResult {
    QString text;
    QRgb color = 0;
};

struct DateFormatOptions {
    bool includeSeconds = false;
    bool includeTime = true;
    bool useMediumFormat = false;
};

// Reads dates from the shapes they arrive in and formats them for people in the device's primary locale
// (never the language chosen in the application): field order from its region, month names and markers from
// its language, ASCII digits once useWesternDigitsInDates has run.
class DateFormatter {
public:
    static constexpr QRgb kExpiredColor = 0xFFE74C3C;
    static constexpr QRgb kSoonColor = 0xFFF39C12;
    static constexpr QRgb kSecondaryTextColor = 0xC5FFFFFF;
    static constexpr QRgb kCriticalColor = 0xFFFF99A4;

    static std::optional<qint64> parseToMilliseconds(const DateValue& value);

    static QString formatFromMillis(const DateValue& value, const DateFormatOptions& options = {});
    static QString formatDateOnly(const DateValue& value);
    static QString formatDateTime(const DateValue& value, bool includeSeconds = false, bool useMediumFormat = false);

    // Days until (or since) the expiry, against today's local date of the process clock and zone.
    static TimeLeftResult getFormattedTimeLeft(const DateValue& expiry);

    // The instant in the local zone by an ICU skeleton ("MMMd", "Hm") in the formatting locale `localeName`
    // (as intlLocaleName gives it).
    static QString formatSkeleton(qint64 epochMs, const char* skeleton, const QString& localeName);
    // The month and its year, month written out ("December 2026"), by the skeleton "yMMMM" in the formatting
    // locale `localeName` (as deviceLocale gives it).
    static QString formatMonthAndYear(int year, int month, const QString& localeName);
    // The locale's full weekday names, Sunday first.
    static QStringList weekdayNames(const QString& localeName);

    // yyyy-MM-ddTHH:mm:ss.zzz followed by the date-time's own offset ("+00:00" for UTC).
    static QString formatDateTimeWithLocalTimezone(const QDateTime& dateTime);

    // The locale whose conventions order the fields, and the one that names months and markers, for an
    // ICU locale name such as "en_HR".
    static QString patternLocale(const QString& deviceLocale);
    static QString symbolsLocale(const QString& deviceLocale);

    // The device's primary locale (an ICU name), which formatted dates follow; tests install one, an empty text
    // restores the device's.
    static QString deviceLocale();
    static void setDeviceLocaleForTesting(const QString& icuName);

    // Reads ICU's list of the locales with date data and works out the device locale's pattern of the lists'
    // dates, which the first formatted date needs (milliseconds), on the calling thread: safe from any thread.
    static void prepare();
};

} // namespace merovin
