#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// The kinds of customer field a sign-up form can ask for, in their fixed order.
enum class EnrollFieldType { name, email, tel, bday, sex, text };

struct EnrollFieldSpec {
    EnrollFieldType type = EnrollFieldType::text;
    QString label;
    bool required = false;
    bool locked = false;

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

    bool operator==(const EnrollConfig&) const = default;
};

} // namespace merovin
