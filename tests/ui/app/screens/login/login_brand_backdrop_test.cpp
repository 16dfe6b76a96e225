/*
 * Compares, pixel by pixel, what LoginBrandBackdrop and LoginBrandPanel paint with a reference
 * picture drawn here from the same logo, glow and edge line. Both pictures start from the same
 * page-coloured canvas, so a mismatch comes from the backdrop's own painting. The parameterised
 * cases vary the device pixel ratio, the ground and whether the backdrop was prepared, and expect
 * the same result each time. The panel is also destroyed right after a resize, to exercise its
 * teardown.
 */
#include "app/design/theme/merovin_palette.h"
#include "app/screens/login/login_brand_backdrop.h"
#include "app/screens/login/login_decor.h"
#include "app/screens/login/login_metrics.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRadialGradient>
#include <QRegion>
#include <QResizeEvent>
#include <QSvgRenderer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

// Stays outside the namespaces: Q_INIT_RESOURCE declares the resource's init function where it is
// used, and inside a namespace the name would not link.
static void initLoginImages()
{
    Q_INIT_RESOURCE(login_images);
}

namespace merovin {
namespace {

const QString kLogo = QStringLiteral(":/login/merovin-logo-dark.svg");
const QSize kPanel(540, 770);

// Where the panel puts its logo: 300 px wide, above the 470 x 300 box and 48 px from it.
QRectF logoRectFor(QSize panel)
{
    QSvgRenderer logo(kLogo);
    const qreal height = 300 * logo.defaultSize().height() / logo.defaultSize().width();
    // Logo, gap and box are centred as one block. For a logo 38 px high in a panel 770 px high,
    // the top is 385 - (38 + 48 + 300) / 2 = 192.
    const qreal top = panel.height() / 2.0 - (height + 48 + 300) / 2;
    return {panel.width() / 2.0 - 150, top, 300, height};
}

QImage canvas(QSize size, qreal ratio)
{
    // Sized in device pixels but painted in logical ones: 540 x 770 at a ratio of 1.5 gives an
    // image of 810 x 1155.
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(palette::color(palette::kPage));
    return image;
}

// The panel's paint before its backdrop was prepared: an opaque pixmap filled with transparency, drawn on at
// the first paint and copied part by part.
QImage paintedTheOldWay(QSize size, qreal ratio, const QRectF& logoRect, const QRegion& region)
{
    QPixmap backdrop((QSizeF(size) * ratio).toSize());
    backdrop.setDevicePixelRatio(ratio);
    backdrop.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the pixmap is copied from below.
        QPainter painter(&backdrop);
        painter.setRenderHint(QPainter::Antialiasing);
        // For 540 x 770 the radius is 770 * 0.55 = 423.5, while a corner is about 470 from the
        // centre, so the glow has faded out entirely before the corners.
        QRadialGradient glow(QPointF(size.width() / 2.0, size.height() / 2.0),
                             std::max(size.width(), size.height()) * 0.55);
        glow.setColorAt(0, palette::withOpacity(palette::kAccent, 0.16));
        glow.setColorAt(1, palette::withOpacity(palette::kAccent, 0));
        painter.fillRect(QRect(QPoint(0, 0), size), glow);
        // One logical pixel wide, so two device pixels at a ratio of 2. Drawn after the glow to
        // lie on top of it.
        painter.fillRect(QRectF(size.width() - 1, 0, 1, size.height()), palette::color(palette::kLine));
        QSvgRenderer logo(kLogo);
        logo.render(&painter, logoRect);
    }
    QImage image = canvas(size, ratio);
    QPainter painter(&image);
    for (const QRect& part : region) {
        // The target is in logical pixels, but the source rectangle of a pixmap is in device
        // pixels: at a ratio of 2, a part at 35, 278 is read from 70, 556.
        painter.drawPixmap(part, backdrop,
                           QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio));
    }
    return image;
}

// Empty when the two are the same picture; else where they first differ.
std::string firstDifference(const QImage& a, const QImage& b)
{
    // Must come first: the loop below takes its bounds from `a` and uses them on `b` as well.
    if (a.size() != b.size() || a.format() != b.format()) {
        return "different sizes or formats";
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return QStringLiteral("(%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .toStdString();
            }
        }
    }
    return {};
}

// The backdrop's state when paint() is called: prepared for the very shape asked for, not prepared
// at all, or prepared for a panel of another height.
enum class Path { prepared, drawnAtPaint, preparedForAnotherSize };

struct Case {
    const char* name;
    qreal ratio;
    Path path;
    bool laidOnThePage = true; // else drawn on transparency
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class LoginBrandBackdropTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        initLoginImages();
        // Without the logo file both pictures would lack the logo and could still agree. A fatal
        // failure here keeps the test body from running.
        ASSERT_TRUE(QFile::exists(kLogo));
    }
};

