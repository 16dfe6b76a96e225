#pragma once

#include "app/models/controller_status.h"
#include "app/models/terminal.h"

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// The readers of a terminal in one line: each model (else "#" and its index) with " (in)" or " (out)",
// joined by " · "; without recorded readers the controller's reader count as "N × ⌁"; none without either.
std::optional<QString> readerSummary(const Terminal& terminal, const std::optional<ControllerStatus>& status,
                                     const QString& inText, const QString& outText);

// Whether another terminal of `all` is a door of the same device at a different location.
bool spansLocations(const Terminal& terminal, const std::vector<Terminal>& all);

// The controller's model: the live status's, else the kind's ("VTAP", "ZKTeco", "—").
QString controllerModel(const Terminal& terminal, const std::optional<ControllerStatus>& status);

} // namespace merovin
