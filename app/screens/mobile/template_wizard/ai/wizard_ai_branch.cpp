/*
 * Shows the page that belongs to the current stage of an AiDraftFlow and turns what the user does
 * there into calls on that flow. Each change the flow reports leads to refresh, which updates the
 * present page or replaces it. The pages hold callbacks to the flow or to this widget, so control
 * runs from page to flow and back through the changed signal. The surrounding wizard hears of the
 * end through the left and accepted signals.
 */
#include "app/screens/mobile/template_wizard/ai/wizard_ai_branch.h"

#include "app/design/widgets/merovin_toast.h"
#include "app/screens/mobile/template_wizard/ai/ai_failure_step.h"
#include "app/screens/mobile/template_wizard/ai/ai_generating_step.h"
#include "app/screens/mobile/template_wizard/ai/ai_page_choice_step.h"
#include "app/screens/mobile/template_wizard/ai/ai_preview_step.h"
#include "app/screens/mobile/template_wizard/ai/ai_source_step.h"
#include "app/screens/mobile/template_wizard/ai/facebook_page_picker.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_metrics.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_resources.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

namespace {

AiSourceStep::Inputs sourceInputs(const AiDraftFlow& flow)
{
    return {flow.connections(), flow.connectionsLoading()};
}

} // namespace

AiDraftFlowPolicy WizardAiBranch::policy()
{
    return {.sendsSubtype = true, .kindTexts = true, .awaitsBrowserReturn = false};
}

// No page is made here; the first one appears when the flow reports a change with a stage other
// than none.
WizardAiBranch::WizardAiBranch(WizardAiInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), slot_(new QVBoxLayout(this))
{
    ensureWizardAiResources();
    setObjectName(QStringLiteral("wizard-ai"));
    slot_->setContentsMargins(QMargins());
    slot_->setSpacing(0);
    flow_ = std::make_unique<AiDraftFlow>(inputs_.services, policy(), inputs_.workingDraft, inputs_.languageCode);
    connect(flow_.get(), &AiDraftFlow::changed, this, [this] { refresh(); });
}

WizardAiBranch::~WizardAiBranch() = default;

void WizardAiBranch::open()
{
    flow_->open();
}

// The flow is closed before the signal goes out, so a receiver finds it already closed. The
// argument is true for designing by hand and false for going back from the source page.
void WizardAiBranch::leave(bool startDesigner)
{
    flow_->close();
    emit left(startDesigner);
}

// If the flow has no draft to give, nothing is emitted and this method changes nothing on screen.
void WizardAiBranch::accept()
{
    std::optional<TemplateDraft> adopted = flow_->accept();
    if (adopted) {
        emit accepted(std::move(*adopted));
    }
}

void WizardAiBranch::dropPage()
{
    if (!page_) {
        return;
    }
    // Hiding a page with the focus would hand it to the next page's first field.
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && page_->isAncestorOf(focused)) {
        focused->clearFocus();
    }
    page_->hide();
    // The change that led here may have begun in a handler of this very page, so deleting it at
    // once would destroy an object still in use. Until it is deleted page_ can still point to it,
    // hidden.
    page_->deleteLater();
}

void WizardAiBranch::refresh()
{
    if (!flow_->notice().isEmpty()) {
        MerovinToastOptions options;
        options.key = QStringLiteral("ai-notice");
        options.durationMs = kWizardAiMetrics.toastMs;
        showMerovinToast(this, flow_->notice(), options);
        // Cleared on a later turn of the event loop and not inside the handler of the flow's own
        // signal. The flow is the timer's context, so the call is dropped if the flow is gone by
        // then.
        QTimer::singleShot(0, flow_.get(), [flow = flow_.get()] { flow->clearNotice(); });
    }
    const AiStage stage = flow_->stage();
    if (stage == AiStage::none) {
        // The wizard shows its pages again; the next opening starts from a new source page.
        dropPage();
        // page_ may still point to the hidden page, so this reset is what makes the next opening
        // build a new one instead of updating the old.
        shown_ = AiStage::none;
        return;
    }
    // An unchanged stage keeps its page, and with it what the user has typed. The source and
    // generating pages take the new values; the others stay as they were built.
    if (page_ && stage == shown_) {
        if (auto* source = qobject_cast<AiSourceStep*>(page_.data())) {
            source->update(sourceInputs(*flow_));
            return;
        }
        if (auto* generating = qobject_cast<AiGeneratingStep*>(page_.data())) {
            generating->update(flow_->progressSteps(), flow_->lastProgress());
            return;
        }
        return;
    }
    // The old page must go first, since dropPage works on page_, which is about to be overwritten.
    dropPage();
    shown_ = stage;
    page_ = makePage();
    slot_->addWidget(page_, 1);
}

