/*
 * Checks the small rules behind the designer's image and colour controls: which logos count as
 * wide, how picked bytes and default addresses sit together in one art record, and when typed hex
 * becomes a colour. The rules are called directly, without any widgets. Real PNG bytes are encoded
 * in memory, so decoding is covered as well as the plain size rule.
 */
#include "app/screens/template_designer/controls/designer_color_rules.h"
#include "app/screens/template_designer/designer_art.h"
#include "app/screens/template_designer/images/designer_image_rules.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(DesignerLogoWidth, WideOnlyAboveOnePointTwoAndUndecodableBytesCountAsWide)
{
    // The limit is strict: 240 is exactly 1.2 times 200 and stays narrow, while 241 is wide. A
    // zero or negative height gives false.
    const struct {
        QSize size;
        bool wide;
    } cases[] = {{{240, 200}, false}, {{241, 200}, true}, {{200, 200}, false}, {{500, 0}, false}, {{500, -1}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(isWideLogoSize(c.size), c.wide) << c.size.width() << "x" << c.size.height();
    }
    EXPECT_FALSE(isWideLogo(png(240, 200)));
    EXPECT_TRUE(isWideLogo(png(241, 200)));
    EXPECT_TRUE(isWideLogo(QByteArray("not an image")));
}

TEST(DesignerArtRecord, BytesGoByKindAndDefaultsKeepThePickedBytes)
{
    // The kind "other" matches no slot, so its bytes must not turn up as stamp or logo.
    const DesignerArt art = DesignerArt().withBytes("banner", QByteArray("b")).withBytes("other", QByteArray("x"));
    EXPECT_EQ(art.bannerBytes, QByteArray("b"));
    EXPECT_FALSE(art.stampBytes);
    EXPECT_FALSE(art.logoBytes);
    const DesignerArt full = art.withDefaults(QString("hero"), QString("icon"), QString("logo"));
    EXPECT_EQ(full.bannerBytes, QByteArray("b"));
    EXPECT_EQ(full.defaultUrlOf("banner"), QStringLiteral("hero"));
    EXPECT_EQ(full.defaultUrlOf("logo"), QStringLiteral("logo"));
    EXPECT_FALSE(full.defaultUrlOf("stamp"));
    EXPECT_EQ(full.iconUrl, QStringLiteral("icon"));
}

TEST(DesignerTypedHex, TheColourMovesOnlyAtExactlySixDigits)
{
    const struct {
        const char* typed;
        std::optional<QColor> moved;
    } cases[] = {{"12ab5", std::nullopt},
                 {"12ab56", QColor(0x12, 0xab, 0x56)},
                 {"#12ab56", QColor(0x12, 0xab, 0x56)},
                 {" 12AB56 ", QColor(0x12, 0xab, 0x56)},
                 {"#12ab5", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(colorFromTypedHex(c.typed), c.moved) << c.typed;
    }
    EXPECT_EQ(customColorStart("nope"), QColor(0xd6, 0x32, 0x2d));
    EXPECT_EQ(customColorStart("#123456"), QColor(0x12, 0x34, 0x56));
    // The two z's and the space are dropped, then the digits are cut after the sixth: 12ab56789
    // becomes 12ab56.
    EXPECT_EQ(filterTypedHex("#12zz ab56789"), QStringLiteral("#12ab56"));
}
