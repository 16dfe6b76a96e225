#pragma once

#include "app/models/merovin_status.h"
#include "platform/async/local_zone.h"
#include "platform/json/document_value.h"

#include <QDate>
#include <QDateTime>
#include <optional>

namespace merovin {

// Which member page derives the status: the compact page exempts staff passes from the date test.
enum class PassStatusLayout { compact, desktop };

// The status of a pass, derived from its fields (never stored), against `today` in `zone`: frozen while
// customFields.validFrom lies after today; else expired when its last day (validUntil) is before today or
// its arrivals are used up; else valid when isValid is true; else invalid.
MerovinStatus passStatusOf(const firestore::Map& pass, PassStatusLayout layout, QDate today, const LocalZone& zone);
// The same against today's local date of the process clock and zone.
MerovinStatus passStatusOf(const firestore::Map& pass, PassStatusLayout layout);

// The expiry test of a validUntil value: its local date lies before today.
bool isPassExpiredValue(const firestore::Value* validUntil, QDate today, const LocalZone& zone);

// customFields.validFrom reads and its local date is after today.
bool isPassFrozenOn(const firestore::Map& pass, QDate today, const LocalZone& zone);
// customFields.validFrom as a local date-time; none when missing or unreadable.
std::optional<QDateTime> passFreezeEndDate(const firestore::Map& pass, const LocalZone& zone);

// Staff pass as the compact page sees it: isEmployeePass (customFields, else templateFields) reads "true".
bool isCompactEmployeePass(const firestore::Map& pass);
// Staff pass as the desktop page sees it: customFields.isEmployeePass "true", validUntil "-" or a
// membershipType naming "employee" in any case.
bool isDesktopStaffPass(const firestore::Map& pass);
// The status the desktop pass row labels: valid for a staff pass whose valid flag is set, else the status.
MerovinStatus desktopPassLabelStatus(const firestore::Map& pass, MerovinStatus status);

} // namespace merovin
