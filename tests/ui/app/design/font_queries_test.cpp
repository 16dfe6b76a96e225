// The kit's faces asked ahead name the files as the font library holds the registered fonts.
#ifdef __linux__

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"

#include <QGuiApplication>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace merovin;

namespace {

// Passing null reads the current configuration. The set and the strings in its patterns belong to
// fontconfig, so nothing is freed here and each path is copied into the result.
std::set<std::string> applicationFontFiles()
{
    std::set<std::string> files;
    FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    // The set is null when no application font has been added; the loop is then skipped and the
    // result is empty.
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
            files.insert(reinterpret_cast<const char*>(file));
        }
    }
    return files;
}

} // namespace

TEST(MerovinFontQueries, EveryFaceAskedAheadIsARegisteredFileAtTheWholePixelSizeItIsDrawnAt)
{
    // Registration comes first, because the application set lists only fonts already added.
    ensureMerovinFonts();
    const std::set<std::string> files = applicationFontFiles();
    // 16 × 0.8 = 12.8: drawn, and asked, at 13 pixels.
    const std::vector<FontQuery> queries = merovinFontQueries({scaledFontSpec(kAccountAvatarInitialFont, 16)});
    ASSERT_FALSE(queries.empty());
    for (const FontQuery& query : queries) {
        EXPECT_EQ(files.count(query.file), 1U) << query.file << " is not a file the font library holds";
        // A size equals its own truncation only when it has no fraction: 12.8 would be compared
        // with 12 and fail.
        EXPECT_EQ(query.pixelSize, static_cast<int>(query.pixelSize)) << query.file;
    }
    EXPECT_EQ(merovinFont(kAccountAvatarInitialFont, 16).pixelSize(), 13);
    const std::vector<FontQuery> kitOnly = merovinFontQueries();
    EXPECT_EQ(queries.size(), kitOnly.size() + 1) << "the 13-pixel bold face is asked besides the kit's";
}

#endif