TEST_P(LoginBrandBackdropTest, PaintsTheSamePixelsAsTheBackdropDrawnAtTheFirstPaint)
{
    const Case& c = GetParam();
    // Without a ground the result must still match, because the canvas beneath already has the
    // page colour.
    const std::optional<QRgb> ground =
        c.laidOnThePage ? std::optional<QRgb>(palette::color(palette::kPage).rgba()) : std::nullopt;
    const LoginBackdropShape shape{kPanel, c.ratio, logoRectFor(kPanel), ground};
    // The whole panel, then the box under the animation again as its frames ask.
    const QRegion whole(QRect(QPoint(0, 0), kPanel));
    // The box is centred, (540 - 470) / 2 = 35 from the left. Its top of 278 fits a logo 38 px
    // high: 192 + 38 + 48.
    const QRegion box = QRegion(35, 278, 470, 300) + QRegion(200, 400, 33, 17);
    LoginBrandBackdrop backdrop(kLogo);
    if (c.path == Path::prepared) {
        backdrop.prepare(shape);
    } else if (c.path == Path::preparedForAnotherSize) {
        // In a panel 30 px taller the logo and the centre of the glow sit 15 px lower, so using
        // this picture unchanged for `shape` would show up as a difference.
        const QSize other(kPanel.width(), kPanel.height() + 30);
        backdrop.prepare({other, c.ratio, logoRectFor(other), ground});
    }
    // One backdrop serves both passes, so the second also covers what the first paint left in it.
    // Each pass gets a fresh canvas, as painting the translucent glow twice would darken or tint
    // it further.
    for (const QRegion& region : {whole, box}) {
        QImage painted = canvas(kPanel, c.ratio);
        QPainter painter(&painted);
        backdrop.paint(painter, region, shape);
        painter.end();
        const QImage before = paintedTheOldWay(kPanel, c.ratio, shape.logo, region);
        EXPECT_EQ(firstDifference(painted, before), "");
    }
    // Not two empty pictures: the line on the right edge and the glow in the middle are there.
    QImage painted = canvas(kPanel, c.ratio);
    QPainter painter(&painted);
    backdrop.paint(painter, whole, shape);
    painter.end();
    // pixel() takes device pixels, so the logical centre 270, 385 is scaled: at a ratio of 1.5 it
    // becomes 405, 578 after rounding.
    const QPoint centre = QPoint(kPanel.width() / 2, kPanel.height() / 2) * c.ratio;
    EXPECT_EQ(painted.pixel(painted.width() - 1, 10), palette::kLine);
    EXPECT_NE(painted.pixel(centre), palette::kPage);
}

// A plain TEST_F on the parameterised fixture: it runs once and has no parameter, so GetParam()
// must not be called here.
TEST_F(LoginBrandBackdropTest, ThePanelsLogoSizeIsTheLogoFilesOwn)
{
    // Ties the constant to the file: replacing the logo with one of another default size means
    // changing brandLogo too.
    EXPECT_EQ(QSizeF(QSvgRenderer(kLogo).defaultSize()), kLoginMetrics.brandLogo);
}

INSTANTIATE_TEST_SUITE_P(RatiosAndPaths, LoginBrandBackdropTest,
                         ::testing::Values(Case{"prepared", 1, Path::prepared}, Case{"prepared-2x", 2, Path::prepared},
                                           Case{"at-paint", 1, Path::drawnAtPaint},
                                           Case{"at-paint-2x", 2, Path::drawnAtPaint},
                                           Case{"other-size", 1, Path::preparedForAnotherSize},
                                           Case{"other-size-2x", 2, Path::preparedForAnotherSize},
                                           Case{"prepared-1.5x", 1.5, Path::prepared},
                                           Case{"transparent", 1, Path::prepared, false},
                                           Case{"transparent-at-paint-2x", 2, Path::drawnAtPaint, false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Dashes and dots are not accepted in GoogleTest parameter names, so
                             // "prepared-1.5x" becomes "prepared_1_5x". Names must stay unique
                             // after this replacement.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(LoginBrandPanelTest, ItsFirstFrameShowsTheBackdropAsBeforeAndAPanelGoneWhileItIsDrawnEndsCleanly)
{
    initLoginImages();
    LoginBrandPanel panel;
    // On the sign-in screen's colour, as the screen lays it.
    QPalette colours = panel.palette();
    colours.setColor(QPalette::Window, palette::color(palette::kPage));
    panel.setPalette(colours);
    // With this attribute Qt does not erase the background before a paint event, so the panel has
    // to cover all of its area itself.
    EXPECT_TRUE(panel.testAttribute(Qt::WA_OpaquePaintEvent));
    panel.resize(kPanel);
    const qreal ratio = panel.devicePixelRatioF();
    QImage painted = canvas(kPanel, ratio);
    // The panel alone: the animation over it draws nothing before its entrance begins anyway.
    panel.render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
    // The reference takes its logo position from logoRectFor(), so this also checks that the panel
    // lays out its logo in the same place.
    EXPECT_EQ(firstDifference(
                  painted, paintedTheOldWay(kPanel, ratio, logoRectFor(kPanel), QRegion(QRect(QPoint(0, 0), kPanel)))),
              "");

    // Its size known, its backdrop begun on the worker, and gone before any paint takes it.
    for (int i = 0; i < 4; ++i) {
        auto gone = std::make_unique<LoginBrandPanel>();
        gone->resize(kPanel.width(), kPanel.height() + i);
        // Qt holds back the resize event of a widget that is not shown, so it is sent by hand.
        QResizeEvent resized(gone->size(), QSize());
        QCoreApplication::sendEvent(gone.get(), &resized);
        // Nothing is asserted after this: the check is that destruction returns without a crash or
        // a hang, for four heights from 770 to 773.
        gone.reset();
    }
}

} // namespace
} // namespace merovin
