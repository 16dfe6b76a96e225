#pragma once

#include "app/models/membership_plan.h"
#include "platform/async/local_zone.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace merovin {

class AppLocalizations;

// The start choices of a membership.
inline const QString kStartToday = QStringLiteral("today");
inline const QString kStartAfterExpiry = QStringLiteral("afterExpiry");
inline const QString kStartCustomDate = QStringLiteral("customDate");
// Expiration keys naming a plan start with this.
inline const QString kMembershipKeyPrefix = QStringLiteral("membership_");

// The date a preset key gives from `nowMs`: "oneWeek" seven days of elapsed time on; "oneMonth",
// "threeMonths", "sixMonths" and "oneYear" the calendar date that many months on at 00:00 (overflowing
// days carried on); "customDate" the held custom date. None for a missing, plan or unknown key.
std::optional<QDateTime> presetExpirationDate(const std::optional<QString>& key,
                                              const std::optional<QDateTime>& customDate, qint64 nowMs,
                                              const LocalZone& zone);

// When the membership starts: the custom start for "customDate" when there is one; the current expiry plus
// 24 hours for "afterExpiry" (now without a current expiry); else now.
QDateTime effectiveMembershipStart(const QString& option, const std::optional<QDateTime>& customStart,
                                   const std::optional<QDateTime>& currentExpiry, qint64 nowMs, const LocalZone& zone);

// A staff plan's expiry when picked: today's date a hundred years on, at 00:00.
QDateTime staffPlanExpiry(qint64 nowMs, const LocalZone& zone);

// The plan to select by itself: the first with the id `initialPlanId`, else the first named
// `initialPlanName` (empty texts match nothing).
std::optional<MembershipPlan> initialPlanOf(const std::vector<MembershipPlan>& plans,
                                            const std::optional<QString>& initialPlanId,
                                            const std::optional<QString>& initialPlanName);

// The arrivals already used: the entered number (none counts as 0) within 0 and the plan's quantity.
int clampedInitialArrivals(std::optional<qint64> entered, const MembershipPlan& plan);

// How long a plan runs, counted in its unit ("1 month", "3 months").
QString planDurationText(DurationUnit unit, qint64 duration, const AppLocalizations& texts);

// What a plan gives: its duration for a time-only plan, the visits within the duration for a plan with a
// quantity ("10 visits in 3 months"); empty for a staff plan and for a quantity plan without a quantity.
QString planTermsText(const MembershipPlan& plan, const AppLocalizations& texts);

// The option text of a plan: a staff plan's name, else the name and its duration in brackets
// ("Monthly (1 month)", "Ten visits (10 visits in 3 months)").
QString planOptionLabel(const MembershipPlan& plan, const AppLocalizations& texts);

} // namespace merovin
