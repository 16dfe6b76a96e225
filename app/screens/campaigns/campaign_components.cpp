/*
 * Builds the small visual parts of the campaign screens: status badges, icon tiles, choice cards,
 * a notification preview and text rows. Status strings are turned into a label and a colour by two
 * parallel functions, which the badge combines. The tile is reused by the choice card and the
 * preview. Everything is fixed when built, so a changed status, selection or text needs a new
 * widget. The functions that return a widget create it without a parent, so the caller has to
 * place it in a layout or own it.
 */
#include "app/screens/campaigns/campaign_components.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/upper_case_label.h"
#include "app/screens/campaigns/campaign_metrics.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr QRgb kActive = palette::kAccent;
constexpr QRgb kPaused = palette::kLight;
constexpr QRgb kArchived = palette::kMuted;
constexpr QRgb kOther = palette::kSecondary;
// The badge uses its status colour at three strengths: 15 % for the fill, 40 % for the border and
// full for the text. In 8-bit alpha that is about 38 and 102 of 255.
constexpr qreal kFillAlpha = 0.15;
constexpr qreal kBorderAlpha = 0.40;

// Takes the colour by value, so the caller's own stays as it was; alpha runs from 0 to 1.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

// The match is exact and case-sensitive: "paused" gives the paused label, while "Paused" or an
// empty status falls through to draft. A new status needs a branch here and in
// campaignStatusColor, or label and colour disagree.
QString campaignStatusLabel(const AppLocalizations& texts, const QString& status)
{
    if (status == QLatin1String("active")) {
        return texts::campaignStatusActive(texts);
    }
    if (status == QLatin1String("paused")) {
        return texts::campaignStatusPaused(texts);
    }
    if (status == QLatin1String("archived")) {
        return texts::campaignStatusArchived(texts);
    }
    return texts::campaignStatusDraft(texts);
}

QColor campaignStatusColor(const QString& status)
{
    if (status == QLatin1String("active")) {
        // fromRgba takes the alpha from the constant as well, so a palette value must carry its
        // alpha byte; with 00 there the colour would be invisible.
        return QColor::fromRgba(kActive);
    }
    if (status == QLatin1String("paused")) {
        return QColor::fromRgba(kPaused);
    }
    if (status == QLatin1String("archived")) {
        return QColor::fromRgba(kArchived);
    }
    return QColor::fromRgba(kOther);
}

// The box behind the text is set up by the base class, before label_ exists, so the colour comes
// from the status itself and not from the label.
CampaignStatusPill::CampaignStatusPill(const QString& status, QWidget* parent)
    : MerovinBox(withAlpha(campaignStatusColor(status), kFillAlpha),
                 withAlpha(campaignStatusColor(status), kBorderAlpha), 1, kCampaignMetrics.pillRadius, parent)
{
    const ScreenTexts texts(nullptr);
    label_ = campaignStatusLabel(*texts, status);
    auto* row = new QHBoxLayout(this);
    const CampaignMetrics& m = kCampaignMetrics;
    row->setContentsMargins(QMargins(m.pillPaddingX, m.pillPaddingY, m.pillPaddingX, m.pillPaddingY));
    row->addWidget(new MerovinText(label_, merovinFont(kCampaignPillFont), campaignStatusColor(status)));
    // Maximum keeps the badge from growing past its text when a layout has width to spare.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// The one flag decides both the icon's colour here and the background in paintEvent, so the two
// can't drift apart.
CampaignIconTile::CampaignIconTile(const MerovinIcon& icon, bool active, QWidget* parent)
    : QWidget(parent), active_(active)
{
    const CampaignMetrics& m = kCampaignMetrics;
    setFixedSize(QSize(m.tileSize, m.tileSize));
    auto* center = new QVBoxLayout(this);
    center->setContentsMargins(QMargins());
    center->addWidget(
        new MerovinIconView(icon, m.tileIcon,
                            active ? QColor::fromRgba(palette::kWhite) : QColor::fromRgba(palette::kSecondary)),
        0, Qt::AlignCenter);
}

// Paints only the background; the icon is a child widget and appears on top of it.
void CampaignIconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect(), kCampaignMetrics.tileRadius, kCampaignMetrics.tileRadius);
    if (active_) {
        // Runs corner to corner, from the accent at the top left to the warm red at the bottom
        // right.
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor::fromRgba(palette::kAccent));
        gradient.setColorAt(1, QColor::fromRgba(palette::kWarmRed));
        painter.fillPath(shape, gradient);
    } else {
        painter.fillPath(shape, QColor::fromRgba(palette::kLine));
    }
}

