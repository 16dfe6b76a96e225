/*
 * These tests cover the small drawn parts of the wizard: colour pickers, barcode and loyalty
 * pictograms, and the animated marks. Pure rules for hue, saturation and the QR grid are checked
 * with plain numbers first. The widgets are then sent mouse events or grabbed into images, whose
 * pixels are compared at positions worked out from the drawing geometry.
 */
#include "app/widgets/wizard_visuals/ai_generating_mark.h"
#include "app/widgets/wizard_visuals/barcode_pictogram.h"
#include "app/widgets/wizard_visuals/hsv_hue_bar.h"
#include "app/widgets/wizard_visuals/hsv_rules.h"
#include "app/widgets/wizard_visuals/hsv_saturation_value_field.h"
#include "app/widgets/wizard_visuals/loyalty_subtype_pictogram.h"
#include "app/widgets/wizard_visuals/mini_barcodes.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(WizardVisuals, HsvToHexWritesLowerCaseRgbWithoutAlpha)
{
    struct Case {
        QColor color;
        QString hex;
    };
    // Black results from a value of 0 whatever the hue, and the alpha of 0.2 leaves no trace in
    // the text. The last case shows that single-digit channels keep their leading zero and that a
    // colour made from RGB works too.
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
    // The hue is the pointer's share of the width times 360, so 150 of 300 gives 180. Dragging
    // past the right end gives 360, not a wrap to 0.
    EXPECT_DOUBLE_EQ(hueAtPointer(-30, 300), 0);
    EXPECT_DOUBLE_EQ(hueAtPointer(150, 300), 180);
    EXPECT_DOUBLE_EQ(hueAtPointer(900, 300), 360);
    const QColor base = QColor::fromHsvF(0.25f, 0.5f, 0.5f, 0.6f);
    const QSizeF field(200, 168);
    // Saturation grows from left to right and value from bottom to top, so a pointer beyond the
    // lower left corner gives 0 for both. Hue and alpha are taken from the base colour.
    const QColor low = saturationValueAtPointer(base, QPointF(-50, 500), field);
    EXPECT_FLOAT_EQ(low.hsvSaturationF(), 0);
    EXPECT_FLOAT_EQ(low.valueF(), 0);
    const QColor high = saturationValueAtPointer(base, QPointF(500, -50), field);
    EXPECT_FLOAT_EQ(high.hsvSaturationF(), 1);
    EXPECT_FLOAT_EQ(high.valueF(), 1);
    // A tolerance is needed because QColor stores its components as 16-bit integers.
    EXPECT_NEAR(high.hsvHueF(), 0.25, 1e-3);
    EXPECT_NEAR(high.alphaF(), 0.6, 1e-3);
    // The thumb position is the inverse mapping: full saturation and value lie at the top right
    // corner.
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
            // Index 7 is included although the finder ends at 6, so the gap beside it must be
            // light as well. The other two finders start at 10, hence the shift before the lookup.
            if (r <= 7 && c <= 7) {
                EXPECT_EQ(grid[r][c], finderCell(r, c)) << r << "," << c;
            } else if (r <= 7 && c >= 10) {
                EXPECT_EQ(grid[r][c], finderCell(r, c - 10)) << r << "," << c;
            } else if (r >= 10 && c <= 7) {
                EXPECT_EQ(grid[r][c], finderCell(r - 10, c)) << r << "," << c;
            }
        }
    }
    // The fourth corner has no finder; it just has to hold some dark data cell.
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
        // With a height of 48 the padding is 7.2 and a cell about 1.98 wide. The QR is centred at
        // 80, which puts the sample column at x = 70 and the two sample rows at y = 10 and y = 14.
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

