#pragma once

#include "platform/json/json_fwd.h"

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// One stored form of a logo.
struct LogoFile {
    QString id;
    std::optional<QString> url;

    bool operator==(const LogoFile&) const = default;
};

// The ink analysis of a logo: a luminance histogram and whether it is one colour.
struct LogoInk {
    std::vector<int> lumHist;
    bool monochrome = false;

    bool operator==(const LogoInk&) const = default;
};

// The server's analysis of an uploaded logo and the forms it offers.
struct LogoForms {
    QString role = QStringLiteral("original");
    std::optional<QString> color{};
    QString status = QStringLiteral("unknown");
    bool framed = false;
    std::optional<QString> plate{};
    LogoFile original{};
    std::optional<LogoFile> transparent{};
    std::optional<LogoInk> ink{};

    // None unless `json` is an object with a readable `original`; throws TemplateFormatError when `role`,
    // `color`, `status` or `plate` is present but not a text.
    static std::optional<LogoForms> fromJson(const Json& json);
    LogoForms asRole(const QString& newRole, const std::optional<QString>& newColor) const;

    bool operator==(const LogoForms&) const = default;
};

} // namespace merovin
