/*
 * Builds a page that shows one pass link twice, as a QR code and as text, and works out that link.
 * The constructor does all the work: it fills one vertical layout from top to bottom and keeps no
 * pointers, so the view cannot be changed once built. Both close controls only emit `closed`,
 * which leaves hiding or deleting the view to whoever listens. The link given to the constructor
 * is used as it stands, so compactPassLink has to run before it.
 */
#include "app/screens/members/compact/pass_qr_view.h"

#include "app/config/deployment_settings.h"
#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/scan_texts.h"
#include "app/screens/members/compact/compact_member_metrics.h"
#include "app/screens/reader/pass_link.h"
#include "app/screens/settings/mobile_app_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace merovin {

PassQrView::PassQrView(const QString& holder, const QString& link, QWidget* parent) : QWidget(parent)
{
    const ScreenTexts texts(parent);
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    setObjectName(QStringLiteral("pass-qr-view"));
    // A plain child widget paints no background of its own, so without this and the Window colour
    // below, whatever lies under the view would show through.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, palette::color(palette::kPage));
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m.padding, m.padding, m.padding, m.padding);
    layout->setSpacing(m.padding);
    auto* top = new QHBoxLayout();
    auto* name = new MerovinText(holder, merovinFont(kCompactQrHolderFont), palette::color(palette::kWhite));
    name->setAlignment(Qt::AlignCenter);
    top->addWidget(name, 1);
    auto* cross = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("close")), texts::close(*texts),
                                        [this] { emit closed(); });
    cross->setObjectName(QStringLiteral("pass-qr-close-icon"));
    top->addWidget(cross);
    layout->addLayout(top);
    // This stretch and its twin at the end share the spare height, which keeps the block between
    // them centred under the top row.
    layout->addStretch(1);
    auto* caption = new MerovinText(texts::scanToAddToWallet(*texts), merovinFont(MerovinFontRole::leadStrong),
                                    palette::color(palette::kLight));
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    auto* panel = new QWidget();
    panel->setObjectName(QStringLiteral("pass-qr-panel"));
    // The selector names the panel's object name, so the white box does not spread to child
    // widgets. Renaming the object without changing the selector drops the style.
    panel->setStyleSheet(QStringLiteral("#pass-qr-panel { background: white; border-radius: 12px; }"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(m.qrMargin, m.qrMargin, m.qrMargin, m.qrMargin);
    // The white panel and its margin give the code the light border that scanners need to find it
    // against the page colour.
    auto* code = new QrCodeView(link, m.qrSize);
    code->setObjectName(QStringLiteral("pass-qr-code"));
    panelLayout->addWidget(code);
    layout->addWidget(panel, 0, Qt::AlignCenter);
    auto* shownLink = new QLabel(link);
    shownLink->setObjectName(QStringLiteral("pass-qr-link"));
    shownLink->setFont(merovinFont(MerovinFontRole::label, true));
    shownLink->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shownLink->setAlignment(Qt::AlignCenter);
    // Both colours go in with one `arg` call, the first into %1 for the text and the second into
    // %2 for the border.
    shownLink->setStyleSheet(
        QStringLiteral("QLabel { color: %1; border: 1px solid %2; border-radius: 8px; padding: 8px; }")
            .arg(palette::color(palette::kLight).name(), palette::color(palette::kStrongLine).name()));
    layout->addWidget(shownLink);
    auto* close = new MerovinButton(texts::close(*texts), [this] { emit closed(); });
    close->setObjectName(QStringLiteral("pass-qr-close"));
    close->setFixedSize(m.closeWidth, m.closeHeight);
    layout->addWidget(close, 0, Qt::AlignCenter);
    layout->addStretch(1);
}

QString compactPassLink(const std::optional<TemplateRecord>& passTemplate, const QString& passId)
{
    // An empty host in the build settings counts as unset, so defaultPassHost() takes its place; a
    // filled one is handed to passLinkHost as the fallback behind the template.
    const QString pageHost = DeploymentSettings::build().passPageHost;
    const QString fallback = pageHost.isEmpty() ? defaultPassHost() : pageHost;
    return passLinkUrl(passLinkHost(passTemplate, std::nullopt, fallback), passId);
}

} // namespace merovin
