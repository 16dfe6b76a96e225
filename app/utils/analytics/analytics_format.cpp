#include "app/utils/analytics/analytics_format.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/date_digits.h"
#include "app/l10n/number_format.h"
#include "app/l10n/texts/loyalty_texts.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <memory>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace merovin {

namespace {

const QString kDash = QStringLiteral("—");
const QChar kMinus(0x2212);

QString fromUnicode(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Halves away from zero.
double roundHalfAway(double value)
{
    return std::round(value);
}

} // namespace

QString formatPercent(std::optional<double> value, const QString& locale)
{
    if (!value) {
        return kDash;
    }
    return formatPercentNumber(*value, locale);
}

QString formatCount(std::optional<double> value, const QString& locale)
{
    if (!value) {
        return kDash;
    }
    if (std::abs(*value) >= 10000) {
        return formatCompactNumber(*value, locale);
    }
    return formatDecimalNumber(*value, locale);
}

std::optional<KpiDelta> kpiDelta(bool rate, const QString& locale, const QString& pointsUnit,
                                 std::optional<double> previous, std::optional<double> current)
{
    if (!previous || !current) {
        return std::nullopt;
    }
    double change = 0;
    QString magnitude;
    if (rate) {
        change = roundHalfAway((*current - *previous) * 100);
        magnitude = formatDecimalNumber(std::abs(change), locale) + QLatin1Char(' ') + pointsUnit;
    } else if (*previous > -20 && *previous < 20) {
        change = *current - *previous;
        magnitude = formatDecimalNumber(std::abs(change), locale);
    } else {
        const double ratio = (*current - *previous) / *previous;
        change = roundHalfAway(ratio * 100);
        magnitude = formatPercentNumber(std::abs(ratio), locale);
    }
    if (change == 0) {
        const QString zero = rate ? QStringLiteral("0 ") + pointsUnit : QStringLiteral("0");
        return KpiDelta{zero, 0, DeltaTone::neutral};
    }
    if (change > 0) {
        return KpiDelta{QLatin1Char('+') + magnitude, 1, DeltaTone::good};
    }
    return KpiDelta{kMinus + magnitude, -1, DeltaTone::bad};
}

std::optional<BusiestSlot> busiestSlot(const QList<QList<int>>& rows)
{
    std::optional<BusiestSlot> best;
    for (int day = 0; day < rows.size(); ++day) {
        for (int hour = 0; hour < rows[day].size(); ++hour) {
            const int count = rows[day][hour];
            if (count > 0 && (!best || count > best->count)) {
                best = BusiestSlot{count, hour, day};
            }
        }
    }
    return best;
}

QString formatSlot(const BusiestSlot& slot, const QString& locale, const AppLocalizations& texts)
{
    const QStringList names = weekdayNames(locale);
    const QString day = slot.weekday >= 0 && slot.weekday < names.size() ? names[slot.weekday] : QString();
    return texts::loyaltyAnalyticsSlot(texts, day, slot.hour, (slot.hour + 1) % 24);
}

std::optional<QDate> readDay(const QString& value)
{
    const QString text = value.trimmed();
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid()) {
            return date;
        }
        return std::nullopt;
    }
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        return std::nullopt;
    }
    // A moment with an offset reads as the calendar day in UTC; one without as written.
    return moment.timeSpec() == Qt::LocalTime ? moment.date() : moment.toUTC().date();
}

QStringList formatSkeletons(const QList<QDate>& dates, const char* skeleton, const QString& locale)
{
    // One pattern generator and format for all the dates: making them costs far more than a date.
    QStringList texts;
    texts.reserve(dates.size());
    const auto fallback = [&dates, &texts] {
        texts.clear();
        for (const QDate& date : dates) {
            texts << date.toString(Qt::ISODate);
        }
        return texts;
    };
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale = dateFormattingLocale(locale);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status) || !generator) {
        return fallback();
    }
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    icu::SimpleDateFormat format(pattern, icuLocale, status);
    if (U_FAILURE(status)) {
        return fallback();
    }
    format.setTimeZone(*icu::TimeZone::getGMT());
    for (const QDate& date : dates) {
        const UDate when = static_cast<UDate>(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        icu::UnicodeString text;
        format.format(when, text);
        texts << fromUnicode(text);
    }
    return texts;
}

QString formatSkeleton(const QDate& date, const char* skeleton, const QString& locale)
{
    return formatSkeletons({date}, skeleton, locale).value(0);
}

QStringList dayLabels(const QStringList& values, const QString& locale)
{
    QList<QDate> days;
    for (const QString& value : values) {
        if (const std::optional<QDate> day = readDay(value)) {
            days << *day;
        }
    }
    const QStringList formatted = formatSkeletons(days, "Md", locale);
    QStringList labels;
    labels.reserve(values.size());
    qsizetype next = 0;
    for (const QString& value : values) {
        labels << (readDay(value) ? formatted.value(next++) : value);
    }
    return labels;
}

QStringList weekdayNames(const QString& locale)
{
    QList<QDate> week;
    for (int day = 1; day <= 7; ++day) {
        week << QDate(2024, 1, day);
    }
    return formatSkeletons(week, "E", locale);
}

std::optional<QStringList> genitiveMonths(const QString& locale)
{
    static const QStringList slovenian = {
        QStringLiteral("januarja"), QStringLiteral("februarja"), QStringLiteral("marca"),
        QStringLiteral("aprila"),   QStringLiteral("maja"),      QStringLiteral("junija"),
        QStringLiteral("julija"),   QStringLiteral("avgusta"),   QStringLiteral("septembra"),
        QStringLiteral("oktobra"),  QStringLiteral("novembra"),  QStringLiteral("decembra")};
    static const QStringList serbianLatin = {
        QStringLiteral("januara"), QStringLiteral("februara"), QStringLiteral("marta"),
        QStringLiteral("aprila"),  QStringLiteral("maja"),     QStringLiteral("juna"),
        QStringLiteral("jula"),    QStringLiteral("avgusta"),  QStringLiteral("septembra"),
        QStringLiteral("oktobra"), QStringLiteral("novembra"), QStringLiteral("decembra")};
    static const QStringList serbianCyrillic = {
        QStringLiteral("јануара"), QStringLiteral("фебруара"), QStringLiteral("марта"),
        QStringLiteral("априла"),  QStringLiteral("маја"),     QStringLiteral("јуна"),
        QStringLiteral("јула"),    QStringLiteral("августа"),  QStringLiteral("септембра"),
        QStringLiteral("октобра"), QStringLiteral("новембра"), QStringLiteral("децембра")};
    static const QRegularExpression separators(QStringLiteral("[_-]"));
    const QStringList parts = locale.split(separators);
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    if (parts.first() == QLatin1String("sl")) {
        return slovenian;
    }
    if (parts.first() == QLatin1String("sr")) {
        return parts.contains(QStringLiteral("Latn")) ? serbianLatin : serbianCyrillic;
    }
    return std::nullopt;
}

QString formatDay(const QString& value, const QString& locale)
{
    const std::optional<QDate> date = readDay(value);
    if (!date) {
        return value;
    }
    QString text = formatSkeleton(*date, "MMMMd", locale);
    const std::optional<QStringList> genitive = genitiveMonths(locale);
    if (!genitive) {
        return text;
    }
    const QString standAlone = formatSkeleton(*date, "MMMM", locale);
    const qsizetype at = standAlone.isEmpty() ? -1 : text.indexOf(standAlone);
    if (at >= 0) {
        text.replace(at, standAlone.size(), genitive->at(date->month() - 1));
    }
    return text;
}

} // namespace merovin
