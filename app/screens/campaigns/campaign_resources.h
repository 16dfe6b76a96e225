#pragma once

namespace merovin {

// Registers the icons of the campaign screens (once).
void ensureCampaignResources();

} // namespace merovin
