/*
 * Checks two readers of image data: one picks a media type from the first bytes and falls back to
 * the file name, the other turns a logo analysis in JSON into LogoForms. The logo reader has three
 * outcomes: forms with defaults filled in, no result when there is no usable original file, and an
 * error when certain fields have the wrong type.
 */
#include "app/models/image_media_type.h"
#include "app/models/logo_forms.h"
#include "app/models/template_api_error.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace merovin;

TEST(ImageMediaType, TrustsTheBytesOverTheName)
{
    // Four size bytes come first, so "ftyp" stands at offset 4 and the brand at offset 8, where a
    // check for this container has to look.
    const QByteArray heif = QByteArray::fromHex("00000018") + "ftypmif1" + QByteArray(8, '\0');
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* fileName;
        const char* expected;
    };
    // A complete signature beats the extension, so PNG bytes named logo.jpg give image/png. An
    // incomplete one decides nothing, and neither does an unlisted container brand such as isom:
    // the last extension is then used in any case, a.b.JPEG giving image/jpeg. The WebP bytes need
    // their length of 16 spelled out, because the literal contains zero bytes and would otherwise
    // end after "RIFF".
    const std::vector<Case> cases = {
        {"png signature", QByteArray::fromHex("89504e470d0a1a0a"), "logo.jpg", "image/png"},
        {"three jpeg bytes", QByteArray::fromHex("ffd8ff"), "x", "image/jpeg"},
        {"short png prefix falls back to the name", QByteArray::fromHex("89504e"), "x.webp", "image/webp"},
        {"webp container", QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), "x", "image/webp"},
        {"heif brand in a jpg name", heif, "photo.jpg", "image/heic"},
        {"heic brand", QByteArray::fromHex("00000018") + "ftypheic", "x", "image/heic"},
        {"other container brand", QByteArray::fromHex("00000018") + "ftypisom", "clip.heif", "image/heic"},
        {"other container brand, no known name", QByteArray::fromHex("00000018") + "ftypisom", "clip",
         "application/octet-stream"},
        {"upper-case name", QByteArray("plain"), "LOGO.PNG", "image/png"},
        {"jpeg name", QByteArray("plain"), "a.b.JPEG", "image/jpeg"},
        {"no extension", QByteArray("plain"), "logo", "application/octet-stream"},
        {"empty", QByteArray(), "", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(imageMediaType(c.bytes, c.fileName), c.expected) << c.name;
    }
}

TEST(LogoFormsJson, ReadsTheAnalysisWithItsDefaultsAndRefusesWrongTypes)
{
    const auto full = LogoForms::fromJson(
        Json::parse(R"({"role":"transparent","color":"#112233","status":"clean","framed":true,"plate":"#FFFFFF",)"
                    R"("original":{"id":"f1","url":"https://cdn/f1"},"transparent":{"id":"f2"},)"
                    R"("ink":{"lum_hist":[0.0,3.7,12],"monochrome":true,"color":"#000000"}})"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->role, "transparent");
    EXPECT_EQ(full->color, QString("#112233"));
    EXPECT_TRUE(full->framed);
    EXPECT_EQ(full->original, (LogoFile{"f1", QString("https://cdn/f1")}));
    EXPECT_EQ(full->transparent, (LogoFile{"f2", std::nullopt}));
    // Histogram entries become whole numbers by cutting off the fraction, so 3.7 is read as 3, not
    // 4.
    EXPECT_EQ(full->ink, (LogoInk{{0, 3, 12}, true}));

    // A wrong type is not an error everywhere: "yes" for framed reads as false, and ink without a
    // histogram is dropped as a whole.
    const auto bare =
        LogoForms::fromJson(Json::parse(R"({"original":{"id":"f1"},"framed":"yes","ink":{"monochrome":true}})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->role, "original");
    EXPECT_EQ(bare->status, "unknown");
    EXPECT_FALSE(bare->framed);
    EXPECT_FALSE(bare->ink.has_value());

    // Without an original that has a text id there is nothing to build on, so the reader returns
    // no value and does not throw.
    for (const char* none : {R"("logo")", R"({})", R"({"original":{"url":"x"}})", R"({"original":{"id":3}})"}) {
        EXPECT_FALSE(LogoForms::fromJson(Json::parse(none))) << none;
    }
    // These have a valid original, so reading goes on and reaches the badly typed field, which
    // throws.
    for (const char* wrong : {R"({"original":{"id":"f"},"role":1})", R"({"original":{"id":"f"},"plate":false})",
                              R"({"original":{"id":"f"},"ink":{"lum_hist":[],"color":5}})"}) {
        EXPECT_THROW(LogoForms::fromJson(Json::parse(wrong)), TemplateFormatError) << wrong;
    }

    // The result is a changed copy: role and colour are new, while the files and the ink analysis
    // carry over.
    const LogoForms inked = full->asRole("onecolor", QString("#FF0000"));
    EXPECT_EQ(inked.role, "onecolor");
    EXPECT_EQ(inked.color, QString("#FF0000"));
    EXPECT_EQ(inked.original, full->original);
    EXPECT_EQ(inked.ink, full->ink);
}
