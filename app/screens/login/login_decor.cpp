/*
 * Builds the decorative parts of the sign-in screen: a divider, the terms paragraph and a brand
 * panel that also drags the window. The divider and the paragraph are put together once in their
 * constructors, while the panel works out its geometry from its current size whenever asked. A
 * resize places the animation and, until the first paint, prepares the backdrop; painting then
 * hands over a freshly built shape. That shape's ground comes from the palette, so a palette
 * change must also refresh the opaque-paint flag.
 */
#include "app/screens/login/login_decor.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/welcome_pass_metrics.h"
#include "app/screens/login/login_colours.h"
#include "app/screens/login/login_linked_text.h"
#include "app/screens/login/login_metrics.h"
#include "app/screens/login/welcome_pass_animation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace merovin {

namespace {

QFrame* hairline()
{
    // Created without a parent; adding it to the divider's row gives it one, which then owns it.
    auto* line = new QFrame();
    line->setFixedHeight(kLoginMetrics.dividerLine);
    setFillColour(*line, palette::color(palette::kLine));
    return line;
}

} // namespace

LoginOrDivider::LoginOrDivider(const QString& label, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kLoginMetrics.dividerGap);
    // Both lines have stretch 1 and the label has none, so they share the spare width equally and
    // the label stays centred.
    row->addWidget(hairline(), 1, Qt::AlignVCenter);
    auto* text = new QLabel(label);
    text->setFont(merovinFont(kSignInDividerFont));
    setTextColour(*text, palette::color(palette::kMuted));
    row->addWidget(text);
    row->addWidget(hairline(), 1, Qt::AlignVCenter);
}

LoginTermsNotice::LoginTermsNotice(const QString& lead, const QString& terms, const QString& middle,
                                   const QString& privacy, const QString& suffix, std::function<void()> openTerms,
                                   std::function<void()> openPrivacy, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("login-terms"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The second value is the key that comes back through linkActivated, so it must match the
    // strings compared below; an empty key marks plain text.
    auto* text = new LoginLinkedText({{lead, {}},
                                      {terms, QStringLiteral("terms")},
                                      {middle, {}},
                                      {privacy, QStringLiteral("privacy")},
                                      {suffix, {}}},
                                     palette::color(palette::kSecondary));
    text->setObjectName(QStringLiteral("login-terms-text"));
    text->setFont(merovinFont(MerovinFontRole::caption));
    // The lambda keeps its own copies of the callbacks. An empty callback makes a click on its
    // link do nothing.
    connect(text, &LoginLinkedText::linkActivated, this, [openTerms, openPrivacy](const QString& which) {
        if (which == QLatin1String("terms") && openTerms) {
            openTerms();
        } else if (which == QLatin1String("privacy") && openPrivacy) {
            openPrivacy();
        }
    });
    row->addWidget(text);
}

LoginDragArea::LoginDragArea(QWidget* parent) : QWidget(parent)
{
}

void LoginDragArea::mousePressEvent(QMouseEvent* event)
{
    // The window handle is null until the native window exists; such a press, like one of another
    // button, takes QWidget's default handling.
    if (event->button() == Qt::LeftButton && window()->windowHandle()) {
        window()->windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

LoginBrandPanel::LoginBrandPanel(QWidget* parent)
    : LoginDragArea(parent), animation_(new WelcomePassAnimation(this)),
      backdrop_(QStringLiteral(":/login/merovin-logo-dark.svg"))
{
    setObjectName(QStringLiteral("login-brand-panel"));
    // Its backdrop covers it, laid on the screen's colour when that is opaque: nothing needs painting beneath.
    setAttribute(Qt::WA_OpaquePaintEvent, ground().has_value());
}

// Any alpha below 255 gives no ground, since the colours beneath would then show through the
// panel.
std::optional<QRgb> LoginBrandPanel::ground() const
{
    const QColor colour = palette().color(QPalette::Window);
    return colour.alpha() == 255 ? std::optional<QRgb>(colour.rgba()) : std::nullopt;
}

QRectF LoginBrandPanel::logoRect() const
{
    // The logo, 300 px wide (narrower panels scale it down), above the 470 x 300 pass box.
    const WelcomePassMetrics& m = kWelcomePassMetrics;
    const QSizeF natural = kLoginMetrics.brandLogo;
    const qreal logoWidth = std::min<qreal>(300, width() - m.logoGap);
    // The file's ratio is kept: 120 x 24 at 300 wide becomes 60 high.
    const qreal logoHeight = natural.width() > 0 ? logoWidth * natural.height() / natural.width() : 0;
    const qreal boxHeight = boxRect().height();
    // Logo, gap and box are centred as one stack. In a wide panel 800 high, a 60 px logo and a 300
    // px box with gap g put the logo's top at 220 - g/2.
    const qreal top = height() / 2.0 - (logoHeight + m.logoGap + boxHeight) / 2;
    return {width() / 2.0 - logoWidth / 2, top, logoWidth, logoHeight};
}

// Works out the logo's height itself: logoRect() calls this method, so calling it from here would
// recurse without end. Both methods must keep the same logo width and stack formula, or the logo
// and the box drift apart.
QRectF LoginBrandPanel::boxRect() const
{
    const WelcomePassMetrics& m = kWelcomePassMetrics;
    const qreal boxWidth = std::max<qreal>(0, std::min<qreal>(m.boxWidth, width() - m.logoGap));
    // Keeps the box's proportions when the panel is narrow: at 235 px wide, half of 470, the box
    // is 150 px high.
    const qreal boxHeight = boxWidth * m.boxHeight / m.boxWidth;
    const QSizeF natural = kLoginMetrics.brandLogo;
    const qreal logoWidth = std::min<qreal>(300, width() - m.logoGap);
    const qreal logoHeight = natural.width() > 0 ? logoWidth * natural.height() / natural.width() : 0;
    const qreal top = height() / 2.0 - (logoHeight + m.logoGap + boxHeight) / 2 + logoHeight + m.logoGap;
    return {width() / 2.0 - boxWidth / 2, top, boxWidth, boxHeight};
}

LoginBackdropShape LoginBrandPanel::backdropShape() const
{
    return {size(), devicePixelRatioF(), logoRect(), ground()};
}

void LoginBrandPanel::resizeEvent(QResizeEvent* event)
{
    LoginDragArea::resizeEvent(event);
    // Rounds outwards to whole pixels, so the animation's widget covers the whole fractional box.
    animation_->setGeometry(boxRect().toAlignedRect());
    // Preparing ahead serves the first frame; after it, paintEvent() passes the current shape
    // itself.
    if (!painted_) {
        backdrop_.prepare(backdropShape());
    }
}

void LoginBrandPanel::changeEvent(QEvent* event)
{
    LoginDragArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The flag promises Qt that the panel covers all its pixels, so it must be dropped as soon
        // as the new colour is translucent.
        setAttribute(Qt::WA_OpaquePaintEvent, ground().has_value());
    }
}

void LoginBrandPanel::paintEvent(QPaintEvent* event)
{
    // Each frame of the animation repaints the box under it: a copy of the backdrop.
    painted_ = true;
    QPainter painter(this);
    backdrop_.paint(painter, event->region(), backdropShape());
}

} // namespace merovin
