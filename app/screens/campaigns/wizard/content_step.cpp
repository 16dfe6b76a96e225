/*
 * Edits the message part of a campaign draft: a live preview, a title, a body and a deep link,
 * with running counts for title and body. The draft is the source of everything drawn here, while
 * three controllers, filled from it in the constructor, hold the text in the fields. An edit goes
 * from a field's onChanged to change() with a new copy of the draft. On a refresh the preview and
 * the counts follow the draft, and the field rows carry a constant value, so they are kept and
 * typing is not interrupted.
 */
#include "app/screens/campaigns/wizard/content_step.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_text_limits.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/texts/content_texts.h"
#include "app/l10n/texts/review_texts.h"
#include "app/models/campaign_wizard_rules.h"
#include "app/screens/campaigns/campaign_components.h"
#include "app/screens/campaigns/campaign_metrics.h"

namespace merovin {

namespace {

MerovinText* counter(const QString& text)
{
    auto* shown = new MerovinText(text, merovinFont(kCampaignCaptionFont), QColor::fromRgba(palette::kSecondary));
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return shown;
}

// The text of a count against its limit, such as "12 / 50".
QString counted(int count, int limit)
{
    return QString::number(count) + QStringLiteral(" / ") + QString::number(limit);
}

} // namespace

// An edit is taken or refused as a whole and never cut to fit. Exactly 500 units pass; pasting 30
// units after 480 would make 510, so the 480 stay as they were.
QString campaignBodyLimit(const QString& oldText, const QString& newText)
{
    return newText.size() > kCampaignBodyMaxLength ? oldText : newText;
}

// The base class takes the draft over first, so the controllers must read draft_: the parameter
// has been moved from by then. The refresh comes last because the field rows are built on the
// controllers.
DesktopContentStep::DesktopContentStep(CampaignDraft draft, CampaignDraftChanged onChanged, QWidget* parent)
    : CampaignStepView(std::move(draft), std::move(onChanged), parent),
      title_(new MerovinTextController(draft_.title, this)), body_(new MerovinTextController(draft_.body, this)),
      deepLink_(new MerovinTextController(draft_.deepLink.value_or(QString()), this))
{
    setObjectName(QStringLiteral("campaign-content-step"));
    refreshNow();
}

// Only the draft is replaced. The controllers are not written here, so the preview and the counts
// follow the new draft while the fields keep their own text.
void DesktopContentStep::setDraft(const CampaignDraft& draft)
{
    draft_ = draft;
    refreshNow();
}

void DesktopContentStep::refresh()
{
    const ScreenTexts t(nullptr);
    const CampaignMetrics& m = kCampaignMetrics;
    // A counter's text changes in place.
    const auto counterRow = [this](const QString& key, const QString& name, const QString& text) {
        return row(
            key, text,
            [&] {
                MerovinText* shown = counter(text);
                shown->setObjectName(name);
                return shown;
            },
            [&](QWidget* shown, const QString&) {
                // The cast holds because the builder above is the one place that makes this row's
                // widget, and it makes a MerovinText.
                static_cast<MerovinText*>(shown)->setText(text);
                return true;
            });
    };
    // Text of spaces alone counts as blank, so the preview shows the placeholder for it. Otherwise
    // the preview gets the text untrimmed, as it stands in the draft.
    const bool titleBlank = draft_.title.trimmed().isEmpty();
    const bool bodyBlank = draft_.body.trimmed().isEmpty();
    const QString previewTitle = titleBlank ? texts::contentTitlePlaceholder(*t) : draft_.title;
    const QString previewBody = bodyBlank ? texts::contentBodyPlaceholder(*t) : draft_.body;
    const QList<QWidget*> rows{
        row(QStringLiteral("header"), QStringList{texts::campaignContentTitle(*t), texts::campaignContentSubtitle(*t)},
            [&] { return campaignStepHeader(texts::campaignContentTitle(*t), texts::campaignContentSubtitle(*t)); }),
        row(QStringLiteral("preview"), QStringList{previewTitle, previewBody, QString::number(titleBlank && bodyBlank)},
            [&] {
                auto* preview = new CampaignNotificationPreview(previewTitle, previewBody, titleBlank && bodyBlank);
                preview->setObjectName(QStringLiteral("campaign-content-preview"));
                return preview;
            }),
        row(QStringLiteral("title"), true,
            [&] {
                // The builder runs with references to this function's locals, but onChanged lives
                // on in the field after refresh has returned. It therefore captures only `this`
                // and reads draft_ at the time of the edit, not a copy from when the field was
                // built.
                MerovinTextFieldOptions title;
                title.controller = title_;
                title.label = texts::contentTitleLabel(*t);
                title.placeholder = texts::contentTitleHint(*t);
                // The title's limit is in graphemes and its count row uses merovinGraphemeCount to
                // match. An emoji made of several code units counts as one here, but with all its
                // units in the body.
                title.maxLength = kCampaignTitleMaxGraphemes;
                title.autofocus = true;
                title.onChanged = [this](const QString& text) { change(draft_.copyWith({.title = text})); };
                auto* titleField = new MerovinTextField(title);
                titleField->setObjectName(QStringLiteral("campaign-content-title"));
                return titleField;
            }),
        counterRow(QStringLiteral("title-count"), QStringLiteral("campaign-content-title-count"),
                   counted(merovinGraphemeCount(draft_.title), kCampaignTitleMaxGraphemes)),
        row(QStringLiteral("body"), true,
            [&] {
                MerovinTextFieldOptions body;
                body.controller = body_;
                body.label = texts::reviewMessageLabel(*t);
                body.placeholder = texts::contentBodyHint(*t);
                body.keyboardType = MerovinKeyboardType::multiline;
                body.minLines = 3;
                body.maxLines = 6;
                // The body's limit is in UTF-16 units, so it is set through a formatter instead of
                // maxLength. Its count row uses size(), the same measure as campaignBodyLimit, so
                // the count shown and the point of refusal agree.
                body.inputFormatters = {campaignBodyLimit};
                body.onChanged = [this](const QString& text) { change(draft_.copyWith({.body = text})); };
                auto* bodyField = new MerovinTextField(body);
                bodyField->setObjectName(QStringLiteral("campaign-content-body"));
                return bodyField;
            }),
        counterRow(QStringLiteral("body-count"), QStringLiteral("campaign-content-body-count"),
                   counted(static_cast<int>(draft_.body.size()), kCampaignBodyMaxLength)),
        row(QStringLiteral("link"), true, [&] {
            MerovinTextFieldOptions link;
            link.controller = deepLink_;
            link.label = texts::contentDeepLinkLabel(*t);
            link.placeholder = texts::contentDeepLinkHint(*t);
            link.keyboardType = MerovinKeyboardType::url;
            // The link is stored trimmed while the field keeps what was typed. Clearing the field
            // stores an empty string, not an absent link.
            link.onChanged = [this](const QString& text) { change(draft_.copyWith({.deepLink = text.trimmed()})); };
            auto* linkField = new MerovinTextField(link);
            linkField->setObjectName(QStringLiteral("campaign-content-deep-link"));
            return linkField;
        })};
    showColumn(rows, m.fieldGap);
}

} // namespace merovin
