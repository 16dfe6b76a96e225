#pragma once

#include "app/providers/ai_draft_flow.h"
#include "app/screens/mobile/template_wizard/ai/compact_connect_controls.h"
#include "app/widgets/pass_preview/pass_depiction.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace merovin {

// What the wizard's AI branch is given.
struct WizardAiInputs {
    AiDraftFlow::Services services{};
    std::function<QString()> languageCode{};
    std::function<TemplateDraft()> workingDraft{};
    std::function<QWidget*()> accountButton{};
    PassDepictionSources preview{};
    AvatarFetch fetch{};
};

// The wizard's AI pages over its own AI flow (the wizard's policy): the page of the flow's stage fills the
// branch, built anew on a new stage and updated in place within one; social messages show as a toast.
// accepted() hands over the adopted draft, left() the way out by hand or back.
class WizardAiBranch : public QWidget {
    Q_OBJECT
public:
    static AiDraftFlowPolicy policy();

    explicit WizardAiBranch(WizardAiInputs inputs, QWidget* parent = nullptr);
    ~WizardAiBranch() override;

    AiDraftFlow& flow() { return *flow_; }
    QWidget* page() const { return page_; }
    void open();
    // The pages fill the wizard: their height does not follow their width.
    bool hasHeightForWidth() const override { return false; }

signals:
    void accepted(TemplateDraft draft);
    void left(bool startDesigner);

private:
    void refresh();
    void dropPage();
    QWidget* makePage();
    void leave(bool startDesigner);
    void accept();
    QCoro::Task<> chooseFacebookPage();

    WizardAiInputs inputs_;
    std::unique_ptr<AiDraftFlow> flow_;
    AiStage shown_ = AiStage::none;
    QVBoxLayout* slot_;
    QPointer<QWidget> page_;
    TaskScope scope_{this};
};

} // namespace merovin
