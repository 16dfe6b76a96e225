#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

class AppLocalizations;

// How a change against the previous period is judged; the badge colours it by this order.
enum class DeltaTone { good, bad, neutral };

// The change of a figure against the previous period: the badge text with its sign, the direction
// (1 rise, -1 fall, 0 none) and the tone.
struct KpiDelta {
    QString text;
    int direction = 0;
    DeltaTone tone = DeltaTone::neutral;

    bool operator==(const KpiDelta&) const = default;
};

// The busiest cell of a weekday-by-hour grid: its count, hour (0-23) and weekday (0 Monday - 6 Sunday).
struct BusiestSlot {
    int count = 0;
    int hour = 0;
    int weekday = 0;

    bool operator==(const BusiestSlot&) const = default;
};

// The texts of the analytics screens, in a formatting locale name (intlLocaleName). "—" stands for an
// absent value.
QString formatPercent(std::optional<double> value, const QString& locale);
// Compact from 10,000 in magnitude, else the grouped decimal pattern.
QString formatCount(std::optional<double> value, const QString& locale);
// A rate changes in points (`pointsUnit`), a count against a previous value under 20 in magnitude by its
// difference, any other count by its ratio; none when either value is absent.
std::optional<KpiDelta> kpiDelta(bool rate, const QString& locale, const QString& pointsUnit,
                                 std::optional<double> previous, std::optional<double> current);
// The first cell holding the greatest positive count (weekday, then hour, order); none when all are 0.
std::optional<BusiestSlot> busiestSlot(const QList<QList<int>>& rows);
// "Mon 17–18 h" by the catalogue's template.
QString formatSlot(const BusiestSlot& slot, const QString& locale, const AppLocalizations& texts);
// A date or date-time text as the locale's month name and day, the month in the genitive where the
// language needs it; the text unchanged when it is not a date.
QString formatDay(const QString& value, const QString& locale);
// The genitive month names, January first, of Slovenian and both Serbian scripts; none for others.
std::optional<QStringList> genitiveMonths(const QString& locale);

// The locale's abbreviated weekday names, Monday first.
QStringList weekdayNames(const QString& locale);
// A date or date-time text (ISO 8601) as its calendar date; none when it is not one.
std::optional<QDate> readDay(const QString& value);
// `date` in the pattern the locale gives for an ICU date skeleton ("Md", "MMMd").
QString formatSkeleton(const QDate& date, const char* skeleton, const QString& locale);
// The dates in that pattern, in their order, formatted with one pattern for all.
QStringList formatSkeletons(const QList<QDate>& dates, const char* skeleton, const QString& locale);
// Each value's month and day ("Md") when it reads as a date, else the value as it came.
QStringList dayLabels(const QStringList& values, const QString& locale);

} // namespace merovin
