/*
 * Checks the analytics texts as exact strings in several locales: counts, percentages, changes
 * between two periods, the busiest hour of a week and day labels. The formatters get the locale as
 * an argument, so no test sets or restores shared state. Most tests walk a table of inputs and
 * expected texts and name the failing row in the message. Absent or unreadable input has a fixed
 * result too: a dash, no value, or the text unchanged.
 */
#include "app/l10n/app_localizations.h"
#include "app/utils/analytics/analytics_format.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

// Changes are written with the true minus sign, while plain counts keep the ASCII hyphen, as in
// "-12K".
const QString kMinus = QString(QChar(0x2212));

// The locale data separates numbers from their units with a no-break space (U+00A0).
TEST(AnalyticsFormatTest, CountsGoCompactFromTenThousandAndAbsentReadsDash)
{
    struct Case {
        const char* locale;
        std::optional<double> value;
        QString expected;
    };
    // Below 10,000 the number is written out with grouping; from there it is shortened, so 12345
    // loses its last three digits and reads "12K". The limit goes by size without the sign, hence
    // -12000 is shortened as well.
    const std::vector<Case> cases = {
        {"en", 9999, QStringLiteral("9,999")},
        {"en", 10000, QStringLiteral("10K")},
        {"en", 12345, QStringLiteral("12K")},
        {"en", 1500000, QStringLiteral("1.5M")},
        {"en", -12000, QStringLiteral("-12K")},
        {"en", 2.5, QStringLiteral("2.5")},
        {"en", std::nullopt, QStringLiteral("—")},
        {"sl", 9999, QStringLiteral("9.999")},
        {"sl", 10000, QStringLiteral("10\u00A0tis.")},
        {"sl", 1500000, QStringLiteral("1,5\u00A0mio.")},
        {"sr_Latn", 9999, QStringLiteral("9.999")},
        {"sr_Latn", 10000, QStringLiteral("10\u00A0hilj.")},
        {"sr", 1500000, QStringLiteral("1,5\u00A0мил.")},
        {"sr", std::nullopt, QStringLiteral("—")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatCount(c.value, QString::fromLatin1(c.locale)), c.expected) << c.locale;
    }
    // The input is a fraction, not a percentage: 0.42 gives 42%.
    EXPECT_EQ(formatPercent(0.42, QStringLiteral("en")), QStringLiteral("42%"));
    EXPECT_EQ(formatPercent(std::nullopt, QStringLiteral("sl")), QStringLiteral("—"));
}