// `selected` goes to the tile and to the card alike, so the gradient and the card's own mark
// agree. Choosing another option does not update the tile: the caller builds the cards again.
QWidget* campaignChoiceCard(const MerovinIcon& icon, const QString& title, const QString& description, bool selected,
                            std::function<void()> onTap)
{
    MerovinSelectCardData data;
    data.leading = new CampaignIconTile(icon, selected);
    data.title = title;
    // An empty description leaves the subtitle unset instead of passing an empty text.
    if (!description.isEmpty()) {
        data.subtitle = description;
    }
    data.selected = selected;
    data.onTap = std::move(onTap);
    data.radio = true;
    data.subtitleMaxLines = 2;
    return new MerovinSelectCard(data);
}

// The title line is added even when empty, but an empty body adds no line at all. The placeholder
// flag changes colours only; the caller supplies the sample texts.
CampaignNotificationPreview::CampaignNotificationPreview(const QString& title, const QString& body, bool placeholder,
                                                         QWidget* parent)
    : QWidget(parent)
{
    const CampaignMetrics& m = kCampaignMetrics;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(QMargins(m.previewPadding, m.previewPadding, m.previewPadding, m.previewPadding));
    row->setSpacing(m.previewGap);
    // Aligned to the top so the tile stays beside the title when the body runs over several lines.
    row->addWidget(new CampaignIconTile(MerovinIcon::rounded(QStringLiteral("notifications")), true), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout();
    column->setSpacing(m.textGap);
    const QColor dimmed = QColor::fromRgba(palette::kSecondary);
    auto* titleText = new MerovinText(title, merovinFont(MerovinFontRole::bodyBold),
                                      placeholder ? dimmed : QColor::fromRgba(palette::kWhite));
    titleText->setObjectName(QStringLiteral("campaign-preview-title"));
    column->addWidget(titleText);
    if (!body.isEmpty()) {
        auto* bodyText = new MerovinText(body, merovinFont(MerovinFontRole::label),
                                         placeholder ? dimmed : QColor::fromRgba(palette::kLight), 3);
        bodyText->setObjectName(QStringLiteral("campaign-preview-body"));
        column->addWidget(bodyText);
    }
    // The stretch gives the texts all the width the tile leaves.
    row->addLayout(column, 1);
    // A dynamic property, since the class declares none by this name; it can be read back with
    // property("placeholder").
    setProperty("placeholder", placeholder);
}

void CampaignNotificationPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCampaignMetrics.previewRadius, kCampaignMetrics.previewRadius);
    painter.fillPath(shape, QColor::fromRgba(palette::kSurface));
    painter.setPen(QColor::fromRgba(palette::kLine));
    // The painter has no brush set, so this adds just the outline over the fill.
    painter.drawPath(shape);
}

// Maps the campaign fields onto the general info row: `secondary` becomes its subtitle, `link` its
// caption and `linkMono` the caption's font choice. Fields left empty are passed on as empty
// strings.
QWidget* campaignDetailRow(const CampaignDetailRowData& data)
{
    MerovinInfoRowData row;
    row.icon = data.icon;
    row.label = data.label;
    row.value = data.value;
    row.subtitle = data.secondary;
    row.caption = data.link;
    row.monoCaption = data.linkMono;
    row.warning = data.warning;
    // Set for every row, whatever the data holds, so that values and links can be copied.
    row.selectable = true;
    return new MerovinInfoRow(row);
}

QWidget* campaignStepHeader(const QString& title, const QString& subtitle)
{
    const CampaignMetrics& m = kCampaignMetrics;
    auto* header = new QWidget();
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(QMargins());
    column->setSpacing(m.textGap);
    column->addWidget(
        new MerovinText(title, merovinFont(MerovinFontRole::heading), QColor::fromRgba(palette::kWhite), 0));
    if (!subtitle.isEmpty()) {
        column->addWidget(
            new MerovinText(subtitle, merovinFont(MerovinFontRole::label), QColor::fromRgba(palette::kSecondary), 0));
    }
    return header;
}

QWidget* campaignSectionLabel(const QString& text)
{
    // Upper-casing depends on the language, as with the Turkish dotted i, so the app's locale goes
    // along with the text.
    const QString shown = upperCaseLabel(text, AppL10n::locale().name());
    return new MerovinText(shown, merovinFont(kCampaignStrongCaptionFont), QColor::fromRgba(palette::kSecondary));
}

QWidget* campaignWarningLine(const QString& text)
{
    const CampaignMetrics& m = kCampaignMetrics;
    auto* line = new QWidget();
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(QMargins());
    row->setSpacing(m.chipGap);
    const QColor amber = QColor::fromRgba(palette::kWarning);
    // Pinned to the top, so the icon stays level with the first line when a long warning wraps.
    row->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("warning_amber")), m.warningIcon, amber), 0,
                   Qt::AlignTop);
    row->addWidget(new MerovinText(text, merovinFont(MerovinFontRole::caption), amber, 0), 1);
    return line;
}

QWidget* campaignHint(const QString& text)
{
    return new MerovinText(text, merovinFont(MerovinFontRole::caption), QColor::fromRgba(palette::kSecondary), 0);
}

} // namespace merovin
