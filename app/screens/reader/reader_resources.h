#pragma once

namespace merovin {

// Loads the icons of the reader screens (once).
void ensureReaderResources();

} // namespace merovin
