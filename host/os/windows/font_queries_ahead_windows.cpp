#include "host/font_queries_ahead.h"

namespace merovin::host {

// The toolkit reads fonts from the system directly here: nothing to ask ahead.
std::unique_ptr<FontQueriesAhead> createFontQueriesAhead()
{
    return nullptr;
}

} // namespace merovin::host
