#pragma once

#include "app/services/staff_sessions/staff_sessions_service.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// The account's first location (oldest created first, then by id); none when it has none. Throws the
// database's errors.
QCoro::Task<std::optional<StaffSessionLocation>> firstAccountLocation(firestore::Firestore& db, QString accountId);

} // namespace merovin
