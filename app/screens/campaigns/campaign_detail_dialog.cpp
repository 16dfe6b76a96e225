#include "app/screens/campaigns/campaign_detail_dialog.h"

#include "app/providers/campaigns_holder.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/models/campaign_wizard_rules.h"
#include "app/screens/campaigns/campaign_components.h"
#include "app/screens/campaigns/campaign_metrics.h"
#include "app/screens/campaigns/campaign_resources.h"
#include "app/utils/campaign_summaries.h"
#include "app/utils/date_formatter.h"
#include "platform/async/scope_link.h"

#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace merovin {

namespace {

constexpr QRgb kDestructive = 0xFFFF5630;

std::unique_ptr<AppLocalizations> texts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

// The member when it is an object, else an empty one.
Json objectOf(const Json& object, const char* key)
{
    const Json* found = jsonObject(object, key);
    return found != nullptr && found->is_object() ? *found : Json::object();
}

QString textOf(const Json& object, const char* key)
{
    return QString::fromStdString(jsonString(object, key).value_or(""));
}

qint64 statOf(const Json& stats, const char* key)
{
    const std::optional<double> value = jsonNumber(stats, key);
    return value ? static_cast<qint64>(std::trunc(*value)) : 0;
}

// A button inside a wrapper that carries the permission tooltip while the button is disabled.
QWidget* withPermissionTip(QWidget* button, bool allowed, const QString& tip)
{
    if (allowed) {
        return button;
    }
    auto* wrapper = new QWidget();
    auto* row = new QVBoxLayout(wrapper);
    row->setContentsMargins(QMargins());
    row->addWidget(button);
    wrapper->setToolTip(tip);
    return wrapper;
}

QCoro::Task<bool> confirmedAtOnce()
{
    co_return true;
}

} // namespace

std::optional<CampaignPrimaryAction> campaignPrimaryActionOf(const QString& status)
{
    if (status == QLatin1String("archived")) {
        return std::nullopt;
    }
    if (status == QLatin1String("active")) {
        return CampaignPrimaryAction::pause;
    }
    if (status == QLatin1String("paused")) {
        return CampaignPrimaryAction::resume;
    }
    return CampaignPrimaryAction::activate;
}

QString campaignStatusSentBy(CampaignPrimaryAction action)
{
    return action == CampaignPrimaryAction::pause ? QStringLiteral("paused") : QStringLiteral("active");
}

CampaignDetailDialog::CampaignDetailDialog(CampaignsHolder* campaigns, CampaignItem item, bool mayEdit, bool mayDelete,
                                           QWidget* parent)
    : QWidget(parent), campaigns_(campaigns), id_(item.id), data_(item.data), mayEdit_(mayEdit), mayDelete_(mayDelete),
      layout_(new QVBoxLayout(this))
{
    ensureCampaignResources();
    setObjectName(QStringLiteral("campaign-detail"));
    layout_->setContentsMargins(QMargins());
    setFocusPolicy(Qt::StrongFocus);
    setMerovinAutofocus(this);
    // Escape and back run Close, which keeps the changed flag; nothing closes while a request runs.
    addMerovinPopGuard(this, [this] {
        if (!busy_) {
            QTimer::singleShot(0, this, [this] { close(); });
        }
        return false;
    });
    rebuild();
}

