#pragma once

#include "app/models/location.h"
#include "platform/json/json_fwd.h"

#include <optional>

namespace merovin {

// What the location dialogs save: texts as the caller gives them (blank optional ones are left out or
// deleted), the serials before normalising.
struct LocationInput {
    QString name;
    std::optional<QString> address;
    std::optional<QString> businessLocationLabel;
    std::optional<QString> cashRegisterLabel;
    std::optional<WorkHours> workHours;
    std::optional<QString> timezone;
    // Add: none or "" sends none. Edit: none leaves the stored one, "" deletes it.
    std::optional<QString> companyId;
    QStringList readerSerialNumbers;
};

// The JSON body that creates a location: name, userId, created, then only the non-empty optional keys
// (the serial list normalised, with readerSerialNumber its first entry).
Json addLocationBody(const LocationInput& input, const QString& ownerId, qint64 createdMs);

// The partial update of an edit: name, userId, updated, and every optional key set or deleted.
firestore::Map locationUpdateFields(const LocationInput& input, const QString& accountId, qint64 updatedMs);

// A work-hours map as a document value and as JSON, the days in weekday order.
firestore::Map workHoursValue(const WorkHours& hours);
Json workHoursJson(const WorkHours& hours);

} // namespace merovin
