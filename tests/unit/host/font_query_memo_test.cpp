// The toolkit's font questions asked ahead: fontconfig's answers kept and given back for the same question.
#ifdef __linux__

#include "host/font_queries_ahead.h"
#include "host/os/linux/font_query_memo.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::host;

namespace {

// The file has to exist at this path: one test copies it and another registers it with the
// toolkit. That last test asks by family name alone, so the name must be the family of the face in
// the file.
constexpr const char* kFamily = "Noto Sans";
constexpr const char* kFile = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

const FcChar8* text(const char* value)
{
    return reinterpret_cast<const FcChar8*>(value);
}

// The question the toolkit asks about a new engine of a face at a size.
FcPattern* question(double pixelSize, const char* file)
{
    // The caller owns the pattern and destroys it. The values have to agree with what the tests
    // pass to prepare(): the same family and file, index 0 and the pixel size.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, text(kFamily));
    FcPatternAddString(pattern, FC_FILE, text(file));
    FcPatternAddInteger(pattern, FC_INDEX, 0);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    return pattern;
}

// Whether both patterns bind each value of each object alike (FcPatternEqual compares the values only).
bool bindingsAlike(const FcPattern* a, const FcPattern* b)
{
    // The walk covers the objects of `a`, so an object found in `b` alone goes unnoticed. That is
    // why the caller asks in both directions.
    FcPatternIter it;
    FcPatternIterStart(a, &it);
    // The loop below reads before it advances, so an empty pattern has to leave here.
    if (!FcPatternIterIsValid(a, &it)) {
        return true;
    }
    do {
        const char* object = FcPatternIterGetObject(a, &it);
        for (int i = 0, n = FcPatternIterValueCount(a, &it); i < n; ++i) {
            FcValue value;
            FcValue other;
            FcValueBinding binding = FcValueBindingStrong;
            FcValueBinding otherBinding = FcValueBindingStrong;
            FcPatternIterGetValue(a, &it, i, &value, &binding);
            // A value that `b` lacks at this index gives a result other than FcResultMatch and
            // counts as a difference.
            if (FcPatternGetWithBinding(b, object, i, &other, &otherBinding) != FcResultMatch ||
                binding != otherBinding) {
                return false;
            }
        }
    } while (FcPatternIterNext(a, &it));
    return true;
}

// Substitutes and matches `pattern` through the process's entries (the executable's), and through fontconfig's
// own; true when both give the same substituted pattern and the same match.
bool answersAsFontconfig(double pixelSize, const char* file = kFile)
{
    FcPattern* asked = question(pixelSize, file);
    FcPattern* own = question(pixelSize, file);
    // The checks here are EXPECT_ ones because ASSERT_ returns nothing and cannot be used in a
    // function that returns bool.
    EXPECT_TRUE(FcConfigSubstitute(nullptr, asked, FcMatchPattern));
    EXPECT_TRUE(font_query_memo::substitute(nullptr, own, FcMatchPattern));
    // Compared before FcDefaultSubstitute adds its defaults to both patterns. Bindings count as
    // well as values, since fontconfig weighs a strong family differently from a weak one when it
    // matches.
    const bool substitutedAlike = FcPatternEqual(asked, own) && bindingsAlike(asked, own) && bindingsAlike(own, asked);
    FcDefaultSubstitute(asked);
    FcDefaultSubstitute(own);
    FcResult askedResult = FcResultNoMatch;
    FcResult ownResult = FcResultNoMatch;
    FcPattern* askedMatch = FcFontMatch(nullptr, asked, &askedResult);
    FcPattern* ownMatch = font_query_memo::match(nullptr, own, &ownResult);
    // The null checks come first so that FcPatternEqual gets two real patterns.
    const bool matchedAlike = askedMatch != nullptr && ownMatch != nullptr && FcPatternEqual(askedMatch, ownMatch) &&
                              askedResult == ownResult;
    // A match can be null when nothing was found, while the two questions are always there.
    for (FcPattern* pattern : {asked, own, askedMatch, ownMatch}) {
        if (pattern != nullptr) {
            FcPatternDestroy(pattern);
        }
    }
    return substitutedAlike && matchedAlike;
}

} // namespace

TEST(FontQueryMemo, AQuestionAskedAheadIsAnsweredFromWhatWasKeptAsFontconfigAnswersIt)
{
    ASSERT_TRUE(FcInit());
    font_query_memo::prepare(text(kFamily), text(kFile), 0, 17);
    // The counter runs on through the whole process, so the tests compare against its value at
    // this point and not against zero.
    const int before = font_query_memo::answered();
    EXPECT_TRUE(answersAsFontconfig(17));
    // The helper makes two substitutions and two matches, one of each through either route, yet
    // the count rises by two and not by four: one route alone is counted.
    EXPECT_EQ(font_query_memo::answered(), before + 2) << "the substitution and the match come from the table";

    // Another size was not asked ahead: fontconfig answers it.
    EXPECT_TRUE(answersAsFontconfig(19));
    EXPECT_EQ(font_query_memo::answered(), before + 2);
}

TEST(FontQueryMemo, AFileOnlyTheApplicationHoldsIsMatchedAmongItsFontsAsAmongAll)
{
    ASSERT_TRUE(FcInit());
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("Copy.ttf"));
    // The copy lies in a temporary folder, so fontconfig knows this path through the call below
    // and not from its own font folders.
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(kFile), copy));
    const QByteArray file = QFile::encodeName(copy);
    ASSERT_TRUE(FcConfigAppFontAddFile(nullptr, text(file.constData())));

    // The tests ask ahead for different sizes (17, 21 and 23), so an answer kept by one cannot
    // satisfy another.
    font_query_memo::prepare(text(kFamily), text(file.constData()), 0, 21);
    const int before = font_query_memo::answered();
    EXPECT_TRUE(answersAsFontconfig(21, file.constData()));
    EXPECT_EQ(font_query_memo::answered(), before + 2);
}

TEST(FontQueryMemo, TheToolkitsOwnQuestionForANewSizeOfAnApplicationFontIsAnsweredAhead)
{
    // addApplicationFont returns -1 when it cannot load the file, and ids start at 0.
    ASSERT_GE(QFontDatabase::addApplicationFont(QString::fromLatin1(kFile)), 0);
    {
        const std::unique_ptr<FontQueriesAhead> ahead = createFontQueriesAhead();
        ASSERT_NE(ahead, nullptr);
        // The second entry names a file that does not exist, and the first must still be answered
        // ahead.
        ahead->prepare({{kFile, 23}, {"/no/such/font.ttf", 23}});
    } // its worker is done once it goes
    const int before = font_query_memo::answered();
    QFont font(QString::fromLatin1(kFamily));
    // The size has to be given in pixels and equal the 23 prepared above, or the toolkit's
    // question would be another one.
    font.setPixelSize(23);
    // Measuring text makes the toolkit load an engine for the font, and that is when it asks its
    // question.
    EXPECT_GT(QFontMetricsF(font).horizontalAdvance(QStringLiteral("Merovin")), 0);
    EXPECT_EQ(font_query_memo::answered(), before + 2)
        << "the toolkit asked something else than the worker did: nothing it asks is answered ahead";
}

#endif
