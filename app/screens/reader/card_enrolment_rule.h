#pragma once

#include <QString>
#include <optional>

namespace merovin {

// Whether a read can be given to a member as a physical card: a plain read (no wallet type counts as
// "physical") that did not come from a phone and whose UID does not look like a phone's.
bool isEnrollableCardRead(const std::optional<QString>& walletType, const QString& payload, bool isPhone);

} // namespace merovin
