#pragma once

#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;

// A location row's label: its name, else its id, else `unknown` (the scans recorded without a location).
QString analyticsLocationLabel(const std::optional<QString>& name, const QString& id, const AppLocalizations& texts);

} // namespace merovin
