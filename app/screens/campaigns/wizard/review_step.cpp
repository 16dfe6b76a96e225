#include "app/screens/campaigns/wizard/review_step.h"

#include "app/design/widgets/merovin_section.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/campaigns/campaign_components.h"
#include "app/screens/campaigns/campaign_metrics.h"
#include "app/utils/campaign_summaries.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

Json clausesOf(const CampaignDraft& draft)
{
    Json clauses = Json::array();
    for (const AudienceClause& clause : draft.audienceClauses) {
        clauses.push_back(clause);
    }
    return clauses;
}

} // namespace

DesktopReviewStep::DesktopReviewStep(CampaignDraft draft, CampaignDraftChanged onChanged,
                                     std::optional<qint64> reviewCount, QWidget* parent)
    : CampaignStepView(std::move(draft), std::move(onChanged), parent), reviewCount_(reviewCount),
      layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("campaign-review-step"));
    layout_->setContentsMargins(QMargins());
    rebuild();
}

void DesktopReviewStep::setDraft(const CampaignDraft& draft)
{
    if (draft == draft_) {
        return;
    }
    draft_ = draft;
    rebuild();
}

void DesktopReviewStep::setReviewCount(std::optional<qint64> count)
{
    if (count == reviewCount_) {
        return;
    }
    reviewCount_ = count;
    rebuild();
}

void DesktopReviewStep::rebuild()
{
    const auto t = lookupAppLocalizations(AppL10n::locale());
    const CampaignMetrics& m = kCampaignMetrics;
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(QMargins());
    column->setSpacing(m.stepGap);
    column->addWidget(campaignStepHeader(t->campaignReviewTitle(), t->campaignReviewSubtitle()));

    QList<QWidget*> rows;
    QWidget* when = campaignDetailRow({MerovinIcon::outlined(QStringLiteral("schedule_send")), t->reviewTriggerLabel(),
                                       triggerSummaryFromMap(draft_.buildTrigger(), *t)});
    when->setObjectName(QStringLiteral("campaign-review-when"));
    rows.append(when);
    if (draft_.triggerKind != CampaignTriggerKind::event) {
        const Json clauses = clausesOf(draft_);
        CampaignDetailRowData audience{MerovinIcon::outlined(QStringLiteral("group")), t->campaignDetailAudience(),
                                       audienceSummaryFromClauses(clauses, *t, reviewCount_)};
        if (clauses.size() >= 2) {
            audience.secondary = audienceClauseLabels(clauses, *t).join(QLatin1Char('\n'));
        }
        QWidget* audienceRow = campaignDetailRow(audience);
        audienceRow->setObjectName(QStringLiteral("campaign-review-audience"));
        rows.append(audienceRow);
    }
    CampaignDetailRowData message{MerovinIcon::outlined(QStringLiteral("chat_bubble_outline")), t->reviewMessageLabel(),
                                  draft_.title};
    message.secondary = draft_.body;
    message.link = draft_.deepLink.value_or(QString()).trimmed();
    message.linkMono = true;
    QWidget* messageRow = campaignDetailRow(message);
    messageRow->setObjectName(QStringLiteral("campaign-review-message"));
    rows.append(messageRow);
    MerovinSectionData section;
    section.title = t->campaignColumnName();
    section.rows = rows;
    section.dividers = true;
    column->addWidget(new MerovinSection(section));

    column->addWidget(campaignSectionLabel(t->reviewChooseStatus()));
    auto* cards = new QHBoxLayout();
    cards->setSpacing(m.pairGap);
    QWidget* activate = campaignChoiceCard(MerovinIcon::rounded(QStringLiteral("bolt")), t->reviewActivateNow(),
                                           t->reviewActivateNowHint(), draft_.status == QLatin1String("active"),
                                           [this] { change(draft_.copyWith({.status = QStringLiteral("active")})); });
    activate->setObjectName(QStringLiteral("campaign-review-activate"));
    QWidget* save = campaignChoiceCard(MerovinIcon::outlined(QStringLiteral("save")), t->reviewSaveAsDraft(),
                                       t->reviewSaveAsDraftHint(), draft_.status == QLatin1String("draft"),
                                       [this] { change(draft_.copyWith({.status = QStringLiteral("draft")})); });
    save->setObjectName(QStringLiteral("campaign-review-draft"));
    cards->addWidget(activate, 1);
    cards->addWidget(save, 1);
    column->addLayout(cards);
    column->addStretch();

    if (content_ != nullptr) {
        layout_->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = content;
    layout_->addWidget(content_);
}

} // namespace merovin