void CampaignDetailDialog::rebuild()
{
    const auto t = texts();
    const CampaignMetrics& m = kCampaignMetrics;
    const QString status = campaignStatusOf(data_);
    const Json content = objectOf(data_, "content");
    const Json trigger = objectOf(data_, "trigger");
    const Json audience = objectOf(data_, "audience");
    const Json* clausesFound = jsonArray(audience, "clauses");
    const Json clauses = clausesFound != nullptr && clausesFound->is_array() ? *clausesFound : Json::array();
    const Json stats = objectOf(data_, "stats");
    const QString contentTitle = textOf(content, "title");
    QString title = textOf(data_, "name");
    if (title.isEmpty()) {
        title = contentTitle.isEmpty() ? QStringLiteral("—") : contentTitle;
    }

    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(QMargins());
    column->setSpacing(m.fieldGap);
    const bool noMessage = contentTitle.isEmpty();
    column->addWidget(new CampaignNotificationPreview(noMessage ? t->campaignDetailNoMessage() : contentTitle,
                                                      textOf(content, "body"), noMessage));

    QList<QWidget*> rows;
    auto named = [](QWidget* row, const char* key) {
        row->setObjectName(QString::fromLatin1(key));
        return row;
    };
    rows.append(named(campaignDetailRow({MerovinIcon::outlined(QStringLiteral("schedule_send")),
                                         t->reviewTriggerLabel(), triggerSummaryFromMap(trigger, *t)}),
                      "campaign-detail-when"));
    const QStringList labels = audienceClauseLabels(clauses, *t);
    CampaignDetailRowData audienceRow{MerovinIcon::outlined(QStringLiteral("group")), t->campaignDetailAudience(),
                                      labels.isEmpty() ? t->audienceAllMembers() : labels.first()};
    audienceRow.secondary = labels.mid(1).join(QLatin1Char('\n'));
    if (campaignAudienceVetoesEvent(trigger, clauses)) {
        audienceRow.warning = t->campaignAudienceEventWarning();
    }
    rows.append(named(campaignDetailRow(audienceRow), "campaign-detail-audience"));
    CampaignDetailRowData message{MerovinIcon::outlined(QStringLiteral("chat_bubble_outline")), t->reviewMessageLabel(),
                                  noMessage ? t->campaignDetailNoMessage() : contentTitle};
    message.secondary = textOf(content, "body");
    message.link = textOf(content, "deepLink");
    message.linkMono = true;
    rows.append(named(campaignDetailRow(message), "campaign-detail-message"));
    rows.append(
        named(campaignDetailRow({MerovinIcon::outlined(QStringLiteral("send")), t->campaignDetailDelivery(),
                                 t->campaignDetailDeliveryStats(statOf(stats, "sent"), statOf(stats, "failed"))}),
              "campaign-detail-delivery"));
    const Json* createdValue = nullptr;
    if (const auto found = data_.find("created"); found != data_.end()) {
        createdValue = &*found;
    }
    if (const std::optional<QDateTime> created = campaignCreatedAt(createdValue)) {
        rows.append(named(campaignDetailRow({MerovinIcon::outlined(QStringLiteral("event")), t->campaignDetailCreated(),
                                             DateFormatter::formatDateTime(DateValue(created->toMSecsSinceEpoch()))}),
                          "campaign-detail-created"));
    }
    MerovinSectionData section;
    section.title = t->campaignColumnName();
    section.rows = rows;
    section.dividers = true;
    column->addWidget(new MerovinSection(section));

    QList<QWidget*> actions;
    if (campaignCanArchive(status)) {
        auto* archiveButton = MerovinButton::text(
            t->campaignArchive(), busy_ || !mayDelete_ ? std::function<void()>() : [this] { archive(); },
            MerovinButtonSize::regular, MerovinIcon::outlined(QStringLiteral("archive")));
        archiveButton->setObjectName(QStringLiteral("campaign-archive"));
        actions.append(withPermissionTip(archiveButton, mayDelete_, t->campaignPermissionMissing()));
    }
    auto* closeButton = MerovinButton::secondary(
        t->close(), busy_ ? std::function<void()>() : [this] { close(); });
    closeButton->setObjectName(QStringLiteral("campaign-detail-close"));
    actions.append(closeButton);
    if (const std::optional<CampaignPrimaryAction> action = campaignPrimaryActionOf(status)) {
        const QString label = *action == CampaignPrimaryAction::activate ? t->campaignActivate()
                              : *action == CampaignPrimaryAction::pause  ? t->campaignPause()
                                                                         : t->campaignResume();
        auto* primary = new MerovinButton(label, mayEdit_ ? [this] { runPrimary(); } : std::function<void()>(),
                                          MerovinButton::Variant::primary, MerovinButtonSize::regular,
                                          MerovinIcon::rounded(*action == CampaignPrimaryAction::pause
                                                                   ? QStringLiteral("pause")
                                                                   : QStringLiteral("play_arrow")),
                                          busy_);
        primary->setObjectName(QStringLiteral("campaign-toggle-status"));
        actions.append(withPermissionTip(primary, mayEdit_, t->campaignPermissionMissing()));
    }

    auto* pill = new CampaignStatusPill(status);
    pill->setObjectName(QStringLiteral("campaign-detail-status"));
    MerovinFormSheetData data;
    data.title = title;
    data.trailing = pill;
    data.body = body;
    data.notice = failure_ ? failure_->toNotice(QStringLiteral("campaign-detail-failure")) : nullptr;
    data.actions = actions;
    data.scrollable = true;
    data.maxWidth = m.detailWidth;
    data.busy = busy_;
    auto* sheet = new MerovinFormSheet(data);
    if (sheet_ != nullptr) {
        layout_->removeWidget(sheet_);
        sheet_->deleteLater();
    }
    sheet_ = sheet;
    layout_->addWidget(sheet_);
}

