/*
 * Leads one campaign draft through its steps and creates the campaign at the end. A step reports a
 * changed copy; setDraft() stores it, hands it back to the step and lets updateFrame() bring
 * labels, progress and button handlers into line. Moving between steps goes through showStep(),
 * which builds the new view before anything reads step_ or body_. On the last step goOn() starts
 * create(), and busy_ then blocks the buttons and Escape until the request fails or the sheet
 * closes.
 */
#include "app/screens/campaigns/wizard/campaign_wizard_dialog.h"

#include "app/providers/campaigns_holder.h"
#include "platform/errors/error.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/continue_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/log/log_categories.h"
#include "app/screens/campaigns/campaign_metrics.h"
#include "app/screens/campaigns/campaign_resources.h"
#include "app/screens/campaigns/wizard/content_step.h"
#include "app/screens/campaigns/wizard/review_step.h"
#include "app/screens/campaigns/wizard/trigger_step.h"
#include "app/utils/exception_text.h"
#include "platform/async/clock.h"
#include "platform/async/local_zone.h"
#include "platform/async/scope_link.h"

#include <QCoreApplication>
#include <QDebug>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>

namespace merovin {

namespace {

// Read anew at each updateFrame(), so whether a step may be left is judged as of the last update.
QDateTime nowLocal()
{
    return LocalZone::current().toLocal(Clock::instance().nowMs());
}

} // namespace

// inputs_ has to be initialised before draft_, which reads the template id from it. The
// idempotency key is made once per dialog, so a second attempt after a failure carries the same
// key as the first.
CampaignWizardDialog::CampaignWizardDialog(CampaignWizardInputs inputs, QWidget* parent)
    : SheetBase(parent), inputs_(std::move(inputs)), draft_(CampaignDraft::forTemplate(inputs_.templateId)),
      idempotencyKey_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    const ScreenTexts t(nullptr);
    ensureCampaignResources();
    setObjectName(QStringLiteral("campaign-wizard"));
    if (inputs_.counter) {
        reviewCounter_ = new OneShotHolderOf<qint64>(
            QStringLiteral("CampaignReviewCount"),
            [this, count = inputs_.counter] { return count(draft_.audienceClauses); }, this);
        connect(reviewCounter_, &OneShotHolder::changed, this, &CampaignWizardDialog::reviewCountChanged);
    }
    setFocusPolicy(Qt::StrongFocus);
    setMerovinAutofocus(this);
    // Escape closes without asking, except while the create request runs.
    addMerovinPopGuard(this, [this] {
        // The guard returns false either way and closes the sheet itself, one event loop turn
        // later, after it has returned. The answer is false, as with Cancel.
        if (!busy_) {
            QTimer::singleShot(0, this, [this] { closeMerovinSheetWith(this, false); });
        }
        return false;
    });

    // Made once, ahead of showStep(), because each refresh places these same widgets and
    // updateFrame() writes to them.
    counter_ = new MerovinText(QString(), merovinFont(MerovinFontRole::caption), QColor::fromRgba(palette::kSecondary));
    counter_->setObjectName(QStringLiteral("campaign-wizard-step"));
    progress_ = new MerovinProgressBar(0.0, true);
    secondary_ = MerovinButton::secondary(texts::cancel(*t), [this] { goBack(); });
    secondary_->setObjectName(QStringLiteral("campaign-wizard-back"));
    primary_ = new MerovinButton(texts::continueLabel(*t), [this] { goOn(); });
    primary_->setObjectName(QStringLiteral("campaign-wizard-next"));

    showStep();
}

void CampaignWizardDialog::refresh()
{
    const ScreenTexts t(nullptr);
    const CampaignMetrics& m = kCampaignMetrics;
    const CampaignWizardStep current = currentStep();
    // Each step has its view, made when the step is entered; the header, progress and buttons are kept.
    QWidget* stepView = row(QStringLiteral("step"), static_cast<int>(current), [&]() -> QWidget* {
        const CampaignDraftChanged onChanged = [this](const CampaignDraft& next) { setDraft(next); };
        switch (current) {
        case CampaignWizardStep::trigger:
            return new DesktopTriggerStep(draft_, onChanged, inputs_.stampCount,
                                          templateOffersExpiryAnchor(inputs_.templateType));
        case CampaignWizardStep::audience:
            return new DesktopAudienceStep(draft_, onChanged, inputs_.counter);
        case CampaignWizardStep::content:
            return new DesktopContentStep(draft_, onChanged);
        // Leaves the switch for the return below. The review starts without a size and gets one
        // from updateFrame().
        case CampaignWizardStep::review:
            break;
        }
        return new DesktopReviewStep(draft_, onChanged, std::nullopt);
    });
    // The cast is unchecked, so each view built above must derive from CampaignStepView.
    step_ = static_cast<CampaignStepView*>(stepView);
    QList<QWidget*> rows{stepView};
    // The notice is kept while the failure it shows stays.
    if (failure_) {
        rows.append(row(QStringLiteral("failure"), *failure_,
                        [&] { return failure_->toNotice(QStringLiteral("campaign-wizard-failure")); }));
    }
    body_ = box(QStringLiteral("body"), Qt::Vertical, rows, {}, m.fieldGap);
    SheetFormView view;
    view.title = texts::campaignsNew(*t);
    view.trailing = [this] { return counter_; };
    view.progress = [this] { return progress_; };
    view.rows = {body_};
    view.actions = {secondary_, primary_};
    view.scrollable = true;
    view.maxWidth = m.wizardWidth;
    showForm(view);
}