TEST(AnalyticsFormatTest, ChangesReadAsDifferencesRatiosOrPoints)
{
    // The flag chooses percentage points for rates; without it the values are counts.
    struct Case {
        bool rate;
        std::optional<double> previous;
        std::optional<double> current;
        std::optional<KpiDelta> expected;
    };
    const QString pp = QStringLiteral("pp");
    // A count that starts below 20 shows the plain difference, so 19 to 25 is "+6" and a start of
    // 0 needs no division. From 20 on it shows the ratio: 20 to 25 is 5/20, "+25%". The tone
    // follows the rounded figure: 1000 to 1004 is 0.4%, which reads "0" and neutral. Rates
    // subtract, 0.42 - 0.37 being 5 points, and a missing side gives no change at all.
    const std::vector<Case> cases = {
        {false, 0, 5, KpiDelta{QStringLiteral("+5"), 1, DeltaTone::good}},
        {false, 19, 25, KpiDelta{QStringLiteral("+6"), 1, DeltaTone::good}},
        {false, 20, 25, KpiDelta{QStringLiteral("+25%"), 1, DeltaTone::good}},
        {false, 100, 90, KpiDelta{kMinus + QStringLiteral("10%"), -1, DeltaTone::bad}},
        {false, 1000, 1004, KpiDelta{QStringLiteral("0"), 0, DeltaTone::neutral}},
        {true, 0.37, 0.42, KpiDelta{QStringLiteral("+5 pp"), 1, DeltaTone::good}},
        {true, 0.5, 0.5, KpiDelta{QStringLiteral("0 pp"), 0, DeltaTone::neutral}},
        {true, 0.40, 0.30, KpiDelta{kMinus + QStringLiteral("10 pp"), -1, DeltaTone::bad}},
        {false, std::nullopt, 5, std::nullopt},
        {true, 0.3, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The -1 only stands for a missing value in the failure message.
        EXPECT_EQ(kpiDelta(c.rate, QStringLiteral("en"), pp, c.previous, c.current), c.expected)
            << c.previous.value_or(-1) << " -> " << c.current.value_or(-1);
    }
    EXPECT_EQ(kpiDelta(false, QStringLiteral("sl"), pp, 20, 25)->text, QStringLiteral("+25\u00A0%"));
}

TEST(AnalyticsFormatTest, BusiestSlotKeepsTheFirstOfATieAndNamesItsHours)
{
    // Seven days by 24 hours; a week of zeros has no busiest slot.
    QList<QList<int>> rows(7, QList<int>(24, 0));
    EXPECT_EQ(busiestSlot(rows), std::nullopt);
    rows[0][10] = 9;
    rows[4][18] = 9;
    rows[2][3] = 4;
    // Rows 0 and 4 both reach 9, and the earlier row wins. The fields are count, hour and day.
    EXPECT_EQ(busiestSlot(rows), (BusiestSlot{9, 10, 0}));

    const auto english = lookupAppLocalizations(AppLocale{QStringLiteral("en")});
    // The end of hour 23 wraps to 0, and day 6 is Sunday because the rows start on Monday.
    EXPECT_EQ(formatSlot(BusiestSlot{9, 23, 6}, QStringLiteral("en"), *english), QStringLiteral("Sun 23–0 h"));
    EXPECT_EQ(formatSlot(BusiestSlot{3, 17, 0}, QStringLiteral("en"), *english), QStringLiteral("Mon 17–18 h"));
}

TEST(AnalyticsFormatTest, DaysUseTheGenitiveMonthWhereTheLanguageNeedsIt)
{
    struct Case {
        const char* locale;
        QString value;
        QString expected;
    };
    // A time after the date doesn't change the day shown, and a text that is no date comes back as
    // it was.
    const std::vector<Case> cases = {
        {"en", QStringLiteral("2024-03-05"), QStringLiteral("March 5")},
        {"en", QStringLiteral("2024-03-05T10:00:00Z"), QStringLiteral("March 5")},
        {"sl", QStringLiteral("2024-03-05"), QStringLiteral("5. marca")},
        {"sr_Latn", QStringLiteral("2024-03-05"), QStringLiteral("5. marta")},
        {"sr", QStringLiteral("2024-03-05"), QStringLiteral("5. марта")},
        {"en", QStringLiteral("soon"), QStringLiteral("soon")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatDay(c.value, QString::fromLatin1(c.locale)), c.expected) << c.locale;
    }
    EXPECT_EQ(genitiveMonths(QStringLiteral("hr")), std::nullopt);
    // Hyphens, script and region in the name still lead to the right table; index 2 is March,
    // counted from zero.
    EXPECT_EQ(genitiveMonths(QStringLiteral("sr-Latn-RS"))->at(2), QStringLiteral("marta"));
}

TEST(AnalyticsFormatTest, TrendLabelsNameEachDayInOrderAndKeepWhatIsNoDate)
{
    struct Case {
        const char* locale;
        QStringList values;
        QStringList expected;
    };
    // Each label keeps the position of its value, so "week 10" stays third instead of being
    // dropped.
    const std::vector<Case> cases = {
        {"en", {"2024-03-05", "2024-03-06T10:00:00Z", "week 10", "2024-12-31"}, {"3/5", "3/6", "week 10", "12/31"}},
        {"de", {"2024-03-05", "2024-03-06"}, {"5.3.", "6.3."}},
        {"en", {}, {}},
    };
    for (const Case& c : cases) {
        const QString locale = QString::fromLatin1(c.locale);
        const QStringList labels = dayLabels(c.values, locale);
        EXPECT_EQ(labels, c.expected) << c.locale;
        // The same as each day formatted on its own.
        for (qsizetype i = 0; i < c.values.size(); ++i) {
            if (const std::optional<QDate> day = readDay(c.values[i])) {
                // value() gives an empty string past the end, so a list that is too short fails
                // the comparison instead of stopping the run.
                EXPECT_EQ(labels.value(i), formatSkeleton(*day, "Md", locale)) << c.locale;
            }
        }
    }
    EXPECT_EQ(weekdayNames(QStringLiteral("en")).first(), QStringLiteral("Mon"));
    EXPECT_EQ(weekdayNames(QStringLiteral("en")).size(), 7);
}

} // namespace
} // namespace merovin
