#pragma once

// Qt first: moc, reading this header through the staff list stream, fails on document_value.h read first.
#include <QString>
#include <optional>

#include "platform/json/document_value.h"

namespace merovin {

// One staff member of the account as the staff pages list them.
struct EmployeeEntry {
    QString id;
    QString name;
    QString email;
    QString phone;
    firestore::Value created;
    QString passId;
    bool hasActiveSession = false;
    std::optional<QString> currentLocationId;
    std::optional<QString> currentLocationName;
    QString membershipType;

    bool operator==(const EmployeeEntry&) const = default;
};

} // namespace merovin
