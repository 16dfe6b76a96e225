/*
 * Sets up the sign-in screen's buttons: the primary one, the text link and the provider ones. Each
 * constructor picks a look for the shared base button, works out from the action and its flags
 * whether it can be pressed, and connects the action last. Provider marks are rendered from SVG at
 * double size, and the same drawing descriptions are offered as a list for rendering ahead.
 */
#include "app/screens/login/login_buttons.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icons_ahead.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/screens/login/login_metrics.h"

#include <QIcon>
#include <QPainter>

namespace merovin {

namespace {

LoginButtonLook primaryLook(bool busy)
{
    LoginButtonLook look;
    look.background = palette::color(palette::kWhite);
    look.hoverBackground = palette::color(palette::kLight);
    // A busy button is disabled too, so it would take the faded background; staying solid white
    // keeps it apart from one that has no action.
    look.disabledBackground = busy ? palette::color(palette::kWhite) : palette::withOpacity(palette::kWhite, 0.35);
    look.text = palette::color(palette::kPage);
    look.disabledText = palette::withOpacity(palette::kPage, 0.7);
    look.radius = kLoginMetrics.cornerRadius;
    return look;
}

// Sets no background or border, so those stay at the defaults of LoginButtonLook.
LoginButtonLook linkLook()
{
    LoginButtonLook look;
    look.text = palette::color(palette::kLight);
    look.hoverText = palette::color(palette::kWhite);
    look.disabledText = palette::withOpacity(palette::kLight, palette::kDimmedOpacity);
    look.padding = kLoginMetrics.linkPadding;
    return look;
}

LoginButtonLook providerLook(LoginProviderButton::Provider provider)
{
    LoginButtonLook look;
    look.radius = kLoginMetrics.cornerRadius;
    look.padding = kLoginMetrics.providerPadding;
    if (provider == LoginProviderButton::Provider::google) {
        look.hoverBackground = palette::color(palette::kSurface);
        look.text = palette::color(palette::kWhite);
        look.disabledText = palette::withOpacity(palette::kWhite, 0.4);
        look.border = palette::color(palette::kStrongLine);
        look.borderWidth = 1;
    } else {
        look.background = palette::color(palette::kWhite);
        look.hoverBackground = palette::color(palette::kLight);
        look.disabledBackground = palette::withOpacity(palette::kWhite, 0.5);
        look.text = palette::color(palette::kBlack);
        look.disabledText = palette::withOpacity(palette::kBlack, 0.5);
    }
    return look;
}

// A provider's mark at `size` logical pixels, drawn at twice that.
MerovinSvgDrawing loginMarkDrawing(const QString& resource, int size, qreal opacity)
{
    return {resource, size * 2, opacity};
}

// The ratio of 2 undoes the doubling in loginMarkDrawing(): a size of 20 is drawn 40 pixels wide
// and still takes up 20 logical pixels, but stays sharp on dense screens.
QIcon markIcon(const QString& resource, int size, qreal opacity)
{
    QPixmap pixmap = QPixmap::fromImage(merovinSvgImage(loginMarkDrawing(resource, size, opacity)));
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

// An empty action is not connected, as calling an empty std::function throws. The button is also
// the context object, so the connection ends with it.
void connectAction(QPushButton* button, std::function<void()> action)
{
    if (action) {
        QObject::connect(button, &QPushButton::clicked, button, [action] { action(); });
    }
}

} // namespace

// Goes through loginMarkDrawing() like markIcon(), so size and opacity match the icons of
// pressable buttons. The Google mark at 0.4, used when that button is disabled, is not among them.
std::vector<MerovinSvgDrawing> loginMarkDrawingsAhead()
{
    return {loginMarkDrawing(kLoginGoogleMark, kLoginMetrics.googleMark, 1.0),
            loginMarkDrawing(kLoginAppleMark, kLoginMetrics.appleMark, 1.0)};
}

LoginPrimaryButton::LoginPrimaryButton(const QString& label, bool busy, std::function<void()> action, QWidget* parent)
    : LoginLookButton(busy ? QString() : label, primaryLook(busy), parent), busy_(busy)
{
    setFixedHeight(kLoginMetrics.buttonHeight);
    setFont(merovinFont(MerovinFontRole::leadStrong));
    setCursor(Qt::PointingHandCursor);
    // Has to read `action` before the move at the end of the constructor, which leaves it
    // unspecified.
    setEnabled(action && !busy);
    // Set from the label even while busy, when the visible text is empty, so that screen readers
    // still have a name for the button.
    setAccessibleName(label);
    if (busy) {
        spinner_ = new MerovinSpinner(18, palette::color(palette::kPage), 2, this);
    }
    connectAction(this, std::move(action));
}

// Centres the spinner, which exists only while busy and belongs to no layout. In a button 200
// wide, a spinner 18 wide lands at x = 91.
void LoginPrimaryButton::resizeEvent(QResizeEvent* event)
{
    LoginLookButton::resizeEvent(event);
    if (spinner_) {
        spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
    }
}

LoginTextLink::LoginTextLink(const QString& label, std::function<void()> action, const QFont& font, QWidget* parent)
    : LoginLookButton(label, linkLook(), parent)
{
    // The caller's font is const, so the underline goes on a copy.
    QFont underlined = font;
    underlined.setUnderline(true);
    setFont(underlined);
    setFlat(true);
    setEnabled(static_cast<bool>(action));
    setCursor(action ? Qt::PointingHandCursor : Qt::ArrowCursor);
    connectAction(this, std::move(action));
}

LoginProviderButton::LoginProviderButton(Provider provider, const QString& label, bool enabled,
                                         std::function<void()> action, QWidget* parent)
    : LoginLookButton(label, providerLook(provider), parent)
{
    setFixedHeight(kLoginMetrics.buttonHeight);
    setFont(merovinFont(kSignInButtonFont));
    // A provider that is enabled but has no action counts as disabled, for the cursor and the
    // Google mark as well.
    const bool pressable = enabled && action;
    setEnabled(pressable);
    setCursor(pressable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (provider == Provider::google) {
        setIcon(markIcon(kLoginGoogleMark, kLoginMetrics.googleMark, pressable ? 1.0 : 0.4));
        setIconSize(QSize(kLoginMetrics.googleMark, kLoginMetrics.googleMark));
    } else {
        // Unlike the Google mark, this one keeps full opacity when disabled; the look's background
        // and text fade instead.
        setIcon(markIcon(kLoginAppleMark, kLoginMetrics.appleMark, 1.0));
        setIconSize(QSize(kLoginMetrics.appleMark, kLoginMetrics.appleMark));
    }
    connectAction(this, std::move(action));
}

} // namespace merovin
