#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/providers/ai_draft_flow.h"
#include "app/providers/template_publisher.h"
#include "app/screens/template_designer/designer_art.h"
#include "app/screens/template_designer/designer_controller.h"
#include "app/screens/template_designer/designer_pass_preview.h"
#include "app/screens/template_designer/images/designer_image_services.h"
#include "app/screens/template_designer/steps/designer_location_step.h"
#include "app/widgets/pass_preview/pass_depiction.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace merovin {

class DesignerAiHost;
class DesignerStepView;
class MerovinButton;
class MerovinText;
class UrlLauncher;

// What the designer's AI flow talks to; without both services the AI request goes to onAiRequested.
struct DesignerAiServices {
    AiDraftFlow::Services services;
    // The mail program of the AI content report.
    std::shared_ptr<UrlLauncher> launcher;
    QString languageCode = QStringLiteral("en");
};

// What the designer is given by the program.
struct DesignerScreenInputs {
    // Publishes the draft with the session's access and the account writes.
    std::shared_ptr<TemplatePublisher> publisher;
    DesignerLocationServices location;
    // The preview's image fetch and storage look-up; the look-up also finds the default art.
    PassDepictionSources preview;
    DesignerImageServices images;
    QString companyName;
    // Design with AI was pressed and no AI services are given.
    std::function<void()> onAiRequested;
    DesignerAiServices ai;
    // Answers the created template's id (none when nothing was created) when the designer closes.
    std::function<void(std::optional<QString> createdId)> onClosed;
};

// The desktop template designer: six steps beside a live preview, the step strip and footer of the
// controller, and the publish view; closing asks only while something is changed and nothing created. The strip
// and the body are kept by key, so a rebuild keeps the keyboard focus.
class TemplateDesignerScreen : public QWidget {
public:
    explicit TemplateDesignerScreen(DesignerScreenInputs inputs, QWidget* parent = nullptr);
    ~TemplateDesignerScreen() override;

    const DesignerController& controller() const { return controller_; }
    const DesignerArt& art() const { return art_; }
    // The AI flow; null without AI services.
    AiDraftFlow* aiFlow() const { return ai_.get(); }
    // Leaving as the close button, Escape and a back request do it.
    void requestClose();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setDraft(TemplateDraft draft);
    void setArt(DesignerArt art);
    QCoro::Task<> loadDefaultArt();
    void goTo(DesignerStep step);
    void next();
    // Brings the sign-up link that keeps the designer on sign-up into view, with the focus.
    void showInvalidLink();
    void rebuild();
    void buildStrip();
    void buildFooter();
    void buildBody();
    QWidget* makeStepBody(DesignerSidePane pane);
    void updatePreview();
    DesignerStepView* makeStep();
    QWidget* makePublishView();
    void startCreate();
    QCoro::Task<> create();
    QCoro::Task<> confirmAndClose();
    void close(std::optional<QString> id);
    void openAi();
    bool aiOpen() const;
    void leaveAi(bool manual);
    void acceptAi();
    // The art an AI draft is drawn with: the default banner and logo, no picked images.
    DesignerArt aiArt() const;

    DesignerScreenInputs inputs_;
    DesignerController controller_;
    QString errorText_;
    int laidOutWidth_ = -1;
    bool closed_ = false;
    QHBoxLayout* strip_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QHBoxLayout* footer_ = nullptr;
    QWidget* footerFrame_ = nullptr;
    QPointer<MerovinButton> footerBack_;
    QPointer<MerovinText> footerStepOf_;
    QPointer<MerovinButton> footerNext_;
    QPointer<DesignerStepView> step_;
    DesignerArt art_;
    DesignerPassFace sideFace_ = DesignerPassFace::applePoster;
    QPointer<DesignerPassPreview> preview_;
    QPointer<QWidget> enrollPreview_;
    TimerHandle closeTimer_;
    std::unique_ptr<AiDraftFlow> ai_;
    QPointer<DesignerAiHost> aiHost_;
    // The strip's chips and the body, kept by key across rebuilds.
    KeptRows kept_;
    TaskScope scope_{this};
};

} // namespace merovin
