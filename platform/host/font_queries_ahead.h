#pragma once

#include <string>
#include <vector>

namespace merovin {

// One of the application's registered font files at one pixel size.
struct FontQuery {
    std::string file;
    double pixelSize = 0;
};

// Asks the platform's font library ahead, on a worker, what the toolkit asks it when it first draws a font at a
// size, so that the toolkit's own question is answered at once.
class FontQueriesAhead {
public:
    virtual ~FontQueriesAhead() = default;
    // Starts on the queries in their order, once the files are registered; a later call is ignored, and a file that is
    // not registered is skipped.
    virtual void prepare(std::vector<FontQuery> queries) = 0;
};

} // namespace merovin
