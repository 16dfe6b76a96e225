/*
 * Draws small images in memory, encodes them as PNG and checks what analysis makes of their
 * ground, ink colour and transparency.
 */
#include "tools/sandbox/api/logo_analysis.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

namespace merovin::sandbox::test {
namespace {

// Two touching 10 x 10 blocks stand on the ground; passing one colour twice makes a single 20 x 10
// block of 200 pixels.
QByteArray png(const QColor& ground, const QColor& ink, const QColor& second)
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.fillRect(10, 5, 10, 10, ink);
    painter.fillRect(20, 5, 10, 10, second);
    painter.end();
    return pngBytes(image);
}

TEST(SandboxLogoAnalysis, FindsAFlatGroundAndOneInkColourDeterministically)
{
    const auto flat = analyseLogo(png(Qt::white, QColor(214, 50, 45), QColor(214, 50, 45)));
    ASSERT_TRUE(flat);
    EXPECT_TRUE(flat->flatGround);
    EXPECT_EQ(flat->inkColor, QString("#D6322D"));
    EXPECT_EQ(flat->ink["lum_hist"].size(), 32u);
    // The luminance is 84.5, cut to 84, and 84 * 32 / 256 gives bin 10, which must hold all 200
    // ink pixels.
    EXPECT_EQ(flat->ink["lum_hist"]
                  .get<std::vector<int>>()[static_cast<int>(0.2126 * 214 + 0.7152 * 50 + 0.0722 * 45) * 32 / 256],
              200);
    EXPECT_EQ(qAlpha(flat->transparent.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(flat->transparent.pixel(12, 8)), 255);

    const auto twoInks = analyseLogo(png(Qt::white, Qt::black, Qt::blue));
    ASSERT_TRUE(twoInks);
    EXPECT_FALSE(twoInks->ink["monochrome"].get<bool>());
    EXPECT_FALSE(twoInks->inkColor);

    // Red and green change with each pixel, so no colour repeats to form a ground.
    QImage photo(8, 8, QImage::Format_ARGB32);
    for (int i = 0; i < 64; ++i) {
        photo.setPixel(i % 8, i / 8, qRgb(i * 4, 255 - i * 4, 128));
    }
    EXPECT_FALSE(analyseLogo(pngBytes(photo))->flatGround);
    EXPECT_FALSE(analyseLogo("not an image"));
}

} // namespace
} // namespace merovin::sandbox::test
