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

QString rgba(QRgb argb)
{
    const QColor c = palette::color(argb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

QString rgba(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// A provider's mark at `size` logical pixels, drawn at twice that.
MerovinSvgDrawing loginMarkDrawing(const QString& resource, int size, qreal opacity)
{
    return {resource, size * 2, opacity};
}

QIcon markIcon(const QString& resource, int size, qreal opacity)
{
    QPixmap pixmap = QPixmap::fromImage(merovinSvgImage(loginMarkDrawing(resource, size, opacity)));
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

void connectAction(QPushButton* button, std::function<void()> action)
{
    if (action) {
        QObject::connect(button, &QPushButton::clicked, button, [action] { action(); });
    }
}

} // namespace

std::vector<MerovinSvgDrawing> loginMarkDrawingsAhead()
{
    return {loginMarkDrawing(kLoginGoogleMark, kLoginMetrics.googleMark, 1.0),
            loginMarkDrawing(kLoginAppleMark, kLoginMetrics.appleMark, 1.0)};
}

LoginPrimaryButton::LoginPrimaryButton(const QString& label, bool busy, std::function<void()> action, QWidget* parent)
    : QPushButton(busy ? QString() : label, parent), busy_(busy)
{
    setFixedHeight(kLoginMetrics.buttonHeight);
    setFont(merovinFont(MerovinFontRole::leadStrong));
    setCursor(Qt::PointingHandCursor);
    setEnabled(action && !busy);
    setAccessibleName(label);
    setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:10px;}"
                                 "QPushButton:hover{background:%3;}"
                                 "QPushButton:disabled{background:%4;color:%5;}")
                      .arg(rgba(palette::kWhite), rgba(palette::kPage), rgba(palette::kLight),
                           rgba(busy ? palette::color(palette::kWhite) : palette::withOpacity(palette::kWhite, 0.35)),
                           rgba(palette::withOpacity(palette::kPage, 0.7))));
    if (busy) {
        spinner_ = new MerovinSpinner(18, palette::color(palette::kPage), 2, this);
    }
    connectAction(this, std::move(action));
}

void LoginPrimaryButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    if (spinner_) {
        spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
    }
}

LoginTextLink::LoginTextLink(const QString& label, std::function<void()> action, const QFont& font, QWidget* parent)
    : QPushButton(label, parent)
{
    QFont underlined = font;
    underlined.setUnderline(true);
    setFont(underlined);
    setFlat(true);
    setEnabled(static_cast<bool>(action));
    setCursor(action ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;padding:4px 2px;}"
                                 "QPushButton:hover{color:%2;}QPushButton:disabled{color:%3;}")
                      .arg(rgba(palette::kLight), rgba(palette::kWhite),
                           rgba(palette::withOpacity(palette::kLight, palette::kDimmedOpacity))));
    connectAction(this, std::move(action));
}

LoginProviderButton::LoginProviderButton(Provider provider, const QString& label, bool enabled,
                                         std::function<void()> action, QWidget* parent)
    : QPushButton(label, parent)
{
    setFixedHeight(kLoginMetrics.buttonHeight);
    setFont(merovinFont(kSignInButtonFont));
    const bool pressable = enabled && action;
    setEnabled(pressable);
    setCursor(pressable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (provider == Provider::google) {
        setIcon(markIcon(kLoginGoogleMark, kLoginMetrics.googleMark, pressable ? 1.0 : 0.4));
        setIconSize(QSize(kLoginMetrics.googleMark, kLoginMetrics.googleMark));
        setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:%1;border:1px solid %2;"
                                     "border-radius:10px;padding:0 16px;}"
                                     "QPushButton:hover{background:%3;}QPushButton:disabled{color:%4;}")
                          .arg(rgba(palette::kWhite), rgba(palette::kStrongLine), rgba(palette::kSurface),
                               rgba(palette::withOpacity(palette::kWhite, 0.4))));
    } else {
        setIcon(markIcon(kLoginAppleMark, kLoginMetrics.appleMark, 1.0));
        setIconSize(QSize(kLoginMetrics.appleMark, kLoginMetrics.appleMark));
        setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:10px;"
                                     "padding:0 16px;}"
                                     "QPushButton:hover{background:%3;}"
                                     "QPushButton:disabled{background:%4;color:%5;}")
                          .arg(rgba(palette::kWhite), rgba(palette::kBlack), rgba(palette::kLight),
                               rgba(palette::withOpacity(palette::kWhite, 0.5)),
                               rgba(palette::withOpacity(palette::kBlack, 0.5))));
    }
    connectAction(this, std::move(action));
}

} // namespace merovin
