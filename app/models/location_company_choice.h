#pragma once

#include <QString>
#include <optional>

namespace merovin {

// What an edit writes as a location's company: none (left as stored) when the choice equals the stored one
// (two absent values are equal), the empty text when the account default was chosen, else the chosen id.
std::optional<QString> locationCompanyEdit(const std::optional<QString>& chosen, const std::optional<QString>& stored);

} // namespace merovin
