#include "host/font_queries_ahead.h"

#include "host/joined_worker.h"
#include "host/os/linux/font_query_memo.h"

#include <fontconfig/fontconfig.h>
#include <map>
#include <optional>
#include <string>

namespace merovin::host {

namespace {

// The family and index under which fontconfig holds a file of the application's own fonts.
struct RegisteredFace {
    std::string family;
    int index = 0;
};

std::map<std::string, RegisteredFace> registeredFaces()
{
    std::map<std::string, RegisteredFace> faces;
    FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
            FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
            faces.emplace(reinterpret_cast<const char*>(file),
                          RegisteredFace{reinterpret_cast<const char*>(family), index});
        }
    }
    return faces;
}

// The toolkit asks, for each new engine of a face, for the face's family, file, index and pixel size substituted
// and matched; the worker asks the same first.
class FontQueriesAheadLinux final : public FontQueriesAhead {
public:
    void prepare(std::vector<FontQuery> queries) override
    {
        if (worker_) {
            return;
        }
        worker_.emplace(std::thread([queries = std::move(queries)] {
            const std::map<std::string, RegisteredFace> faces = registeredFaces();
            for (const FontQuery& query : queries) {
                const auto face = faces.find(query.file);
                if (face != faces.end()) {
                    font_query_memo::prepare(reinterpret_cast<const FcChar8*>(face->second.family.c_str()),
                                             reinterpret_cast<const FcChar8*>(query.file.c_str()), face->second.index,
                                             query.pixelSize);
                }
            }
        }));
    }

private:
    std::optional<JoinedWorker> worker_; // awaited when it goes: a few dozen questions
};

} // namespace

std::unique_ptr<FontQueriesAhead> createFontQueriesAhead()
{
    return std::make_unique<FontQueriesAheadLinux>();
}

} // namespace merovin::host
