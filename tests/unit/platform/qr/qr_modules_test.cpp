/*
 * Encodes a short text as a QR code and checks the module grid, then the pixels painted from it,
 * then which modules count as finder. The checks use fixed positions, which hold only for a code
 * of 21 modules a side.
 */
#include "platform/qr/qr_modules.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(QrModules, EncodesWithFindersInThreeCornersAndPaintsWithoutQuietZone)
{
    const QrModules modules = encodeQr(QByteArrayLiteral("MEROVIN"));
    ASSERT_EQ(modules.width, 21); // the smallest version holds seven letters
    // Top left module of each finder; 14 is 21 - 7. A finder is a dark ring, a light ring and a
    // dark 3 × 3 core, so offsets 0, 1 and 3 must give dark, light and dark.
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{0, 0}, {14, 0}, {0, 14}}) {
        EXPECT_TRUE(modules.isDark(column, row));
        EXPECT_FALSE(modules.isDark(column + 1, row + 1));
        EXPECT_TRUE(modules.isDark(column + 3, row + 3));
    }
    QImage image(84, 84, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintQrModules(painter, QRectF(0, 0, 84, 84), modules, Qt::black);
    painter.end();
    // The finder's outer ring reaches the very edge: no quiet zone; each module is 4 px.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(83, 0), QColor(Qt::black));
    // Pixel 5 falls in module 5 / 4 = 1, the light ring; pixel 13 below falls in module 3, the
    // core.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(13, 13), QColor(Qt::black));
    // A QR code holds at most 2953 bytes, so this input cannot be encoded and gives an empty
    // result.
    EXPECT_TRUE(encodeQr(QByteArray(4000, 'x')).isEmpty());
    // The finder patterns are the three 7 × 7 corners; the fourth corner and the middle are data.
    for (const auto& [column, row, finder] : std::vector<std::tuple<int, int, bool>>{{0, 0, true},
                                                                                     {6, 6, true},
                                                                                     {14, 0, true},
                                                                                     {20, 6, true},
                                                                                     {0, 20, true},
                                                                                     {7, 7, false},
                                                                                     {20, 20, false},
                                                                                     {10, 10, false},
                                                                                     {6, 14, true},
                                                                                     {13, 0, false}}) {
        EXPECT_EQ(modules.inFinder(column, row), finder) << column << "," << row;
    }
}

} // namespace
} // namespace merovin
