/*
 * Shows the panel that matches the current stage of an AiDraftFlow, with the flow's notice above
 * it. Control runs in a circle: a panel callback calls the flow, the flow emits changed(), and
 * refresh() updates the panel or replaces it. Leaving the AI part, accepting a draft and fetching
 * the art go to the owner through actions_ instead. The flow is not owned here and may go first,
 * so the callbacks that reach it test a guarded pointer.
 */
#include "app/screens/template_designer/ai/designer_ai_host.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/log/log_categories.h"
#include "app/screens/template_designer/ai/ai_report_mail.h"
#include "app/screens/template_designer/ai/designer_ai_failure_panel.h"
#include "app/screens/template_designer/ai/designer_ai_generating_panel.h"
#include "app/screens/template_designer/ai/designer_ai_metrics.h"
#include "app/screens/template_designer/ai/designer_ai_page_panel.h"
#include "app/screens/template_designer/ai/designer_ai_preview_panel.h"
#include "app/screens/template_designer/ai/designer_ai_source_panel.h"
#include "platform/async/scope_link.h"
#include "platform/os/url_launcher.h"

#include <QDateTime>
#include <QDebug>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Used both for building the source panel and for updating it, so the two paths cannot drift
// apart.
DesignerAiSourcePanel::Inputs sourceInputs(const AiDraftFlow& flow)
{
    return {flow.connections(), flow.connectionsLoading(), flow.pendingSource()};
}

} // namespace

DesignerAiHost::DesignerAiHost(AiDraftFlow* flow, PassDepictionSources preview, std::shared_ptr<UrlLauncher> launcher,
                               Actions actions, QWidget* parent)
    : QWidget(parent), flow_(flow), preview_(std::move(preview)), launcher_(std::move(launcher)),
      actions_(std::move(actions)), slot_(new QVBoxLayout())
{
    setObjectName(QStringLiteral("designer-ai"));
    // The body keeps the designer's size: the panels scroll inside it.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, palette::color(palette::kPage));
    setPalette(page);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    root->setSpacing(0);
    notice_ = new MerovinText(QString(), merovinFont(MerovinFontRole::label), palette::color(palette::kWarning), 0);
    notice_->setObjectName(QStringLiteral("designer-notice"));
    notice_->setContentsMargins(kDesignerAiMetrics.boxPadding);
    notice_->setAlignment(Qt::AlignHCenter);
    root->addWidget(notice_);
    slot_->setContentsMargins(QMargins());
    root->addLayout(slot_, 1);
    // With this widget as context, the connection ends when either side is destroyed.
    connect(flow, &AiDraftFlow::changed, this, [this] { refresh(); });
    // The signal reports later changes only, so the stage the flow is already in has to be shown
    // here, once the notice and the slot exist.
    refresh();
}

void DesignerAiHost::refresh()
{
    if (!flow_) {
        return;
    }
    notice_->setText(flow_->notice());
    notice_->setVisible(!flow_->notice().isEmpty());
    const AiStage stage = flow_->stage();
    if (stage == AiStage::none) {
        // The panel and shown_ stay as they are, so coming back to the same source or generating
        // stage updates that panel instead of building a new one.
        return; // the designer takes its body back
    }
    // Only the source and generating panels can be updated in place, which keeps their widgets
    // alive while the user types or the mark turns. The other stages fall through and are rebuilt
    // on each change, even when the stage is the same.
    if (panel_ && stage == shown_) {
        if (auto* source = dynamic_cast<DesignerAiSourcePanel*>(panel_.data())) {
            source->update(sourceInputs(*flow_));
            return;
        }
        if (auto* generating = dynamic_cast<DesignerAiGeneratingPanel*>(panel_.data())) {
            generating->update(flow_->progressSteps(), flow_->lastProgress());
            return;
        }
    }
    if (panel_) {
        panel_->hide();
        // The change may come from a button of this very panel, whose handler is still running, so
        // deletion waits for the event loop. Hiding it first keeps the old panel from sharing the
        // slot with the new one until then.
        panel_->deleteLater();
    }
    // shown_ has to be set together with panel_, as the check above relies on the two matching.
    shown_ = stage;
    panel_ = makePanel();
    slot_->addWidget(panel_, 1);
}

