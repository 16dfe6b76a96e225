#pragma once

namespace merovin::host {

// The application library's file in the `data` folder, by the name the build gave it: the toolkit would try other
// spellings of a bare name first.
inline constexpr const char* kAppLibraryFile = MEROVIN_APP_LIBRARY_FILE;

} // namespace merovin::host
