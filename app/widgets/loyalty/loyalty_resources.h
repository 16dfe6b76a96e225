#pragma once

namespace merovin {

// Registers the icons of the loyalty dialogs and sheets; safe to call more than once.
void ensureLoyaltyResources();

} // namespace merovin
