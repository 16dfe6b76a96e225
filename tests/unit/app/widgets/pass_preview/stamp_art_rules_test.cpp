/*
 * Follows stamp artwork from encoded image bytes to a finished picture: decoding to fit, placing
 * on a canvas 144 pixels square, separating into mask and ink, and rendering as collected or empty
 * in a given style. The source images are painted in memory and encoded as PNG, so the tests read
 * no image files. The last tests cover the cache key of a render and the cache that evicts old
 * entries.
 */
#include "app/widgets/pass_preview/pass_image_cache.h"
#include "app/widgets/pass_preview/stamp_art_rules.h"
#include "platform/image/image_decode.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// PNG is lossless, so the painted colours survive encoding and later checks can compare exact
// values.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A dark ring logo on a white square.
QByteArray logoOnWhite()
{
    // Twice the canvas size, so everything is halved on the way in: the ring of radius 70 about
    // (144, 144) ends up with radius 35 about (72, 72). The ring checks therefore sample at 72 -
    // 35.
    QImage image(288, 288, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 40, 160), 30));
    painter.drawEllipse(QRectF(74, 74, 140, 140));
    return png(image);
}

// A flat orange disc on a transparent ground, covering well under 70 % of the square.
QByteArray flatPictogram()
{
    QImage image(144, 144, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 120, 10));
    // Fills 80 × 80 = 6400 of 20736 pixels, about 31 % of the image, and leaves the corners
    // transparent.
    painter.drawRect(QRectF(32, 32, 80, 80));
    return png(image);
}

// A photograph stand-in: colours changing smoothly in both directions.
QByteArray gradientPhoto()
{
    QImage image(200, 100, QImage::Format_ARGB32);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The left edge is blue and the right edge red, with green growing downwards. The top
            // left is therefore dark and the bottom right bright, which the ink comparison for
            // photographs uses.
            image.setPixel(x, y, qRgb(x * 255 / 199, y * 255 / 99, 255 - x * 255 / 199));
        }
    }
    return png(image);
}

// Accent and glyph differ clearly, so a sampled pixel tells which of them was applied. The empty
// fill at 0.4 opacity gives an alpha of 0.4 × 255 = 102.
StampStyle style()
{
    StampStyle s;
    s.accent = {200, 30, 40};
    s.glyph = {255, 255, 255};
    s.emptyFill = {255, 255, 255};
    s.emptyFillOpacity = 0.4;
    s.emptyInk = {20, 26, 33};
    return s;
}

QColor pixel(const QImage& image, int x, int y)
{
    // Renders are premultiplied; converting to ARGB32 gives straight colour values that can be
    // compared with the style's own.
    return QColor::fromRgba(image.convertToFormat(QImage::Format_ARGB32).pixel(x, y));
}

TEST(StampArt, ReadBackFitsWithoutEnlargingAndCentres)
{
    // 200 × 100 is limited by its width: the factor 144 / 200 gives 144 × 72.
    const std::optional<QImage> frame = decodeImageToFit(gradientPhoto(), QSize(144, 144));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), QSize(144, 72));
    const QByteArray rgba = straightRgbaCanvas(*frame, 144, 1.0);
    // 144 × 144 pixels of four bytes each. The band of 72 rows is centred, so it starts at row 36;
    // row 10 lies above it and row 72 within it. Offset 3 of a pixel is its alpha.
    ASSERT_EQ(rgba.size(), 82944);
    // Transparent above and below the 72-high band, opaque inside it.
    EXPECT_EQ(uchar(rgba[(10 * 144 + 72) * 4 + 3]), 0);
    EXPECT_EQ(uchar(rgba[(72 * 144 + 72) * 4 + 3]), 255);
    // A small image is not enlarged by the decode.
    EXPECT_EQ(decodeImageToFit(flatPictogram(), QSize(400, 400))->size(), QSize(144, 144));
    EXPECT_FALSE(decodeImageToFit(QByteArray("not an image"), QSize(144, 144)));
}

TEST(StampArt, LogoOnWhiteIsTwoToneInAccentAndGlyph)
{
    const std::optional<StampSeparation> separation = separateStampBytes(logoOnWhite());
    ASSERT_TRUE(separation);
    EXPECT_TRUE(separation->twoTone);
    const QImage filled = renderStamp(*separation, style(), true);
    EXPECT_EQ(pixel(filled, 4, 4), QColor(200, 30, 40));          // the white ground takes the accent
    EXPECT_EQ(pixel(filled, 72, 72 - 35), QColor(255, 255, 255)); // the ring takes the glyph colour
    const QImage empty = renderStamp(*separation, style(), false);
    const QColor well = pixel(empty, 4, 4);
    EXPECT_EQ(well.alpha(), 102); // the well colour's own opacity where there is no ink
    EXPECT_GT(pixel(empty, 72, 72 - 35).alpha(), well.alpha());
}

