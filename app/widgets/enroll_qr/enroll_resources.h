#pragma once

namespace merovin {

// Registers the sign-up screens' icons once per process.
void ensureEnrollResources();

} // namespace merovin
