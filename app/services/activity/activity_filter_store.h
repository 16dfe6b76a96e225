#pragma once

#include "app/models/activity_action.h"

#include <QCoroTask>
#include <optional>

namespace merovin {

// The member pages' remembered activity filter; none when nothing (or an unknown name) is stored or the
// store fails.
QCoro::Task<std::optional<ActivityAction>> loadActivityAction();
// Stores the action's name, or removes the key for none; a failing store is ignored.
QCoro::Task<> saveActivityAction(std::optional<ActivityAction> action);

} // namespace merovin
