#include "app/screens/settings/mobile_app_sheet.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/scan_texts.h"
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

MobileAppSheet::MobileAppSheet(const QUrl& link, std::function<void()> onGetApp, QWidget* parent)
    : SheetBase(parent), link_(link), onGetApp_(std::move(onGetApp))
{
    setObjectName(QStringLiteral("mobile-app-sheet"));
    refreshNow();
}

void MobileAppSheet::refresh()
{
    showRows({row(QStringLiteral("frame"), link_, [this] { return buildFrame(); })});
}

QWidget* MobileAppSheet::buildFrame() const
{
    const ScreenTexts t(nullptr);
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kSettingsMetrics.mobileAppPadding);
    column->setSpacing(kSettingsMetrics.mobileAppGap);
    column->addWidget(
        new MerovinText(texts::mobileApp(*t), merovinFont(MerovinFontRole::title), palette::color(palette::kWhite)));
    column->addWidget(new MerovinText(texts::scanQrCode(*t), merovinFont(MerovinFontRole::body),
                                      palette::color(palette::kSecondary)));
    auto* qr = new QrCodeView(link_.toString(), 160);
    qr->setObjectName(QStringLiteral("mobile-app-qr"));
    column->addWidget(qr, 0, Qt::AlignHCenter);
    column->addWidget(new MerovinText(texts::orUseButton(*t), merovinFont(MerovinFontRole::body),
                                      palette::color(palette::kSecondary)));
    auto* button = new MerovinButton(texts::getMobileApp(*t), onGetApp_);
    button->setObjectName(QStringLiteral("mobile-app-get"));
    column->addWidget(button);
    return new MerovinSheetChrome(content);
}

} // namespace merovin
