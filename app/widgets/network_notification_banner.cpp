/*
 * Puts a notice above the wrapped child while the network is down or unreliable, and opens a sheet
 * with the connection's details. The provider's changed signal drives rebuild(), which drops the
 * old notice and, if one is still called for, builds a new one from the provider's present values;
 * nothing is updated in place. Retry asks the provider for a connection test, and the banner
 * follows whatever change the provider then signals.
 */
#include "app/widgets/network_notification_banner.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/network_texts.h"
#include "app/providers/network_state_provider.h"
#include "app/providers/network_state_rules.h"
#include "app/utils/date_formatter.h"
#include "app/widgets/network_banner_metrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Reads the provider once, so an open sheet keeps the values from the moment it was built. The
// returned widget has no parent yet; the form it is put into has to take it over.
QWidget* detailsBody(NetworkProvider& provider, const AppLocalizations& texts)
{
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto row = [&](const QString& label, const QString& value) {
        MerovinInfoRowData data;
        data.label = label;
        data.value = value;
        column->addWidget(new MerovinInfoRow(data, body));
    };
    row(texts::networkConnectionStatus(texts),
        provider.isConnected() ? texts::networkConnected(texts) : texts::networkDisconnected(texts));
    row(texts::networkConnectionType(texts), provider.connectionType());
    row(texts::networkReliability(texts),
        provider.isReliable() ? texts::networkStable(texts) : texts::networkUnreliable(texts));
    // The lost and restored times get a row only if the provider has them, so the sheet shows
    // three to five rows.
    if (auto lost = provider.lastDisconnected()) {
        row(texts::networkLastConnectionLost(texts), DateFormatter::formatDateTime(lost->toMSecsSinceEpoch(), true));
    }
    if (auto restored = provider.lastReconnected()) {
        row(texts::networkLastConnectionRestored(texts),
            DateFormatter::formatDateTime(restored->toMSecsSinceEpoch(), true));
    }
    column->addSpacing(16);
    column->addWidget(new MerovinNotice(MerovinNoticeTone::info, texts::networkImportanceInfo(texts),
                                        texts::networkWhyConnectionMatters(texts)));
    return body;
}

} // namespace

NetworkNotificationBanner::NetworkNotificationBanner(NetworkProvider* provider, QWidget* child, QWidget* parent)
    : QWidget(parent), provider_(provider), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("network-notification-banner"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    if (child != nullptr) {
        // Stretch 1 gives the child the height the notice leaves; without a child the banner holds
        // the notice alone.
        layout_->addWidget(child, 1);
    }
    if (provider_) {
        connect(provider_, &NetworkProvider::changed, this, &NetworkNotificationBanner::rebuild);
    }
    rebuild();
}

void NetworkNotificationBanner::rebuild()
{
    // Takes the notice away with its margins and buttons, as they are children of the holder; null
    // on the first run, which delete accepts. The deletion clears the guarded pointer, so the
    // early return below leaves no stale one behind.
    delete notice_.data();
    if (!provider_ || (provider_->isConnected() && provider_->isReliable())) {
        return;
    }
    const ScreenTexts texts(nullptr);
    std::optional<qint64> sinceLost;
    if (auto lost = provider_->lastDisconnected()) {
        // Milliseconds on the provider's clock: now at 100000 and lost at 40000 give 60000. It is
        // worked out once per rebuild, so the message keeps that age until the next one.
        sinceLost = provider_->clock().nowMs() - lost->toMSecsSinceEpoch();
    }
    const QString message = networkBannerMessage(*texts, provider_->connectionType(), sinceLost);
    const bool connected = provider_->isConnected();

    auto* actions = new QWidget();
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kNetworkBannerMetrics.actionGap);
    // A guarded copy for the button's callback: once the provider is gone, pressing Retry does
    // nothing.
    QPointer<NetworkProvider> provider = provider_;
    auto* retry = MerovinButton::secondary(
        texts::networkRetry(*texts),
        [provider] {
            if (provider) {
                provider->testNetworkConnection();
            }
        },
        MerovinButtonSize::regular, MerovinIcon::filled(QStringLiteral("refresh")));
    retry->setObjectName(QStringLiteral("network-retry"));
    row->addWidget(retry);
    auto* details = new MerovinIconButton(MerovinIcon::outlined("info"), texts::networkStatusDetails(*texts),
                                          [this] { showDetails(); });
    details->setObjectName(QStringLiteral("network-details"));
    row->addWidget(details);

    // The tone follows the connection alone: connected but unreliable is a warning, while no
    // connection is an error whatever isReliable() says.
    auto* notice = new MerovinNotice(
        connected ? MerovinNoticeTone::warning : MerovinNoticeTone::error, message,
        connected ? texts::networkUnreliableConnection(*texts) : texts::networkConnectionError(*texts), actions);
    notice->setObjectName(QStringLiteral("network-notice"));
    auto* holder = new QWidget(this);
    auto* margins = new QVBoxLayout(holder);
    margins->setContentsMargins(kNetworkBannerMetrics.noticeMargins);
    margins->addWidget(notice);
    notice_ = holder;
    // Index 0 puts the notice above the child, which the constructor added first.
    layout_->insertWidget(0, holder);
}

void NetworkNotificationBanner::showDetails()
{
    QPointer<NetworkProvider> provider = provider_;
    if (!provider) {
        return;
    }
    QWidget* context = this;
    MerovinSheetOptions options;
    options.maxWidth = 480;
    openMerovinSheet(
        context,
        [provider]() -> QWidget* {
            const ScreenTexts texts(nullptr);
            MerovinFormSheetData data;
            data.title = texts::networkStatusDetails(*texts);
            data.icon = MerovinIcon::outlined("network_check");
            data.scrollable = true;
            data.body = detailsBody(*provider, *texts);
            auto* test = MerovinButton::secondary(texts::networkTestConnection(*texts), [provider] {
                if (provider) {
                    provider->testNetworkConnection();
                }
            });
            // Made with an empty callback because it has to close the form, and the form is built
            // from the data that already holds this button; setOnPressed() fills it in once the
            // form exists.
            auto* close = new MerovinButton(texts::networkClose(*texts), {});
            data.actions = {test, close};
            auto* form = new MerovinFormSheet(data);
            close->setOnPressed([form] { closeMerovinSheet(form); });
            return form;
        },
        options, [](std::any) {});
}

} // namespace merovin
