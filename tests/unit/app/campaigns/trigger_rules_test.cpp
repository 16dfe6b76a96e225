/*
 * Helpers of the wizard's trigger and content steps are checked here: reading and writing times of
 * day, proposing a start, and limiting the message body. The start tests run in a fixed zone
 * across a clock change.
 */
#include "app/screens/campaigns/wizard/content_step.h"
#include "app/screens/campaigns/wizard/trigger_rules.h"
#include "platform/async/local_zone.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(CampaignTriggerTimes, ReadAndWriteTimesOfDay)
{
    EXPECT_EQ(campaignHhmm(9, 5), QStringLiteral("09:05"));
    struct Case {
        const char* text;
        QTime time;
    };
    // Hour and minute are read separately: an unreadable hour becomes 9, a missing minute 0, and
    // values too large are clamped, so "25:70" gives 23:59.
    for (const Case& c : {Case{"09:30", QTime(9, 30)}, Case{"7", QTime(7, 0)}, Case{"x:15", QTime(9, 15)},
                          Case{"25:70", QTime(23, 59)}, Case{"", QTime(9, 0)}}) {
        EXPECT_EQ(campaignTimeOf(QString::fromLatin1(c.text)), c.time) << c.text;
    }
}

TEST(CampaignTriggerTimes, PicksTheNextFullHourAndTheNextDayAtTheSameWallTime)
{
    const ScopedLocalZone zone{QByteArray("Europe/Zagreb")};
    const LocalZone& local = LocalZone::current();
    const QDateTime now = local.at(QDate(2026, 3, 28), QTime(14, 20));
    EXPECT_EQ(campaignStartSeed(now), local.at(QDate(2026, 3, 28), QTime(15, 0)));
    EXPECT_EQ(campaignStartAtTime(now, QTime(16, 0)), local.at(QDate(2026, 3, 28), QTime(16, 0)));
    // Clocks go forward that night: the start keeps its wall time instead of moving 24 hours on.
    const QDateTime start = campaignStartAtTime(now, QTime(9, 0));
    EXPECT_EQ(start, local.at(QDate(2026, 3, 29), QTime(9, 0)));
    // The wall clock shows 18 h 40 min, but one hour is skipped, leaving 63600 seconds.
    EXPECT_EQ(now.secsTo(start), (18 * 60 + 40) * 60 - 3600);
    // A time equal to now counts as gone and moves to the next day.
    EXPECT_EQ(campaignStartAtTime(now, QTime(14, 20)), local.at(QDate(2026, 3, 29), QTime(14, 20)));
}

TEST(CampaignBodyLimit, RefusesEditsPastFiveHundredUnits)
{
    const QString full(500, QLatin1Char('a'));
    // An edit that is too long is refused whole, not cut to fit, so the old empty text stays.
    EXPECT_EQ(campaignBodyLimit(QString(), QString(600, QLatin1Char('b'))), QString());
    EXPECT_EQ(campaignBodyLimit(QString(), full), full);
    EXPECT_EQ(campaignBodyLimit(full, full + QStringLiteral("x")), full);
    // An emoji takes two units.
    EXPECT_EQ(campaignBodyLimit(QString(499, QLatin1Char('a')), QString(499, QLatin1Char('a')) + QStringLiteral("😀")),
              QString(499, QLatin1Char('a')));
}

} // namespace
} // namespace merovin