// Clamps the index to the current list: an index of 3 with three steps gives the last one. The
// list must not be empty.
CampaignWizardStep CampaignWizardDialog::currentStep() const
{
    const std::vector<CampaignWizardStep> list = steps();
    return list[static_cast<std::size_t>(std::clamp<int>(index_, 0, static_cast<int>(list.size()) - 1))];
}

// An edit clears the failure notice, which spoke of the draft before it. The step is handed its
// own change back because it shows a draft only through its setDraft().
void CampaignWizardDialog::setDraft(const CampaignDraft& draft)
{
    draft_ = draft;
    failure_.reset();
    if (step_) {
        step_->setDraft(draft_);
    }
    updateFrame();
    fitToStep();
}

// Walks up from body_ to the scroll area that showForm() put around it, stopping at the dialog. A
// refresh must have set body_ first, and callers must accept null.
QScrollArea* CampaignWizardDialog::bodyScroll() const
{
    for (QWidget* above = body_->parentWidget(); above != nullptr && above != this; above = above->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(above)) {
            return scroll;
        }
    }
    return nullptr;
}

void CampaignWizardDialog::fitToStep()
{
    // The sheet follows the step's height (up to the sheet's cap) once the replaced views are gone.
    QTimer::singleShot(0, this, [this] {
        if (QScrollArea* scroll = bodyScroll()) {
            const int width = scroll->viewport()->width();
            // Wrapped text grows taller as it narrows, so the height is asked for at the
            // viewport's width where the body supports that. A wanted 900 under a maximum of 600
            // gives 600, and the rest scrolls.
            const int wanted = body_->hasHeightForWidth() ? body_->heightForWidth(width) : body_->sizeHint().height();
            scroll->setMinimumHeight(std::min(wanted, scroll->maximumHeight()));
        }
        // Each ancestor has to lay itself out again for the new minimum. postEvent() takes
        // ownership of the event, hence a new one per widget.
        for (QWidget* above = this; above != nullptr; above = above->parentWidget()) {
            QCoreApplication::postEvent(above, new QEvent(QEvent::LayoutRequest));
        }
    });
}

void CampaignWizardDialog::goBack()
{
    if (busy_) {
        return;
    }
    if (index_ == 0) {
        closeMerovinSheetWith(this, false);
        return;
    }
    --index_;
    failure_.reset();
    showStep();
}

// Tests only busy_; whether the step is complete is decided in updateFrame(), which withholds this
// handler until it is. On the last step index_ stays, so a failed creation leaves the user there.
void CampaignWizardDialog::goOn()
{
    if (busy_) {
        return;
    }
    if (index_ + 1 >= static_cast<int>(steps().size())) {
        scope_.start([this] { return create(); });
        return;
    }
    ++index_;
    failure_.reset();
    showStep();
}

// The refresh comes first so that body_ and step_ belong to the new step. The count is requested
// before updateFrame(), which passes its state to the review; an event trigger requests none.
void CampaignWizardDialog::showStep()
{
    refreshNow();
    if (QScrollArea* scroll = bodyScroll()) {
        scroll->verticalScrollBar()->setValue(0);
    }
    fitToStep();
    if (currentStep() == CampaignWizardStep::review && draft_.triggerKind != CampaignTriggerKind::event) {
        resolveReviewCount();
    }
    updateFrame();
    if (currentStep() == CampaignWizardStep::content && step_) {
        if (auto* title = step_->findChild<QWidget*>(QStringLiteral("campaign-content-title"))) {
            // With title as the context, the delayed call is dropped if the field is destroyed
            // before it runs.
            QTimer::singleShot(0, title, [title] { title->setFocus(); });
        }
    }
}

