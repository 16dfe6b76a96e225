#pragma once

namespace merovin {

// Registers the icons of the member page and its dialogs (once; later calls do nothing).
void ensureMemberDetailsResources();

} // namespace merovin