TEST(WizardVisuals, PickersReportClampedValuesWhileDragged)
{
    // The callback writes into this vector by reference, so it is declared before the bar and
    // outlives it.
    std::vector<double> hues;
    HsvHueBar bar(120, [&](double hue) { hues.push_back(hue); });
    bar.resize(300, 24);
    bar.show();
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(150, 12));
    QTest::mouseMove(&bar, QPoint(-40, 12));
    // A move event names no button that caused it, but lists the left one as held, which is what
    // marks it as a drag. sendEvent delivers it at once, so the hue is recorded before the checks.
    QMouseEvent drag(QEvent::MouseMove, QPointF(900, 12), QPointF(900, 12), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&bar, &drag);
    // The number of reports is left open; the first must be the press at mid-width and the last
    // the clamped drag.
    ASSERT_GE(hues.size(), 2u);
    EXPECT_DOUBLE_EQ(hues.front(), 180);
    EXPECT_DOUBLE_EQ(hues.back(), 360);

    QColor picked;
    HsvSaturationValueField field(
        QColor::fromHsvF(0.5f, 0.5f, 0.5f), [&](QColor c) { picked = c; }, 168);
    field.resize(200, 168);
    field.show();
    // x = 199 of 200 gives a saturation of 0.995, which is why the checks allow 0.01.
    QTest::mousePress(&field, Qt::LeftButton, {}, QPoint(199, 0));
    EXPECT_NEAR(picked.hsvSaturationF(), 1, 0.01);
    EXPECT_NEAR(picked.valueF(), 1, 0.01);
    EXPECT_NEAR(picked.hsvHueF(), 0.5, 0.01);
}

TEST(WizardVisuals, MarksAndPictogramsDrawTheirColours)
{
    QWidget sheet;
    auto* column = new QVBoxLayout(&sheet);
    QVariantAnimation controller;
    controller.setStartValue(0.0);
    controller.setEndValue(1.0);
    // The animation is never started; setting its time to 0 holds it at the start value, so the
    // mark is drawn at a fixed phase.
    controller.setCurrentTime(0);
    auto* ai = new AiGeneratingMark(&controller, QColor(0x14, 0x1A, 0x21));
    auto* designer = new DesignerMark(QColor(0x14, 0x1A, 0x21));
    auto* points = new LoyaltySubtypePictogram(LoyaltySubtype::points);
    auto* stamps = new LoyaltySubtypePictogram(LoyaltySubtype::stamps);
    auto* both = new LoyaltySubtypePictogram(LoyaltySubtype::both);
    auto* hue = new HsvHueBar(200, {});
    auto* field = new HsvSaturationValueField(QColor::fromHsvF(0.6f, 0.7f, 0.8f), {}, 168);
    // The element type is spelled out because the pointers have different classes and could not be
    // deduced. Adding a widget to the layout makes the sheet its parent, which then deletes it.
    for (QWidget* w : std::initializer_list<QWidget*>{ai, designer, points, stamps, both, hue, field}) {
        column->addWidget(w);
    }
    sheet.resize(240, 760);
    sheet.show();
    const QImage image = sheet.grab().toImage();
    // The picture is for looking at: the result of saving is not checked, so an unwritable folder
    // does not fail the test.
    image.save(
        QStringLiteral("%1/wizard_visuals.png").arg(qEnvironmentVariable("MEROVIN_RENDER_DIR", QDir::tempPath())));
    // The AI mark's middle disc runs from #E6965A to #DB3B33; the designer's backdrop is the given colour.
    const QColor disc = ai->grab().toImage().pixelColor(66 - 30, 66);
    // Red runs from 230 to 219 across the gradient, so 200 holds at whichever point is sampled.
    EXPECT_GT(disc.red(), 200);
    EXPECT_EQ(designer->grab().toImage().pixelColor(38, 38 - 28), QColor(0x14, 0x1A, 0x21));
    // The subtype card's gradient starts at #FF7E8B.
    const QColor corner = stamps->grab().toImage().pixelColor(3, 3);
    // The pixel lies slightly inside the gradient, so the bounds stay below the starting red of
    // 255 and blue of 139.
    EXPECT_GT(corner.red(), 240);
    EXPECT_GT(corner.blue(), 110);
}

} // namespace
} // namespace merovin