// Builds the page for the flow's stage. The callbacks hold the plain flow pointer, which flow_
// owns, and the account button goes to the page that is made.
QWidget* WizardAiBranch::makePage()
{
    AiDraftFlow* flow = flow_.get();
    QWidget* account = inputs_.accountButton ? inputs_.accountButton() : nullptr;
    const auto toSource = [flow] { flow->showSource(); };
    switch (flow->stage()) {
    case AiStage::source: {
        AiSourceStep::Actions actions;
        actions.generate = [flow](QString address, AiDraftSource source) { flow->start(address, source); };
        actions.designManually = [this] { leave(true); };
        actions.back = [this] { leave(false); };
        // Starts the same flow as generate, but without an address, as the connected account is
        // the source.
        actions.useSource = [flow](AiDraftSource source) { flow->start(QString(), source); };
        // Returns the flow's task itself, so the source page can wait until the attempt has ended.
        actions.connect = [flow](AiDraftSource source) { return flow->connectOnFlow(source); };
        // Runs in this widget's scope and not in the page's, so the choice does not depend on the
        // page that began it.
        actions.choosePage = [this] { scope_.start([this] { return chooseFacebookPage(); }); };
        return new AiSourceStep(flow->lastAddress(), sourceInputs(*flow), actions, account, inputs_.fetch);
    }
    case AiStage::choosePage: {
        const std::optional<MetaConnection> facebook = flow->connection(AiDraftSource::facebook);
        // Without a Facebook connection the page gets an empty list and no selection.
        return new AiPageChoiceStep(
            facebook ? facebook->pages : std::vector<MetaPage>(), facebook ? facebook->accountId : std::nullopt,
            [flow](QString pageId) { flow->usePageLater(pageId); }, toSource, account, inputs_.fetch);
    }
    case AiStage::generating: {
        const auto cancel = [flow] { flow->cancel(); };
        return new AiGeneratingStep(flow->progressSteps(), flow->lastProgress(), flow->lastSource(),
                                    flow->connection(flow->lastSource()), cancel, cancel, account, inputs_.fetch);
    }
    case AiStage::preview: {
        AiPreviewStep::Actions actions;
        actions.use = [this] { accept(); };
        actions.tryAgain = [flow] { flow->retry(); };
        actions.designManually = [this] { leave(true); };
        actions.back = toSource;
        // Relies on the flow holding a draft whenever its stage is preview.
        return new AiPreviewStep(*flow->previewDraft(), inputs_.preview, actions, account);
    }
    case AiStage::failed: {
        AiFailureStep::Actions actions;
        actions.retry = [flow] { flow->retry(); };
        actions.changeSource = toSource;
        actions.designManually = [this] { leave(true); };
        actions.back = toSource;
        return new AiFailureStep(flow->failureText(), flow->canRetry(), actions, account);
    }
    case AiStage::none:
        break;
    }
    // No page has taken the account button on this path, so it is deleted here; deleting null does
    // nothing.
    delete account;
    return new QWidget();
}

// Three waits in a row: list the pages, let the user pick one, save the pick. A missing list or a
// dismissed sheet ends it without saving.
QCoro::Task<> WizardAiBranch::chooseFacebookPage()
{
    QCoro::Task<std::optional<std::vector<MetaPage>>> listing = flow_->listPages();
    const std::optional<std::vector<MetaPage>> pages = co_await std::move(listing);
    if (!pages) {
        co_return;
    }
    // Read after the listing has ended, so the marked page is the one the flow holds at that
    // moment.
    const std::optional<MetaConnection> facebook = flow_->connection(AiDraftSource::facebook);
    const std::optional<QString> current = facebook ? facebook->accountId : std::nullopt;
    QCoro::Task<std::optional<QString>> picking = showFacebookPagePicker(this, *pages, current, inputs_.fetch);
    const std::optional<QString> chosen = co_await std::move(picking);
    if (!chosen) {
        co_return;
    }
    QCoro::Task<> saving = flow_->savePage(*chosen);
    co_await std::move(saving);
}

} // namespace merovin