void CampaignDetailDialog::runPrimary()
{
    const std::optional<CampaignPrimaryAction> action = campaignPrimaryActionOf(campaignStatusOf(data_));
    if (busy_ || !mayEdit_ || !action) {
        return;
    }
    scope_.start([this, action = *action] { return changeStatus(action); });
}

QCoro::Task<> CampaignDetailDialog::changeStatus(CampaignPrimaryAction action)
{
    busy_ = true;
    failure_.reset();
    rebuild();
    const QString sent = campaignStatusSentBy(action);
    if (!campaigns_) {
        failure_ = CampaignFailure::from(nullptr, texts()->campaignActionFailed());
        busy_ = false;
        rebuild();
        co_return;
    }
    try {
        QCoro::Task<Json> setting = campaigns_->setStatus(id_, sent);
        Json answer = co_await std::move(setting);
        if (answer.is_object() && answer.contains("status")) {
            data_ = std::move(answer);
        } else {
            data_["status"] = sent.toStdString();
        }
        changed_ = true;
    } catch (...) {
        rethrowIfCancelled();
        failure_ = CampaignFailure::from(std::current_exception(), texts()->campaignActionFailed());
    }
    busy_ = false;
    rebuild();
}

void CampaignDetailDialog::archive()
{
    if (busy_ || !mayDelete_) {
        return;
    }
    scope_.start([this] { return confirmArchive(); });
}

QCoro::Task<> CampaignDetailDialog::confirmArchive()
{
    const auto t = texts();
    MerovinConfirmOptions options;
    options.confirmColor = QColor::fromRgba(kDestructive);
    options.confirmKey = QStringLiteral("campaign-archive-confirm-button");
    const MerovinConfirmAction answer = confirmedAtOnce;
    QCoro::Task<bool> asking =
        showConfirmSheet(this, t->campaignArchive(), MerovinIcon::outlined(QStringLiteral("archive")),
                         t->campaignArchiveConfirmBody(), answer, t->campaignArchiveConfirmTitle(), options);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed) {
        co_return;
    }
    if (!campaigns_) {
        failure_ = CampaignFailure::from(nullptr, t->campaignActionFailed());
        rebuild();
        co_return;
    }
    busy_ = true;
    failure_.reset();
    rebuild();
    try {
        QCoro::Task<> archiving = campaigns_->archive(id_);
        co_await std::move(archiving);
        closeMerovinSheetWith(this, true);
        co_return;
    } catch (...) {
        rethrowIfCancelled();
        failure_ = CampaignFailure::from(std::current_exception(), t->campaignActionFailed());
    }
    busy_ = false;
    rebuild();
}

void CampaignDetailDialog::close()
{
    if (busy_) {
        return;
    }
    closeMerovinSheetWith(this, changed_);
}

QCoro::Task<bool> showCampaignDetail(QWidget* context, CampaignsHolder* campaigns, CampaignItem item, bool mayEdit,
                                     bool mayDelete)
{
    MerovinSheetOptions options;
    options.barrierDismissible = false;
    options.maxWidth = kCampaignMetrics.detailWidth;
    MerovinSheetBuilder build = [campaigns = QPointer<CampaignsHolder>(campaigns), item, mayEdit, mayDelete] {
        return new CampaignDetailDialog(campaigns, item, mayEdit, mayDelete);
    };
    QCoro::Task<std::optional<bool>> answer = showMerovinSheet<bool>(context, build, options);
    const std::optional<bool> changed = co_await std::move(answer);
    co_return changed.value_or(false);
}

} // namespace merovin
