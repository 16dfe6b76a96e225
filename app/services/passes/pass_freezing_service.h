#pragma once

#include "platform/json/document_value.h"

#include <QDateTime>
#include <optional>

namespace merovin {

// The freeze state of a pass record, against today in the process-wide clock and zone.
class PassFreezingService {
public:
    // customFields.validFrom reads and lies after today.
    static bool isPassCurrentlyFrozen(const firestore::Map& pass);
    // customFields.validFrom as a local date-time; none when missing or unreadable.
    static std::optional<QDateTime> getFreezeEndDate(const firestore::Map& pass);
};

} // namespace merovin
