#pragma once

#include "platform/json/json.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

// The company register's answer for a tax id.
struct CompanyLookup {
    QString taxId;
    std::optional<bool> found;
    std::optional<QString> legalName;
    std::optional<QString> name;
    std::optional<QString> line1;
    std::optional<QString> postalCode;
    std::optional<QString> city;

    // A missing or non-object `company` / `address` reads as empty; a present member of the wrong type
    // throws Error ("companies", "malformed").
    static CompanyLookup fromJson(const Json& json);
    // line1, then "postal code city", the non-empty pieces joined by ", ".
    QString addressLine() const;
};

// Asks the register for the company of a tax id; none for no match, no user, or any failure.
using CompanyLookupSource = std::function<QCoro::Task<std::optional<CompanyLookup>>(QString country, QString taxId)>;

} // namespace merovin
