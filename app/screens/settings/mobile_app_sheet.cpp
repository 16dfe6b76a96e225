#include "app/screens/settings/mobile_app_sheet.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/settings/settings_metrics.h"

#include <QPainter>
#include <QVBoxLayout>
#include <qrencode.h>

namespace merovin {

QrCodeView::QrCodeView(const QString& text, int size, QWidget* parent) : QWidget(parent)
{
    setFixedSize(size, size);
    const QByteArray utf8 = text.toUtf8();
    if (QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M)) {
        width_ = code->width;
        modules_ = QByteArray(reinterpret_cast<const char*>(code->data), code->width * code->width);
        QRcode_free(code);
    }
}

void QrCodeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::color(palette::kWhite));
    painter.drawRoundedRect(rect(), 12, 12);
    if (width_ == 0) {
        return;
    }
    const qreal quiet = 12;
    const qreal cell = (width() - 2 * quiet) / width_;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(palette::color(palette::kBlack));
    for (int y = 0; y < width_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (modules_[y * width_ + x] & 1) {
                painter.drawRect(QRectF(quiet + x * cell, quiet + y * cell, cell + 0.5, cell + 0.5));
            }
        }
    }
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
