/*
 * Checks unfreezeDates with fixed Zagreb wall-clock times: how many days come off the expiry,
 * where validity then starts and what the end-of-day flag does. The start of the pass is given
 * relative to a fixed now, so the results don't depend on the machine's clock or zone.
 */
#include "app/services/passes/pass_freezing_service.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

const LocalZone& zagreb()
{
    static const LocalZone zone = LocalZone::fromId("Europe/Zagreb");
    return zone;
}

QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return zagreb().at(QDate(y, m, d), QTime(h, min));
}

TEST(UnfreezeDates, TheDaysStillFrozenComeOffTheExpiry)
{
    const QDateTime now = local(2025, 6, 10, 12);
    const QDateTime until = local(2025, 9, 30, 18);
    struct Case {
        const char* name;
        qint64 hoursToStart;
        qint64 deducted;
    };
    // Whole hours left are rounded up to days: 49 / 24 gives 3, 48 / 24 gives 2. Half an hour is
    // zero whole hours, and a start in the past deducts nothing.
    const Case cases[] = {
        {"49 hours", 49, 3}, {"48 hours", 48, 2}, {"an hour", 1, 1}, {"half an hour", 0, 0}, {"started", -30, 0},
    };
    for (const Case& c : cases) {
        // The field holds whole hours, so 0 stands for 1800 seconds here.
        const QDateTime from = now.addSecs(c.hoursToStart * 3600 + (c.hoursToStart == 0 ? 1800 : 0));
        const UnfreezeDates dates = unfreezeDates(from, until, now.toMSecsSinceEpoch(), false, zagreb());
        EXPECT_EQ(dates.deductedDays, c.deducted) << c.name;
        EXPECT_EQ(dates.validUntil, until.addSecs(-c.deducted * 86'400)) << c.name;
        EXPECT_EQ(dates.validFrom, local(2025, 6, 10)) << c.name;
    }
}

TEST(UnfreezeDates, EndOfDayAndDaylightSaving)
{
    // Three days deducted across the end of summer time: exact days, so the time of day moves by the hour.
    const QDateTime now = local(2025, 10, 20, 9);
    const QDateTime until = local(2025, 10, 28, 18);
    // 60 hours are two and a half days, hence 3.
    const QDateTime from = now.addSecs(60 * 3600);
    const UnfreezeDates plain = unfreezeDates(from, until, now.toMSecsSinceEpoch(), false, zagreb());
    EXPECT_EQ(plain.deductedDays, 3);
    EXPECT_EQ(plain.validUntil, local(2025, 10, 25, 19));
    const UnfreezeDates endOfDay = unfreezeDates(from, until, now.toMSecsSinceEpoch(), true, zagreb());
    EXPECT_EQ(endOfDay.validUntil, zagreb().at(QDate(2025, 10, 25), QTime(23, 59, 59, 999)));
}

} // namespace