TEST(StampArt, FlatPictogramOnTransparencyBecomesACoin)
{
    // Mask and ink are indexed by row × 144 + column. Column 2 of the middle row is 70 from the
    // centre and inside the disc, while the corner is about 101 away and outside. The shrunken
    // mark spans roughly columns 46 to 98, so column 40 carries no ink.
    const std::optional<StampSeparation> separation = separateStampBytes(flatPictogram());
    ASSERT_TRUE(separation);
    EXPECT_TRUE(separation->twoTone);
    // The mask is a disc of radius about 71.5 about the centre.
    EXPECT_EQ(uchar(separation->mask[72 * 144 + 2]), 255);
    EXPECT_EQ(uchar(separation->mask[0]), 0);
    // The mark is the shape at 64 %: 80 × 0.64 = 51 px wide about the centre.
    EXPECT_FLOAT_EQ(separation->ink[72 * 144 + 72], 1.f);
    EXPECT_FLOAT_EQ(separation->ink[72 * 144 + 40], 0.f);
    const QImage filled = renderStamp(*separation, style(), true);
    EXPECT_EQ(pixel(filled, 72, 72), QColor(255, 255, 255));
    // Inside the disc but left of the mark, so the accent shows; the corner checked next lies
    // outside the disc and stays transparent.
    EXPECT_EQ(pixel(filled, 20, 72), QColor(200, 30, 40));
    EXPECT_EQ(pixel(filled, 1, 1).alpha(), 0);
}

TEST(StampArt, PhotographKeepsItsColoursWhenCollectedAndFadesWhenEmpty)
{
    const std::optional<StampSeparation> separation = separateStampBytes(gradientPhoto());
    ASSERT_TRUE(separation);
    EXPECT_FALSE(separation->twoTone);
    const QImage filled = renderStamp(*separation, style(), true);
    // The 200 × 100 photograph fills rows 36 to 107 of the canvas, so row 72 is inside it and
    // column 2 is close to its blue left edge.
    const QColor left = pixel(filled, 2, 72);
    EXPECT_LT(left.red(), 20);
    EXPECT_GT(left.blue(), 235);
    EXPECT_EQ(pixel(filled, 72, 10).alpha(), 0); // fitted, not cut to the circle
    const QImage empty = renderStamp(*separation, style(), false);
    // Darker parts carry more ink.
    EXPECT_GT(pixel(empty, 2, 40).alpha(), pixel(empty, 141, 100).alpha());
}

TEST(StampArt, ImageWithoutOpaquePixelsIsNeitherTwoToneNorACoin)
{
    QImage faint(144, 144, QImage::Format_ARGB32);
    // Alpha 120 everywhere leaves the image visible but without a single opaque pixel.
    faint.fill(QColor(0, 0, 0, 120));
    bool askedAgain = false;
    const std::optional<StampSeparation> separation =
        separateStamp(straightRgbaCanvas(faint, 144), [&]() -> std::optional<QByteArray> {
            // Records whether separateStamp asks for a second set of bytes; for this image it must
            // decide without them.
            askedAgain = true;
            return std::nullopt;
        });
    ASSERT_TRUE(separation);
    EXPECT_FALSE(separation->twoTone);
    EXPECT_FALSE(askedAgain);
}

TEST(StampArt, RendersArePremultipliedAndKeyedByTheWholeStyle)
{
    const std::optional<StampSeparation> separation = separateStampBytes(gradientPhoto());
    ASSERT_TRUE(separation);
    const QImage empty = renderStamp(*separation, style(), false);
    EXPECT_EQ(empty.format(), QImage::Format_RGBA8888_Premultiplied);
    const uchar* px = empty.constScanLine(72) + 72 * 4;
    // In a premultiplied pixel no colour channel can exceed alpha, so red above alpha would mean
    // straight values were stored under the wrong format.
    EXPECT_LE(px[0], px[3]);
    // The ring does not enter the key, so styles that differ only in the ring share one entry. The
    // opacity of the empty fill and the collected flag do separate entries.
    StampStyle ringed = style();
    ringed.ring = StampRing{0.9, {1, 2, 3}};
    EXPECT_EQ(stampArtKey(QStringLiteral("url:a"), true, style()), stampArtKey(QStringLiteral("url:a"), true, ringed));
    StampStyle other = style();
    other.emptyFillOpacity = 0.5;
    EXPECT_NE(stampArtKey(QStringLiteral("url:a"), true, style()), stampArtKey(QStringLiteral("url:a"), true, other));
    EXPECT_NE(stampArtKey(QStringLiteral("url:a"), true, style()),
              stampArtKey(QStringLiteral("url:a"), false, style()));
}

TEST(StampArt, CachesAreBoundedAndForgetTheLeastRecentlyUsed)
{
    LruCache<int> cache(2);
    cache.put(QStringLiteral("a"), 1);
    cache.put(QStringLiteral("b"), 2);
    // Reading "a" makes it the most recently used entry. Without that refresh, adding "c" to the
    // full cache would evict "a" instead of "b".
    EXPECT_EQ(cache.get(QStringLiteral("a")), 1);
    cache.put(QStringLiteral("c"), 3);
    EXPECT_TRUE(cache.contains(QStringLiteral("a")));
    EXPECT_FALSE(cache.contains(QStringLiteral("b")));
    EXPECT_EQ(cache.size(), 2);
}

} // namespace
} // namespace merovin
