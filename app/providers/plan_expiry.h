#pragma once

#include "app/models/membership_plan.h"

#include <QCoroTask>
#include <QDateTime>
#include <functional>
#include <memory>

namespace merovin {

class CloudClients;

// The expiry of a pass on `plan` issued at `start` with the account's end-of-day choice applied; never fails.
using PlanExpiry = std::function<QCoro::Task<QDateTime>(MembershipPlan plan, QDateTime start)>;

// The expiry with the choice read through `clients` (the signed-in user's document, else this desk's
// preference; MembershipSettingsService).
PlanExpiry planExpiryThrough(std::shared_ptr<CloudClients> clients);

} // namespace merovin