// Builds a new panel for the flow's current stage; the caller places it in the slot. refresh() has
// already checked that the flow exists, so it is used directly while building, whereas the
// callbacks run later and go through the guard.
QWidget* DesignerAiHost::makePanel()
{
    AiDraftFlow* flow = flow_.data();
    QPointer<AiDraftFlow> guard(flow);
    // Returns to the source stage within the AI part; the source panel's own back action leaves
    // that part altogether.
    const auto back = [guard] {
        if (guard) {
            guard->showSource();
        }
    };
    switch (flow->stage()) {
    case AiStage::source: {
        DesignerAiSourcePanel::Actions actions;
        actions.generate = [guard](QString address, AiDraftSource source) {
            if (guard) {
                guard->start(address, source);
            }
        };
        // Both ways out call leave(): true when the user chose to design by hand, false for merely
        // going back. It is called without a test, so the owner must set it.
        actions.designManually = [this] { actions_.leave(true); };
        actions.back = [this] { actions_.leave(false); };
        actions.connect = [guard](AiDraftSource source) -> QCoro::Task<> {
            if (!guard) {
                co_return;
            }
            try {
                co_await guard->connectMeta(source);
            } catch (const std::exception&) {
                qCDebug(lcTemplates) << "Designer: social connection failed";
            }
        };
        actions.useSource = [guard](AiDraftSource source) {
            if (guard) {
                // Starts from the connected source alone, with an empty address.
                guard->start(QString(), source);
            }
        };
        actions.choosePage = [guard] {
            if (guard) {
                guard->choosePageLater();
            }
        };
        actions.checkAgain = [guard] {
            if (guard) {
                guard->checkConnectionLater();
            }
        };
        return new DesignerAiSourcePanel(flow->lastAddress(), sourceInputs(*flow), actions);
    }
    case AiStage::choosePage: {
        const std::optional<MetaConnection> facebook = flow->connection(AiDraftSource::facebook);
        // Without a Facebook connection the panel gets no account id, but the pages are still
        // listed.
        return new DesignerAiPagePanel(
            flow->pages(), facebook ? facebook->accountId : std::nullopt,
            [guard](QString pageId) {
                if (guard) {
                    guard->usePageLater(pageId);
                }
            },
            back);
    }
    case AiStage::generating:
        return new DesignerAiGeneratingPanel(flow->progressSteps(), flow->lastProgress(), [guard] {
            if (guard) {
                guard->cancel();
            }
        });
    case AiStage::preview: {
        DesignerAiPreviewPanel::Actions actions;
        actions.use = [this] { actions_.accept(); };
        actions.tryAgain = [guard] {
            if (guard) {
                guard->retry();
            }
        };
        actions.designManually = [this] { actions_.leave(true); };
        actions.back = back;
        actions.report = [this] {
            // Without a launcher the report action does nothing.
            if (launcher_) {
                const ScreenTexts texts(this);
                openAiReportMail(*texts.operator->(), *launcher_, QDateTime::currentDateTime());
            }
        };
        const std::optional<AiDraftResult>& result = flow->result();
        // The art callback is optional; when it is empty the preview gets a default DesignerArt.
        const DesignerArt art = actions_.art ? actions_.art() : DesignerArt();
        // The flow must hold a draft before it announces the preview stage, because the draft is
        // dereferenced here. The result may be absent, which gives no rationale and an empty list
        // of warnings.
        return new DesignerAiPreviewPanel(*flow->previewDraft(), art, preview_,
                                          result ? result->rationale : std::nullopt,
                                          result ? result->warnings : QStringList(), actions);
    }
    case AiStage::failed: {
        DesignerAiFailurePanel::Actions actions;
        actions.retry = [guard] {
            if (guard) {
                guard->retry();
            }
        };
        // A different address is entered on the source panel, so this is the same step as going
        // back.
        actions.changeSource = back;
        actions.designManually = [this] { actions_.leave(true); };
        actions.back = back;
        return new DesignerAiFailurePanel(flow->failureText(), flow->canRetry(), actions);
    }
    case AiStage::none:
        break;
    }
    // Keeps the return value non-null for a stage without a panel; refresh() returns before asking
    // for one at AiStage::none.
    return new QWidget();
}

} // namespace merovin
