#pragma once

#include "app/models/membership_plan.h"

#include <QCoroTask>
#include <QDateTime>
#include <memory>

namespace merovin {

class CloudClients;

struct ExpirationWithPreferences {
    QDateTime expirationDate;
    bool normalized = false; // moved to 23:59:59.999 by the account's end-of-day choice
};

// The plan's expiry from `start`, moved to the end of its local day when `endOfDay` is set and the plan
// is not a staff plan.
ExpirationWithPreferences expirationWithPreference(const MembershipPlan& plan, const QDateTime& start, bool endOfDay);

// The same with the choice read from the users document of the user signed in to `clients` (absent,
// unreadable or signed out: false). Never fails.
QCoro::Task<ExpirationWithPreferences> calculateExpirationWithUserPreferences(MembershipPlan plan, QDateTime start,
                                                                              std::shared_ptr<CloudClients> clients);

} // namespace merovin
