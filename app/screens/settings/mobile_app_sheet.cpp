#include "app/screens/settings/mobile_app_sheet.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/settings/settings_metrics.h"
#include "platform/qr/qr_modules.h"

#include <QPainter>
#include <QVBoxLayout>

namespace merovin {

QrCodeView::QrCodeView(const QString& text, int size, QWidget* parent)
    : QWidget(parent), modules_(encodeQr(text.toUtf8()))
{
    setFixedSize(size, size);
}

void QrCodeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::color(palette::kWhite));
    painter.drawRoundedRect(rect(), 12, 12);
    const qreal quiet = 12;
    paintQrModules(painter, QRectF(rect()).adjusted(quiet, quiet, -quiet, -quiet), modules_,
                   palette::color(palette::kBlack));
}

MobileAppSheet::MobileAppSheet(const QUrl& link, std::function<void()> onGetApp, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mobile-app-sheet"));
    const auto t = lookupAppLocalizations(AppL10n::locale());
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kSettingsMetrics.mobileAppPadding);
    column->setSpacing(kSettingsMetrics.mobileAppGap);
    column->addWidget(new MerovinText(t->mobileApp(), merovinFont(18, 700), palette::color(palette::kWhite)));
    column->addWidget(new MerovinText(t->scanQrCode(), merovinFont(14), palette::color(palette::kSecondary)));
    auto* qr = new QrCodeView(link.toString(), 160);
    qr->setObjectName(QStringLiteral("mobile-app-qr"));
    column->addWidget(qr, 0, Qt::AlignHCenter);
    column->addWidget(new MerovinText(t->orUseButton(), merovinFont(14), palette::color(palette::kSecondary)));
    auto* button = new MerovinButton(t->getMobileApp(), std::move(onGetApp));
    button->setObjectName(QStringLiteral("mobile-app-get"));
    column->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MerovinSheetChrome(content));
}

} // namespace merovin
