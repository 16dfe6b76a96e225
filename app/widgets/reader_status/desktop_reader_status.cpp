#include "app/widgets/reader_status/desktop_reader_status.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_side_nav.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/reader_texts.h"
#include "app/providers/card_reader_provider.h"
#include "app/widgets/reader_status/reader_status_metrics.h"

#include <QVBoxLayout>

namespace merovin {

QColor cardReaderDotColor(CardReaderDotTone tone)
{
    switch (tone) {
    case CardReaderDotTone::success:
        return palette::color(palette::kSuccess);
    case CardReaderDotTone::warning:
        return palette::color(palette::kWarning);
    case CardReaderDotTone::muted:
        break;
    }
    return palette::color(palette::kMuted);
}

DesktopReaderSidebarStatus::DesktopReaderSidebarStatus(CardReaderProvider* reader, bool collapsed,
                                                       std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), reader_(reader), collapsed_(collapsed), onTap_(std::move(onTap)), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("desktop-reader-sidebar-status"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (reader_) {
        connect(reader_, &CardReaderProvider::changed, this, &DesktopReaderSidebarStatus::follow);
    }
    follow();
}

void DesktopReaderSidebarStatus::follow()
{
    const bool connected = reader_ && reader_->isConnected();
    const QString name = connected ? reader_->readerDisplayName().trimmed() : QString();
    const std::pair<bool, QString> now{connected, name};
    if (shown_ == now) {
        return;
    }
    shown_ = now;
    rebuild();
}

void DesktopReaderSidebarStatus::rebuild()
{
    delete tile_;
    tile_ = nullptr;
    if (!shown_ || !shown_->first) {
        setVisible(false);
        return;
    }
    const ScreenTexts texts(nullptr);
    auto* tile = new MerovinSideNavStatusTile(
        MerovinIcon::filled(QStringLiteral("nfc")), texts::readerConnected(*texts),
        cardReaderDotColor(CardReaderDotTone::success), shown_->second, onTap_, collapsed_, this);
    tile->setObjectName(QStringLiteral("side-nav-reader"));
    tile_ = tile;
    layout_->addWidget(tile);
    setVisible(true);
}

DesktopReaderConfigNotice::DesktopReaderConfigNotice(std::optional<ReaderConfigIssue> configIssue, QWidget* child,
                                                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desktop-reader-config-notice"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (configIssue == ReaderConfigIssue::keysUnavailableForMember) {
        const ScreenTexts texts(nullptr);
        auto* holder = new QWidget(this);
        auto* padding = new QVBoxLayout(holder);
        padding->setContentsMargins(kReaderStatusMetrics.noticeMargins);
        auto* notice = new MerovinNotice(MerovinNoticeTone::warning, texts::readerKeysUnavailableForMember(*texts),
                                         texts::readerKeysUnavailableTitle(*texts));
        notice->setObjectName(QStringLiteral("reader-keys-unavailable"));
        padding->addWidget(notice);
        notice_ = notice;
        column->addWidget(holder);
    }
    if (child != nullptr) {
        column->addWidget(child, 1);
    }
}

} // namespace merovin
