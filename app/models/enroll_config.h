#pragma once

#include "platform/json/json_fwd.h"

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// The kinds of customer field a sign-up form can ask for, in their fixed order.
enum class EnrollFieldType { name, email, tel, bday, sex, text };

// The stored `type` text of a field type ("name", "email", "tel", "bday", "sex", "text").
QString enrollFieldTypeName(EnrollFieldType type);

struct EnrollFieldSpec {
    EnrollFieldType type = EnrollFieldType::text;
    QString label;
    bool required = false;
    bool locked = false;

    // The key the sign-up page stores the answer under; a text field's is its label reduced to [a-z0-9_].
    QString id() const;
    // {label, id, type, required, fieldValue} in that order.
    Json toJson() const;

    bool operator==(const EnrollFieldSpec&) const = default;
};

// The editable sign-up form of a template; absent texts take their defaults when the form is written.
struct EnrollConfig {
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::vector<EnrollFieldSpec> fields;
    std::optional<QString> consentText;
    std::optional<QString> privacyUrl;
    std::optional<QString> termsUrl;
    std::optional<QString> programLabel;
    std::optional<QString> programUrl;

    // Full name (required, locked), e-mail (required) and phone number (optional); nothing else.
    static EnrollConfig defaults();

    bool includes(EnrollFieldType type) const;
    bool requiredFor(EnrollFieldType type) const;
    // Every field of the type takes the flag; order, labels and locks stay.
    EnrollConfig setRequired(EnrollFieldType type, bool required) const;
    // Removes every field of the type unless one is locked; else adds it optional, in the fixed type order.
    EnrollConfig toggleField(EnrollFieldType type, const QString& label) const;

    bool operator==(const EnrollConfig&) const = default;
};

} // namespace merovin
