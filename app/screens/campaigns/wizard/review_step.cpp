/*
 * Shows the finished draft in words and lets the user choose between "active" and "draft" as its
 * status. Draft and audience count arrive separately through two setters, and each redraws only
 * when its value has changed. A refresh turns both into detail rows, then gathers their texts into
 * one list that decides whether the summary is built again. Choosing a card only writes the status
 * to the draft through change(); nothing is sent from here.
 */
#include "app/screens/campaigns/wizard/review_step.h"

#include "app/design/widgets/merovin_section.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/texts/review_texts.h"
#include "app/screens/campaigns/campaign_components.h"
#include "app/screens/campaigns/campaign_metrics.h"
#include "app/utils/campaign_summaries.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Gives the clauses as the JSON array the summary functions take. Starting from an explicit array
// keeps an empty clause list an empty array.
Json clausesOf(const CampaignDraft& draft)
{
    Json clauses = Json::array();
    for (const AudienceClause& clause : draft.audienceClauses) {
        clauses.push_back(clause);
    }
    return clauses;
}

} // namespace

// The count has to be set before the refresh in the body, since the audience row is worded with
// it.
DesktopReviewStep::DesktopReviewStep(CampaignDraft draft, CampaignDraftChanged onChanged,
                                     std::optional<qint64> reviewCount, QWidget* parent)
    : CampaignStepView(std::move(draft), std::move(onChanged), parent), reviewCount_(reviewCount)
{
    setObjectName(QStringLiteral("campaign-review-step"));
    refreshNow();
}

void DesktopReviewStep::setDraft(const CampaignDraft& draft)
{
    if (draft == draft_) {
        return;
    }
    draft_ = draft;
    refreshNow();
}

// None and zero are different values here: going from none to 0 redraws, while a second none
// changes nothing.
void DesktopReviewStep::setReviewCount(std::optional<qint64> count)
{
    if (count == reviewCount_) {
        return;
    }
    reviewCount_ = count;
    refreshNow();
}

void DesktopReviewStep::refresh()
{
    const ScreenTexts t(nullptr);
    const CampaignMetrics& m = kCampaignMetrics;
    QList<QWidget*> rows{
        row(QStringLiteral("header"), QStringList{texts::campaignReviewTitle(*t), texts::campaignReviewSubtitle(*t)},
            [&] { return campaignStepHeader(texts::campaignReviewTitle(*t), texts::campaignReviewSubtitle(*t)); })};

    const CampaignDetailRowData when{MerovinIcon::outlined(QStringLiteral("schedule_send")),
                                     texts::reviewTriggerLabel(*t), triggerSummaryFromMap(draft_.buildTrigger(), *t)};
    // Stays empty for an event trigger, which gets no audience row. Both the summary list and the
    // row builder below test it, so the two agree on whether the row exists.
    std::optional<CampaignDetailRowData> audience;
    if (draft_.triggerKind != CampaignTriggerKind::event) {
        const Json clauses = clausesOf(draft_);
        audience =
            CampaignDetailRowData{MerovinIcon::outlined(QStringLiteral("group")), texts::campaignDetailAudience(*t),
                                  audienceSummaryFromClauses(clauses, *t, reviewCount_)};
        // A single clause is already told by the summary line. From two on, each clause's label is
        // also listed on a line of its own beneath it.
        if (clauses.size() >= 2) {
            audience->secondary = audienceClauseLabels(clauses, *t).join(QLatin1Char('\n'));
        }
    }
    CampaignDetailRowData message{MerovinIcon::outlined(QStringLiteral("chat_bubble_outline")),
                                  texts::reviewMessageLabel(*t), draft_.title};
    message.secondary = draft_.body;
    // A missing link and one of spaces alone both end up as an empty string.
    message.link = draft_.deepLink.value_or(QString()).trimmed();
    message.linkMono = true;
    // These strings are compared with those of the last refresh, so every changing text of the
    // section must be in the list. The list has four entries without an audience and six with one.
    // A newly arrived count changes the audience value and so brings the section up to date; a
    // text left out here would go stale on screen.
    QStringList summary{when.value, message.value, message.secondary, message.link};
    if (audience) {
        summary << audience->value << audience->secondary;
    }
    rows.append(row(QStringLiteral("summary"), summary, [&] {
        QList<QWidget*> details;
        QWidget* whenRow = campaignDetailRow(when);
        whenRow->setObjectName(QStringLiteral("campaign-review-when"));
        details.append(whenRow);
        if (audience) {
            QWidget* audienceRow = campaignDetailRow(*audience);
            audienceRow->setObjectName(QStringLiteral("campaign-review-audience"));
            details.append(audienceRow);
        }
        QWidget* messageRow = campaignDetailRow(message);
        messageRow->setObjectName(QStringLiteral("campaign-review-message"));
        details.append(messageRow);
        MerovinSectionData section;
        section.title = texts::campaignColumnName(*t);
        section.rows = details;
        section.dividers = true;
        return new MerovinSection(section);
    }));

    rows.append(row(QStringLiteral("status-label"), texts::reviewChooseStatus(*t),
                    [&] { return campaignSectionLabel(texts::reviewChooseStatus(*t)); }));
    // An unset status becomes an empty string, which matches neither card, so none looks chosen
    // until the user picks one. The status is also the row's value, so a pick builds both cards
    // again with the new selection.
    const QString status = draft_.status.value_or(QString());
    rows.append(row(QStringLiteral("status"), status, [&] {
        auto* pair = new QWidget();
        auto* cards = new QHBoxLayout(pair);
        cards->setContentsMargins(QMargins());
        cards->setSpacing(m.pairGap);
        QWidget* activate =
            campaignChoiceCard(MerovinIcon::rounded(QStringLiteral("bolt")), texts::reviewActivateNow(*t),
                               texts::reviewActivateNowHint(*t), status == QLatin1String("active"),
                               [this] { change(draft_.copyWith({.status = QStringLiteral("active")})); });
        activate->setObjectName(QStringLiteral("campaign-review-activate"));
        QWidget* save = campaignChoiceCard(MerovinIcon::outlined(QStringLiteral("save")), texts::reviewSaveAsDraft(*t),
                                           texts::reviewSaveAsDraftHint(*t), status == QLatin1String("draft"),
                                           [this] { change(draft_.copyWith({.status = QStringLiteral("draft")})); });
        save->setObjectName(QStringLiteral("campaign-review-draft"));
        // Equal stretch gives both cards the same width.
        cards->addWidget(activate, 1);
        cards->addWidget(save, 1);
        return pair;
    }));
    showColumn(rows, m.stepGap);
}

} // namespace merovin
