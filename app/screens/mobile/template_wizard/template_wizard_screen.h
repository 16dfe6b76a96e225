#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/models/template_record.h"
#include "app/providers/ai_draft_flow.h"
#include "app/providers/template_publisher.h"
#include "app/screens/mobile/template_wizard/pages/design_step.h"
#include "app/screens/mobile/template_wizard/wizard_controller.h"
#include "app/screens/mobile/template_wizard/wizard_logout.h"
#include "app/screens/mobile/template_wizard/wizard_publisher.h"
#include "app/screens/template_designer/steps/designer_location_step.h"
#include "app/widgets/pass_preview/pass_depiction.h"
#include "platform/async/task_scope.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace merovin {

class WizardAccountButton;
class WizardAiBranch;
class WizardPager;

// What the wizard is given by the program.
struct TemplateWizardInputs {
    bool showIntro = true;
    std::optional<QString> uid{};
    std::optional<QString> email{};
    std::optional<QString> companyName{};
    std::optional<QString> holderName{};
    std::optional<QString> country{};
    std::function<QCoro::Task<std::optional<QColor>>(QString url)> sampleAccent{};
    DesignStepInputs design{};
    DesignerLocationServices location{};
    // Publishes the draft with the session's access and the account writes.
    std::shared_ptr<TemplatePublisher> publisher{};
    std::function<void(const QString& location)> navigate{};
    // Closes the wizard when a page lies below it; false when it cannot.
    std::function<bool()> close{};
    std::function<QCoro::Task<>(std::optional<QString> uid)> markSkipped{};
    std::function<WizardLogoutSteps()> logoutSteps{};
    // The QR panel of the created template.
    std::function<QWidget*(TemplateRecord record)> qrPanel{};
    // The AI drafting services; without them the design page's AI button stays disabled.
    AiDraftFlow::Services ai{};
    std::function<QString()> languageCode{};
    Clock* clock = nullptr;
};

// The compact template wizard: pages 0 to 7 in a pager only the wizard moves, over one working draft, then
// the publishing view, the live sign-up view or the way to the members list.
class TemplateWizardScreen : public QWidget {
    Q_OBJECT
public:
    explicit TemplateWizardScreen(TemplateWizardInputs inputs, QWidget* parent = nullptr);

    WizardController& controller() { return controller_; }
    WizardPublisher& publisher() { return *publisher_; }
    QWidget* currentPage() const;
    // The AI pages, none without the AI services.
    WizardAiBranch* aiBranch() const { return ai_; }
    // The size a host wants it at (the window it fills), else a phone-sized column.
    void setFillSize(const QSize& size);
    QSize sizeHint() const override;

private:
    void showPage(bool animate, bool forward);
    QWidget* buildPage(int index);
    QWidget* framed(int index, QWidget* body);
    QWidget* buildEnrollPage();
    QWidget* buildStatusView();
    void back();
    void refreshContinue();
    void refreshStatus();
    QCoro::Task<> exitWithoutCreating();
    QCoro::Task<std::optional<PublishOutcome>> publish(TemplateDraft draft, std::function<void()> started);
    WizardAccountButton* accountButton();
    void openAi();
    void exitAiTo(int page);

    TemplateWizardInputs inputs_;
    WizardController controller_;
    WizardPublisher* publisher_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    WizardPager* pager_ = nullptr;
    WizardAiBranch* ai_ = nullptr;
    bool jumpNext_ = false;
    // The creating, success or failure view.
    KeptRows status_;
    QSize fill_;
    int shownIndex_ = -1;
    bool shownDesignChoice_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
