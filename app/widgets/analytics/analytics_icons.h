#pragma once

namespace merovin {

// Registers the icons of the analytics charts and rows once per process.
void ensureAnalyticsIcons();

} // namespace merovin
