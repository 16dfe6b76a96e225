#pragma once

#include "platform/host/font_queries_ahead.h"

#include <memory>

namespace merovin::host {

// The font questions asked ahead where the toolkit asks fontconfig; none elsewhere.
std::unique_ptr<FontQueriesAhead> createFontQueriesAhead();

} // namespace merovin::host
