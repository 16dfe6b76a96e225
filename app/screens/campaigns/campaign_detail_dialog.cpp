/*
 * Shows one stored campaign in a sheet and carries out its status change and its archiving.
 * refresh() derives the view from data_, busy_ and failure_ and hands its parts to row() under
 * fixed keys. A button press goes through runPrimary() or archive() into a coroutine in scope_,
 * which sets busy_, redraws, awaits the CampaignsHolder and then shows the new state or a failure.
 * While busy_ is set, neither a new action nor close() gets through. The sheet answers with
 * whether the campaign changed, and showCampaignDetail() turns that answer into a plain bool.
 */
#include "app/screens/campaigns/campaign_detail_dialog.h"
#include "app/design/theme/merovin_palette.h"

#include "app/providers/campaigns_holder.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/audience_texts.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/review_texts.h"
#include "app/models/campaign_wizard_rules.h"
#include "app/screens/campaigns/campaign_components.h"
#include "app/screens/campaigns/campaign_metrics.h"
#include "app/screens/campaigns/campaign_resources.h"
#include "app/utils/campaign_summaries.h"
#include "app/utils/date_formatter.h"
#include "platform/async/scope_link.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace merovin {

namespace {

constexpr QRgb kDestructive = palette::kError;

// The member when it is an object, else an empty one.
Json objectOf(const Json& object, const char* key)
{
    const Json* found = jsonObject(object, key);
    return found != nullptr && found->is_object() ? *found : Json::object();
}

QString textOf(const Json& object, const char* key)
{
    // A value that jsonString() does not yield becomes empty text, so callers test isEmpty() and
    // need no separate check for absence.
    return QString::fromStdString(jsonString(object, key).value_or(""));
}

qint64 statOf(const Json& stats, const char* key)
{
    const std::optional<double> value = jsonNumber(stats, key);
    // The fraction is cut toward zero, so 12.9 counts as 12, and a missing number counts as 0.
    return value ? static_cast<qint64>(std::trunc(*value)) : 0;
}

// A button inside a wrapper that carries the permission tooltip while the button is disabled.
QWidget* withPermissionTip(QWidget* button, bool allowed, const QString& tip)
{
    // An allowed button comes back bare and a refused one inside a wrapper, so code that later
    // looks for the button has to expect both shapes; buttonIn in refresh() does.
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

// The action given to the confirm sheet. It does no work and finishes with true, which leaves the
// archiving itself to confirmArchive() once the sheet has answered.
QCoro::Task<bool> confirmedAtOnce()
{
    co_return true;
}

} // namespace

std::optional<CampaignPrimaryAction> campaignPrimaryActionOf(const QString& status)
{
    // Without an action, refresh() leaves the primary button out and runPrimary() returns early.
    if (status == QLatin1String("archived")) {
        return std::nullopt;
    }
    if (status == QLatin1String("active")) {
        return CampaignPrimaryAction::pause;
    }
    if (status == QLatin1String("paused")) {
        return CampaignPrimaryAction::resume;
    }
    // Every other status, an unknown or empty one included, offers activation.
    return CampaignPrimaryAction::activate;
}

// Activating and resuming both send "active"; the two differ only in the label of the button.
QString campaignStatusSentBy(CampaignPrimaryAction action)
{
    return action == CampaignPrimaryAction::pause ? QStringLiteral("paused") : QStringLiteral("active");
}

CampaignDetailDialog::CampaignDetailDialog(CampaignsHolder* campaigns, CampaignItem item, bool mayEdit, bool mayDelete,
                                           QWidget* parent)
    : SheetBase(parent), campaigns_(campaigns), id_(item.id), data_(item.data), mayEdit_(mayEdit), mayDelete_(mayDelete)
{
    // The icons have to be registered before the first drawing at the end of this constructor uses
    // them.
    ensureCampaignResources();
    setObjectName(QStringLiteral("campaign-detail"));
    setFocusPolicy(Qt::StrongFocus);
    setMerovinAutofocus(this);
    // Escape and back run Close, which keeps the changed flag; nothing closes while a request runs.
    addMerovinPopGuard(this, [this] {
        if (!busy_) {
            // The guard itself answers false each time, and the sheet leaves through close()
            // instead. The zero timer runs close() after the guard has returned, and `this` as its
            // context drops the call if the dialog is destroyed first.
            QTimer::singleShot(0, this, [this] { close(); });
        }
        return false;
    });
    // Comes last, because the members that the view is drawn from have to be set by then.
    refreshNow();
}

// Redraws from the current members. row() takes a key, a value to compare and a builder, and for
// the buttons also a function that adapts the existing widget. Whatever a builder shows has to be
// part of the compared value or be handled by that function, or a kept widget would go on showing
// the old state.
void CampaignDetailDialog::refresh()
{
    const ScreenTexts t(nullptr);
    const CampaignMetrics& m = kCampaignMetrics;
    const QString status = campaignStatusOf(data_);
    const Json content = objectOf(data_, "content");
    const Json trigger = objectOf(data_, "trigger");
    const Json audience = objectOf(data_, "audience");
    const Json* clausesFound = jsonArray(audience, "clauses");
    // Clauses that are not an array count as none, and no labels read as "all members" further
    // down.
    const Json clauses = clausesFound != nullptr && clausesFound->is_array() ? *clausesFound : Json::array();
    const Json stats = objectOf(data_, "stats");
    const QString contentTitle = textOf(content, "title");
    QString title = textOf(data_, "name");
    if (title.isEmpty()) {
        // The title falls back from the name to the message title and then to a dash. An empty
        // name with the message title "Spring sale" gives "Spring sale".
        title = contentTitle.isEmpty() ? QStringLiteral("—") : contentTitle;
    }

    // The title alone decides. A campaign with a body but no title counts as having no message,
    // though its body is still passed to the preview.
    const bool noMessage = contentTitle.isEmpty();
    const QString previewTitle = noMessage ? texts::campaignDetailNoMessage(*t) : contentTitle;
    const QString previewBody = textOf(content, "body");
    QWidget* preview =
        row(QStringLiteral("preview"), QStringList{previewTitle, previewBody, QString::number(noMessage)},
            [&] { return new CampaignNotificationPreview(previewTitle, previewBody, noMessage); });

    // Pairs of object name and row content in display order. They are collected before any widget
    // is made, because both the compared value and the section's builder read them.
    std::vector<std::pair<QString, CampaignDetailRowData>> details;
    details.emplace_back(QStringLiteral("campaign-detail-when"),
                         CampaignDetailRowData{MerovinIcon::outlined(QStringLiteral("schedule_send")),
                                               texts::reviewTriggerLabel(*t), triggerSummaryFromMap(trigger, *t)});
    const QStringList labels = audienceClauseLabels(clauses, *t);
    CampaignDetailRowData audienceRow{MerovinIcon::outlined(QStringLiteral("group")), texts::campaignDetailAudience(*t),
                                      labels.isEmpty() ? texts::audienceAllMembers(*t) : labels.first()};
    // The first label is the row's value and the others follow one per line: labels A, B and C
    // give "A" with "B" and "C" below it. With no or one label this stays empty.
    audienceRow.secondary = labels.mid(1).join(QLatin1Char('\n'));
    if (campaignAudienceVetoesEvent(trigger, clauses)) {
        audienceRow.warning = texts::campaignAudienceEventWarning(*t);
    }
    details.emplace_back(QStringLiteral("campaign-detail-audience"), audienceRow);
    CampaignDetailRowData message{MerovinIcon::outlined(QStringLiteral("chat_bubble_outline")),
                                  texts::reviewMessageLabel(*t),
                                  noMessage ? texts::campaignDetailNoMessage(*t) : contentTitle};
    message.secondary = textOf(content, "body");
    message.link = textOf(content, "deepLink");
    message.linkMono = true;
    details.emplace_back(QStringLiteral("campaign-detail-message"), message);
    details.emplace_back(
        QStringLiteral("campaign-detail-delivery"),
        CampaignDetailRowData{MerovinIcon::outlined(QStringLiteral("send")), texts::campaignDetailDelivery(*t),
                              texts::campaignDetailDeliveryStats(*t, statOf(stats, "sent"), statOf(stats, "failed"))});
    // Points into data_, so data_ must not change while it is in use. It stays null when the field
    // is absent, and the row is left out when no date comes of it.
    const Json* createdValue = nullptr;
    if (const auto found = data_.find("created"); found != data_.end()) {
        createdValue = &*found;
    }
    if (const std::optional<QDateTime> created = campaignCreatedAt(createdValue)) {
        details.emplace_back(
            QStringLiteral("campaign-detail-created"),
            CampaignDetailRowData{MerovinIcon::outlined(QStringLiteral("event")), texts::campaignDetailCreated(*t),
                                  DateFormatter::formatDateTime(DateValue(created->toMSecsSinceEpoch()))});
    }
    // Flattens the rows into one list of strings to compare. A new field in the row data has to be
    // added here too, or a change in that field alone would not rebuild the section.
    QStringList sectionView{texts::campaignColumnName(*t)};
    for (const auto& [name, detail] : details) {
        sectionView << name << detail.icon.name << detail.label << detail.value << detail.secondary << detail.link
                    << QString::number(detail.linkMono) << detail.warning;
    }
    QWidget* section = row(QStringLiteral("section"), sectionView, [&] {
        MerovinSectionData data;
        data.title = texts::campaignColumnName(*t);
        for (const auto& [name, detail] : details) {
            QWidget* line = campaignDetailRow(detail);
            line->setObjectName(name);
            data.rows.append(line);
        }
        data.dividers = true;
        return new MerovinSection(data);
    });
    QWidget* body = box(QStringLiteral("body"), Qt::Vertical, {preview, section}, {}, m.fieldGap);

    QWidget* trailing = box(QStringLiteral("trailing"), Qt::Horizontal, {row(QStringLiteral("status"), status, [&] {
                                auto* pill = new CampaignStatusPill(status);
                                pill->setObjectName(QStringLiteral("campaign-detail-status"));
                                return pill;
                            })});

    // withPermissionTip() may have wrapped the button, so the row's own widget is tried first and
    // its children next. The result is null when neither holds a button of that name.
    const auto buttonIn = [](QWidget* widget, const QString& name) {
        return widget->objectName() == name ? qobject_cast<MerovinButton*>(widget)
                                            : widget->findChild<MerovinButton*>(name);
    };
    QList<QWidget*> actions;
    const bool archivable = campaignCanArchive(status);
    if (archivable) {
        // Gives an empty function while a request runs or the permission is missing. Both the
        // builder and the update below call it, so each gets the handler that fits the present
        // busy_.
        const auto pressed = [this] { return busy_ || !mayDelete_ ? std::function<void()>() : [this] { archive(); }; };
        actions.append(row(
            QStringLiteral("archive"), busy_,
            [&] {
                auto* archiveButton =
                    MerovinButton::text(texts::campaignArchive(*t), pressed(), MerovinButtonSize::regular,
                                        MerovinIcon::outlined(QStringLiteral("archive")));
                archiveButton->setObjectName(QStringLiteral("campaign-archive"));
                return withPermissionTip(archiveButton, mayDelete_, texts::campaignPermissionMissing(*t));
            },
            [&](QWidget* widget, bool) {
                MerovinButton* button = buttonIn(widget, QStringLiteral("campaign-archive"));
                if (button != nullptr) {
                    // Only the handler follows busy_ here; the button stays the same widget and so
                    // can keep the keyboard focus.
                    button->setOnPressed(pressed());
                }
                return button != nullptr;
            }));
    }
    const auto closing = [this] { return busy_ ? std::function<void()>() : [this] { close(); }; };
    actions.append(row(
        QStringLiteral("close"), busy_,
        [&] {
            auto* closeButton = MerovinButton::secondary(texts::close(*t), closing());
            closeButton->setObjectName(QStringLiteral("campaign-detail-close"));
            return closeButton;
        },
        [&](QWidget* widget, bool) {
            // The close button is never put in a wrapper, so the row's widget is the button itself
            // and the cast holds.
            static_cast<MerovinButton*>(widget)->setOnPressed(closing());
            return true;
        }));
    const std::optional<CampaignPrimaryAction> action = campaignPrimaryActionOf(status);
    if (action) {
        const QString label = *action == CampaignPrimaryAction::activate ? texts::campaignActivate(*t)
                              : *action == CampaignPrimaryAction::pause  ? texts::campaignPause(*t)
                                                                         : texts::campaignResume(*t);
        const std::pair<int, bool> primaryView{static_cast<int>(*action), busy_};
        QWidget* primary = row(
            QStringLiteral("primary"), primaryView,
            [&] {
                // This button keeps its handler during a request and gets busy_ instead;
                // runPrimary() turns away a press that still arrives.
                auto* button = new MerovinButton(label, mayEdit_ ? [this] { runPrimary(); } : std::function<void()>(),
                                                 MerovinButton::Variant::primary, MerovinButtonSize::regular,
                                                 MerovinIcon::rounded(*action == CampaignPrimaryAction::pause
                                                                          ? QStringLiteral("pause")
                                                                          : QStringLiteral("play_arrow")),
                                                 busy_);
                button->setObjectName(QStringLiteral("campaign-toggle-status"));
                return withPermissionTip(button, mayEdit_, texts::campaignPermissionMissing(*t));
            },
            [&](QWidget* widget, const std::pair<int, bool>& before) {
                MerovinButton* button = buttonIn(widget, QStringLiteral("campaign-toggle-status"));
                // Another action needs another label and icon, so false is answered and the old
                // button is not reused. Activating goes from {0, false} to {0, true} in place;
                // once the campaign is active the pair is {1, false} and the button is built anew.
                if (button == nullptr || before.first != primaryView.first) {
                    return false;
                }
                button->setBusy(busy_);
                return true;
            });
        actions.append(box(QStringLiteral("primary-box"), Qt::Horizontal, {primary}));
        // Shown now, so that the button row below measures it.
        if (primary->isHidden() && !primary->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            // Qt sets this attribute once a widget has been shown or hidden explicitly. The test
            // therefore picks out a button that is hidden only because nothing has shown it yet.
            primary->show();
        }
    }

    // The form is built once: its title, notice, actions and busy state follow in place; the focus stays where it
    // was.
    const QPointer<QWidget> focused = isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
    SheetFormView view;
    view.title = title;
    view.trailing = [trailing] { return trailing; };
    view.rows = {body};
    // The view starts empty on each refresh, so without a failure no notice is handed over.
    if (failure_) {
        view.notice = row(QStringLiteral("failure"), *failure_,
                          [&] { return failure_->toNotice(QStringLiteral("campaign-detail-failure")); });
    }
    view.actions = actions;
    view.scrollable = true;
    view.maxWidth = m.detailWidth;
    view.busy = busy_;
    showForm(view);
    MerovinFormSheet* form = this->form();
    // The button row lays its buttons out on a resize only; a changed button asks it again, once more after
    // the parts the button just gained are shown.
    if (QWidget* buttons = actions.constLast()->parentWidget(); buttons != nullptr && buttons != form) {
        // The list holds at least the close button, so constLast() above has an element to return.
        // The event carries the same old and new size: the row lays out again without being
        // resized.
        const auto relay = [buttons] {
            QResizeEvent resized(buttons->size(), buttons->size());
            QCoreApplication::sendEvent(buttons, &resized);
        };
        relay();
        // With the row as the timer's context, the second pass is dropped if the row is deleted
        // first.
        QTimer::singleShot(0, buttons, relay);
    }
    if (auto* scroll = form->findChild<QScrollArea*>()) {
        scroll->updateGeometry();
    }
    // The focus goes back only to a widget that still exists, is visible and has lost it. The
    // QPointer turns null if the redraw deleted the widget.
    if (focused && focused->isVisible() && QApplication::focusWidget() != focused) {
        focused->setFocus(Qt::OtherFocusReason);
    }
}

void CampaignDetailDialog::runPrimary()
{
    // The action is worked out from data_ at the time of the press. The checks stand here as well
    // as on the button, because this method is public.
    const std::optional<CampaignPrimaryAction> action = campaignPrimaryActionOf(campaignStatusOf(data_));
    if (busy_ || !mayEdit_ || !action) {
        return;
    }
    scope_.start([this, action = *action] { return changeStatus(action); });
}

// Performs one status change: lock and redraw, send, take over the answer, unlock and redraw. Both
// ways to the end clear busy_ before the last redraw, since a flag left set would also block
// close().
QCoro::Task<> CampaignDetailDialog::changeStatus(CampaignPrimaryAction action)
{
    busy_ = true;
    // Takes the notice of an earlier failure away before the new attempt is drawn.
    failure_.reset();
    refreshNow();
    const QString sent = campaignStatusSentBy(action);
    // The QPointer is null if the holder was destroyed while the dialog was open. There is no
    // exception to report then, so a null one goes with the general text.
    if (!campaigns_) {
        failure_ = CampaignFailure::from(nullptr, texts::campaignActionFailed(*ScreenTexts(nullptr)));
        busy_ = false;
        refreshNow();
        co_return;
    }
    try {
        QCoro::Task<Json> setting = campaigns_->setStatus(id_, sent);
        Json answer = co_await std::move(setting);
        // An answer with a status is taken as the whole campaign and replaces data_. Any other
        // answer changes only the status: pausing answered by an empty object sets "paused" and
        // leaves name, content and stats alone.
        if (answer.is_object() && answer.contains("status")) {
            data_ = std::move(answer);
        } else {
            data_["status"] = sent.toStdString();
        }
        // Set only after the call has succeeded and not taken back later, so the sheet still
        // reports a change when a following action fails.
        changed_ = true;
    } catch (const std::exception&) {
        // When the call fails, data_ keeps its old status, so the same action is offered again
        // beside the notice.
        failure_ = CampaignFailure::from(std::current_exception(), texts::campaignActionFailed(*ScreenTexts(nullptr)));
    }
    busy_ = false;
    refreshNow();
}

void CampaignDetailDialog::archive()
{
    // busy_ is not set here but only after the user has confirmed, so declining leaves nothing to
    // undo.
    if (busy_ || !mayDelete_) {
        return;
    }
    scope_.start([this] { return confirmArchive(); });
}

// Asks, then archives and closes the sheet. Success ends the dialog; a failure brings it back with
// a notice and working buttons.
QCoro::Task<> CampaignDetailDialog::confirmArchive()
{
    const ScreenTexts t(nullptr);
    MerovinConfirmOptions options;
    options.confirmColor = QColor::fromRgba(kDestructive);
    options.confirmKey = QStringLiteral("campaign-archive-confirm-button");
    const MerovinConfirmAction answer = confirmedAtOnce;
    QCoro::Task<bool> asking = showConfirmSheet(
        this, texts::campaignArchive(*t), MerovinIcon::outlined(QStringLiteral("archive")),
        texts::campaignArchiveConfirmBody(*t), answer, texts::campaignArchiveConfirmTitle(*t), options);
    const bool confirmed = co_await std::move(asking);
    // A refusal leaves the dialog exactly as it was, including the notice of an earlier failure.
    if (!confirmed) {
        co_return;
    }
    if (!campaigns_) {
        failure_ = CampaignFailure::from(nullptr, texts::campaignActionFailed(*t));
        refreshNow();
        co_return;
    }
    busy_ = true;
    failure_.reset();
    refreshNow();
    try {
        QCoro::Task<> archiving = campaigns_->archive(id_);
        co_await std::move(archiving);
        // Closes directly, because close() returns at once while busy_ is set. busy_ stays set on
        // this path, so no other action can start while the sheet goes away.
        closeMerovinSheetWith(this, true);
        co_return;
    } catch (const std::exception&) {
        failure_ = CampaignFailure::from(std::current_exception(), texts::campaignActionFailed(*t));
    }
    // Reached only after a failure, as success has returned above.
    busy_ = false;
    refreshNow();
}

void CampaignDetailDialog::close()
{
    // changed_ is set only once an answer is in, so leaving during a request would report the
    // campaign as unchanged.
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
    // The builder owns copies of the item and the permissions and watches the holder through a
    // QPointer, so it does not rely on the arguments of this call.
    MerovinSheetBuilder build = [campaigns = QPointer<CampaignsHolder>(campaigns), item, mayEdit, mayDelete] {
        return new CampaignDetailDialog(campaigns, item, mayEdit, mayDelete);
    };
    QCoro::Task<std::optional<bool>> answer = showMerovinSheet<bool>(context, build, options);
    const std::optional<bool> changed = co_await std::move(answer);
    // A sheet that ends without an answer counts as unchanged.
    co_return changed.value_or(false);
}

} // namespace merovin
