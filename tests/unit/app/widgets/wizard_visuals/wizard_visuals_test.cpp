#include "app/widgets/wizard_visuals/barcode_pictogram.h"
#include "app/widgets/wizard_visuals/hsv_rules.h"
#include "app/widgets/wizard_visuals/mini_barcodes.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(WizardVisuals, HsvToHexWritesLowerCaseRgbWithoutAlpha)
{
    struct Case {
        QColor color;
        QString hex;
    };
    for (const Case& c : std::vector<Case>{{QColor::fromHsvF(0, 1, 1), QStringLiteral("#ff0000")},
                                           {QColor::fromHsvF(0.5f, 0.3f, 0), QStringLiteral("#000000")},
                                           {QColor::fromHsvF(0, 0, 1, 0.2f), QStringLiteral("#ffffff")},
                                           {QColor::fromHsvF(1 / 3.f, 1, 1), QStringLiteral("#00ff00")},
                                           {QColor(0x0a, 0x0b, 0x0c), QStringLiteral("#0a0b0c")}}) {
        EXPECT_EQ(hsvToHex(c.color), c.hex);
    }
}

TEST(WizardVisuals, PointerInputIsClampedAtBothEnds)
{
    EXPECT_DOUBLE_EQ(hueAtPointer(-30, 300), 0);
    EXPECT_DOUBLE_EQ(hueAtPointer(150, 300), 180);
    EXPECT_DOUBLE_EQ(hueAtPointer(900, 300), 360);
    const QColor base = QColor::fromHsvF(0.25f, 0.5f, 0.5f, 0.6f);
    const QSizeF field(200, 168);
    const QColor low = saturationValueAtPointer(base, QPointF(-50, 500), field);
    EXPECT_FLOAT_EQ(low.hsvSaturationF(), 0);
    EXPECT_FLOAT_EQ(low.valueF(), 0);
    const QColor high = saturationValueAtPointer(base, QPointF(500, -50), field);
    EXPECT_FLOAT_EQ(high.hsvSaturationF(), 1);
    EXPECT_FLOAT_EQ(high.valueF(), 1);
    EXPECT_NEAR(high.hsvHueF(), 0.25, 1e-3);
    EXPECT_NEAR(high.alphaF(), 0.6, 1e-3);
    EXPECT_EQ(saturationValueThumb(high, field), QPointF(200, 0));
}

TEST(WizardVisuals, MiniQrKeepsTheFinderCornersFreeOfDataCells)
{
    const MiniQrGrid& grid = miniQrGrid();
    // Inside the corners only the finder pattern: its ring, its white ring and its core.
    const auto finderCell = [](int r, int c) {
        const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
        const bool core = r >= 2 && r <= 4 && c >= 2 && c <= 4;
        return r < 7 && c < 7 && (ring || core);
    };
    for (int r = 0; r < kMiniQrCells; ++r) {
        for (int c = 0; c < kMiniQrCells; ++c) {
            if (r <= 7 && c <= 7) {
                EXPECT_EQ(grid[r][c], finderCell(r, c)) << r << "," << c;
            } else if (r <= 7 && c >= 10) {
                EXPECT_EQ(grid[r][c], finderCell(r, c - 10)) << r << "," << c;
            } else if (r >= 10 && c <= 7) {
                EXPECT_EQ(grid[r][c], finderCell(r - 10, c)) << r << "," << c;
            }
        }
    }
    int bottomRight = 0;
    for (int r = 10; r < kMiniQrCells; ++r) {
        for (int c = 10; c < kMiniQrCells; ++c) {
            bottomRight += grid[r][c] ? 1 : 0;
        }
    }
    EXPECT_GT(bottomRight, 0);
}

TEST(WizardVisuals, BarcodePictogramDrawsTheQrOnlyForQrcode)
{
    for (const QString& type : {QStringLiteral("qrcode"), QStringLiteral("pdf417"), QStringLiteral("code128")}) {
        BarcodePictogram pictogram(type, 48);
        pictogram.resize(160, 48);
        EXPECT_EQ(pictogram.showsQr(), type == QStringLiteral("qrcode"));
        const QImage image = pictogram.grab().toImage();
        // At the finder's middle column, the QR is light one cell down and dark three cells down; bars fill the
        // whole height, so both points match there.
        const double pad = 48 * 0.15;
        const double cell = (48 - 2 * pad) / 17;
        const int x = int(80 - 8.5 * cell + 3.5 * cell);
        const QColor ring = QColor::fromRgb(image.pixel(x, int(pad + 1.5 * cell)));
        const QColor core = QColor::fromRgb(image.pixel(x, int(pad + 3.5 * cell)));
        EXPECT_EQ(ring.lightness() > 200 && core.lightness() < 60, type == QStringLiteral("qrcode"))
            << type.toStdString();
        if (type != QStringLiteral("qrcode")) {
            EXPECT_EQ(ring, core);
        }
    }
}

} // namespace
} // namespace merovin