void CampaignWizardDialog::updateFrame()
{
    const ScreenTexts t(nullptr);
    const std::vector<CampaignWizardStep> list = steps();
    const int count = static_cast<int>(list.size());
    // The index is pulled back in case the list is now shorter. Index 1 of 4 steps shows as step 2
    // of 4 with progress 0.5.
    index_ = std::clamp(index_, 0, count - 1);
    const bool last = index_ + 1 == count;
    counter_->setText(texts::wizardStepOf(*t, index_ + 1, count));
    progress_->setValue(static_cast<double>(index_ + 1) / count);
    secondary_->setLabel(index_ == 0 ? texts::cancel(*t) : texts::campaignBack(*t));
    secondary_->setOnPressed(busy_ ? std::function<void()>() : [this] { goBack(); });
    primary_->setLabel(last ? texts::campaignCreateButton(*t) : texts::continueLabel(*t));
    const bool ready = !busy_ && canLeaveCampaignStep(currentStep(), draft_, nowLocal());
    primary_->setOnPressed(ready ? [this] { goOn(); } : std::function<void()>());
    primary_->setBusy(busy_);
    // The button row places its buttons only when resized: place them again for the new labels.
    if (QWidget* row = primary_->parentWidget()) {
        // Qt sends no resize event for an unchanged size, so one is sent by hand with equal old
        // and new sizes.
        QResizeEvent resized(row->size(), row->size());
        QCoreApplication::sendEvent(row, &resized);
    }
    if (auto* review = qobject_cast<DesktopReviewStep*>(step_.data())) {
        review->setReviewCount(reviewCount());
    }
    // Adds or removes the failure row, so callers set failure_ beforehand. refresh() must not call
    // updateFrame(), or the two would call each other without end.
    refreshNow();
}

void CampaignWizardDialog::resolveReviewCount()
{
    if (reviewCounter_ == nullptr) {
        return;
    }
    reviewCounter_->reload();
}

// A failed count is logged and leaves the review without a size. Creating stays possible, since
// the readiness check does not take the count.
void CampaignWizardDialog::reviewCountChanged()
{
    if (const std::optional<LoadFailure>& failure = reviewCounter_->failure()) {
        qCDebug(lcMessaging).noquote() << "The audience count failed:" << failure->text;
    }
    updateFrame();
}

std::optional<qint64> CampaignWizardDialog::reviewCount() const
{
    return reviewCounter_ != nullptr && reviewCounter_->isReady() ? reviewCounter_->value() : std::nullopt;
}

// busy_ is set before the request, and updateFrame() then takes the button handlers away, so a
// second click cannot start another creation. After success it stays set while the sheet closes;
// only a failure clears it, with draft and step kept for another try.
QCoro::Task<> CampaignWizardDialog::create()
{
    busy_ = true;
    failure_.reset();
    updateFrame();
    try {
        const Json body = draft_.buildCreateBody();
        const std::optional<QString> key = idempotencyKey_;
        // Thrown inside the try, so a missing holder ends in the same notice as a failed request.
        if (!inputs_.campaigns) {
            throw Error({"campaign_api", "no-credentials"}, "the campaigns page has gone");
        }
        QCoro::Task<QString> creating = inputs_.campaigns->create(body, key);
        const QString id = co_await std::move(creating);
        qCDebug(lcMessaging).noquote() << "Campaign created:" << id;
        closeMerovinSheetWith(this, true);
        co_return;
    } catch (const std::exception&) {
        qCDebug(lcMessaging).noquote() << "Creating the campaign failed:" << exceptionText(std::current_exception());
        failure_ = CampaignFailure::from(std::current_exception(), texts::campaignCreateFailed(*ScreenTexts(nullptr)));
    }
    busy_ = false;
    updateFrame();
}

// Strings and options come by value because the coroutine can outlive the caller's variables. A
// click outside does not dismiss the sheet, and a sheet that closes without an answer counts as
// false, like Cancel.
QCoro::Task<bool> showCampaignWizard(QWidget* context, CampaignsHolder* campaigns, AudienceCounter counter,
                                     QString templateId, std::optional<int> stampCount,
                                     std::optional<QString> templateType)
{
    MerovinSheetOptions options;
    options.barrierDismissible = false;
    options.maxWidth = kCampaignMetrics.wizardWidth;
    CampaignWizardInputs inputs{campaigns, counter, templateId, stampCount, templateType};
    MerovinSheetBuilder build = [inputs] { return new CampaignWizardDialog(inputs); };
    QCoro::Task<std::optional<bool>> answer = showMerovinSheet<bool>(context, build, options);
    const std::optional<bool> created = co_await std::move(answer);
    co_return created.value_or(false);
}

} // namespace merovin
