/*
 * Builds the sign-in banner once from its data and paints the tinted box behind it. The severity
 * picks both the icon and the tint, and the tint is kept for paintEvent(), which derives fill and
 * outline from it. Nothing updates the children later, so a changed banner needs a new view.
 */
#include "app/screens/login/login_banner.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/screens/login/login_buttons.h"
#include "app/screens/login/login_metrics.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Error leaves the switch and shares the final return with any value outside the enum, so an
// unexpected severity looks like an error. iconOf() does the same, which keeps icon and tint in
// step.
QRgb tintOf(LoginSeverity severity)
{
    switch (severity) {
    case LoginSeverity::success:
        return palette::kSuccess;
    case LoginSeverity::info:
        return palette::kFrozen;
    case LoginSeverity::error:
        break;
    }
    return palette::kError;
}

MerovinIcon iconOf(LoginSeverity severity)
{
    switch (severity) {
    case LoginSeverity::success:
        return MerovinIcon::outlined(QStringLiteral("check_circle"));
    case LoginSeverity::info:
        return MerovinIcon::outlined(QStringLiteral("info"));
    case LoginSeverity::error:
        break;
    }
    return MerovinIcon::outlined(QStringLiteral("error"));
}

} // namespace

LoginBannerView::LoginBannerView(const LoginBanner& banner, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), tint_(palette::color(tintOf(banner.severity)))
{
    setObjectName(QStringLiteral("login-banner"));
    setProperty("severity", static_cast<int>(banner.severity));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kLoginMetrics.bannerPadding);
    row->setSpacing(kLoginMetrics.bannerGap);
    row->addWidget(new MerovinIconView(iconOf(banner.severity), 20, tint_), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout();
    column->setSpacing(kLoginMetrics.bannerTextGap);
    auto* message =
        new MerovinText(banner.message, merovinFont(MerovinFontRole::body), palette::color(palette::kWhite), 0);
    message->setObjectName(QStringLiteral("login-banner-message"));
    column->addWidget(message);
    // A label without an action, or an action without a label, gives no link.
    if (banner.actionLabel && banner.action) {
        auto* link = new LoginTextLink(*banner.actionLabel, banner.action, merovinFont(kSignInSmallFont));
        link->setObjectName(QStringLiteral("login-banner-action"));
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    // The stretch of 1 gives the text the spare width and pushes the close button to the far edge.
    row->addLayout(column, 1);
    if (onClose) {
        auto* close = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("close")), QString(), onClose);
        close->setObjectName(QStringLiteral("login-banner-close"));
        row->addWidget(close, 0, Qt::AlignTop);
    }
}

void LoginBannerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = tint_;
    fill.setAlphaF(0.12f);
    QColor line = tint_;
    line.setAlphaF(0.4f);
    painter.setPen(QPen(line, 1));
    painter.setBrush(fill);
    // The half pixel inset keeps the 1 px outline inside the widget: at 200 by 60 the path runs
    // from 0.5 to 199.5 across, and the pen, centred on it, covers 0 to 200.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace merovin
