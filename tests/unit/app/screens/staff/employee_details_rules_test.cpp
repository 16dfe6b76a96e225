/*
 * Checks two rules of the employee details screen: summing the worked time of a list of sessions
 * and choosing the caption for the selected period. Both are given their time inputs explicitly,
 * the current moment as a number and the zone as a scoped override, so the results do not depend
 * on the machine's clock or zone.
 */
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/staff/employee_details_rules.h"
#include "app/utils/duration_format.h"
#include "platform/async/local_zone.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

EmployeeSession session(qint64 login, std::optional<qint64> logout, bool active)
{
    EmployeeSession s;
    s.loginTimeMs = login;
    s.logoutTimeMs = logout;
    s.isActive = active;
    return s;
}

TEST(EmployeeDetailsRules, WorkedTimeCountsClosedLengthsAndOpenSessionsUpToNow)
{
    const qint64 now = 10'000'000;
    // The closed session adds 4,600,000 - 1,000,000 = 3,600,000 ms and the open one runs up to now
    // for 600,000 ms, 4,200,000 in total. An empty list gives 0.
    EXPECT_EQ(workedTimeMs({}, now), 0);
    EXPECT_EQ(workedTimeMs({session(1'000'000, 4'600'000, false), session(now - 600'000, std::nullopt, true),
                            session(2'000'000, std::nullopt, false)},
                           now),
              3'600'000 + 600'000)
        << "a closed session without a logout counts nothing";
}

TEST(EmployeeDetailsRules, TheCaptionIsTheCustomDaysOrThePeriodsLabel)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const LocalZone zone = LocalZone::fromId("Europe/Zagreb");
    // Keeps the zone in force until the test ends, matching the one the custom days were built
    // with; a different zone could shift the dates in the caption.
    const ScopedLocalZone useZone(zone);
    const SelectedDuration custom = customDuration(QDate(2026, 3, 2), QDate(2026, 3, 9), zone);
    EXPECT_EQ(employeePeriodCaption(custom, *texts, QStringLiteral("en")), QStringLiteral("Mar 2 - Mar 9"));
    const SelectedDuration month = SelectedDuration::ofPeriod(DurationPeriod::currentMonth);
    EXPECT_EQ(employeePeriodCaption(month, *texts, QStringLiteral("en")),
              durationPeriodLabel(DurationPeriod::currentMonth, *texts));
}

} // namespace
