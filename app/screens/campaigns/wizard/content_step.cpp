#include "app/screens/campaigns/wizard/content_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_text_limits.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/models/campaign_wizard_rules.h"
#include "app/screens/campaigns/campaign_components.h"
#include "app/screens/campaigns/campaign_metrics.h"

#include <QVBoxLayout>

namespace merovin {

namespace {

MerovinText* counter(const QString& text)
{
    auto* shown =
        new MerovinText(text, merovinFont(kCampaignMetrics.captionFont), QColor::fromRgba(palette::kSecondary));
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return shown;
}

QString counted(int count, int limit)
{
    return QString::number(count) + QStringLiteral(" / ") + QString::number(limit);
}

} // namespace

QString campaignBodyLimit(const QString& oldText, const QString& newText)
{
    return newText.size() > kCampaignBodyMaxLength ? oldText : newText;
}

DesktopContentStep::DesktopContentStep(CampaignDraft draft, CampaignDraftChanged onChanged, QWidget* parent)
    : CampaignStepView(std::move(draft), std::move(onChanged), parent),
      title_(new MerovinTextController(draft_.title, this)), body_(new MerovinTextController(draft_.body, this)),
      deepLink_(new MerovinTextController(draft_.deepLink.value_or(QString()), this))
{
    const auto t = lookupAppLocalizations(AppL10n::locale());
    const CampaignMetrics& m = kCampaignMetrics;
    setObjectName(QStringLiteral("campaign-content-step"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    column->setSpacing(m.fieldGap);
    column->addWidget(campaignStepHeader(t->campaignContentTitle(), t->campaignContentSubtitle()));
    previewSlot_ = new QVBoxLayout();
    column->addLayout(previewSlot_);

    MerovinTextFieldOptions title;
    title.controller = title_;
    title.label = t->contentTitleLabel();
    title.placeholder = t->contentTitleHint();
    title.maxLength = kCampaignTitleMaxGraphemes;
    title.autofocus = true;
    title.onChanged = [this](const QString& text) { change(draft_.copyWith({.title = text})); };
    auto* titleField = new MerovinTextField(title);
    titleField->setObjectName(QStringLiteral("campaign-content-title"));
    column->addWidget(titleField);
    titleCounter_ = counter(counted(merovinGraphemeCount(draft_.title), kCampaignTitleMaxGraphemes));
    titleCounter_->setObjectName(QStringLiteral("campaign-content-title-count"));
    column->addWidget(titleCounter_);

    MerovinTextFieldOptions body;
    body.controller = body_;
    body.label = t->reviewMessageLabel();
    body.placeholder = t->contentBodyHint();
    body.keyboardType = MerovinKeyboardType::multiline;
    body.minLines = 3;
    body.maxLines = 6;
    body.inputFormatters = {campaignBodyLimit};
    body.onChanged = [this](const QString& text) { change(draft_.copyWith({.body = text})); };
    auto* bodyField = new MerovinTextField(body);
    bodyField->setObjectName(QStringLiteral("campaign-content-body"));
    column->addWidget(bodyField);
    bodyCounter_ = counter(counted(static_cast<int>(draft_.body.size()), kCampaignBodyMaxLength));
    bodyCounter_->setObjectName(QStringLiteral("campaign-content-body-count"));
    column->addWidget(bodyCounter_);

    MerovinTextFieldOptions link;
    link.controller = deepLink_;
    link.label = t->contentDeepLinkLabel();
    link.placeholder = t->contentDeepLinkHint();
    link.keyboardType = MerovinKeyboardType::url;
    link.onChanged = [this](const QString& text) { change(draft_.copyWith({.deepLink = text.trimmed()})); };
    auto* linkField = new MerovinTextField(link);
    linkField->setObjectName(QStringLiteral("campaign-content-deep-link"));
    column->addWidget(linkField);
    column->addStretch();
    showPreview();
}

void DesktopContentStep::setDraft(const CampaignDraft& draft)
{
    draft_ = draft;
    titleCounter_->setText(counted(merovinGraphemeCount(draft_.title), kCampaignTitleMaxGraphemes));
    bodyCounter_->setText(counted(static_cast<int>(draft_.body.size()), kCampaignBodyMaxLength));
    showPreview();
}

void DesktopContentStep::showPreview()
{
    const auto t = lookupAppLocalizations(AppL10n::locale());
    const bool titleBlank = draft_.title.trimmed().isEmpty();
    const bool bodyBlank = draft_.body.trimmed().isEmpty();
    auto* preview =
        new CampaignNotificationPreview(titleBlank ? t->contentTitlePlaceholder() : draft_.title,
                                        bodyBlank ? t->contentBodyPlaceholder() : draft_.body, titleBlank && bodyBlank);
    preview->setObjectName(QStringLiteral("campaign-content-preview"));
    if (preview_ != nullptr) {
        previewSlot_->removeWidget(preview_);
        delete preview_;
    }
    preview_ = preview;
    previewSlot_->addWidget(preview_);
}

} // namespace merovin
