#pragma once

#include "platform/async/local_zone.h"
#include "platform/json/document_value.h"

#include <QDate>
#include <QString>
#include <optional>

namespace merovin {

// The compact page's created date: a timestamp or epoch milliseconds in local time, an ISO-8601 text at
// the date it names (no conversion), as "dd.MM.yyyy"; anything else "-".
QString formatCompactMemberDate(const firestore::Value& value, const LocalZone& zone);

// The local date an extra field shows when it holds epoch milliseconds (an integer above 10^12); none for
// any other value, which shows in its plain text form.
std::optional<QDate> compactFieldDate(const firestore::Value& value, const LocalZone& zone);

} // namespace merovin
