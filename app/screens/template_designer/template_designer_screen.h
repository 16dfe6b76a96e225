#pragma once

#include "app/screens/template_designer/designer_art.h"
#include "app/screens/template_designer/designer_controller.h"
#include "app/screens/template_designer/designer_pass_preview.h"
#include "app/screens/template_designer/images/designer_image_services.h"
#include "app/screens/template_designer/steps/designer_location_step.h"
#include "app/services/templates/template_publish_flow.h"
#include "app/widgets/pass_preview/pass_depiction.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace merovin {

class DesignerStepView;

// What the designer is given by the program.
struct DesignerScreenInputs {
    std::function<PublishAccess()> access;
    PublishSinks sinks;
    DesignerLocationServices location;
    // The preview's image fetch and storage look-up; the look-up also finds the default art.
    PassDepictionSources preview;
    DesignerImageServices images;
    QString companyName;
    // Design with AI was pressed; the AI flow connects here.
    std::function<void()> onAiRequested;
    // Answers the created template's id (none when nothing was created) when the designer closes.
    std::function<void(std::optional<QString> createdId)> onClosed;
};

// The desktop template designer: six steps beside a live preview, the step strip and footer of the
// controller, and the publish view; closing asks only while something is changed and nothing created.
class TemplateDesignerScreen : public QWidget {
public:
    explicit TemplateDesignerScreen(DesignerScreenInputs inputs, QWidget* parent = nullptr);

    const DesignerController& controller() const { return controller_; }
    const DesignerArt& art() const { return art_; }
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
    void rebuild();
    void buildStrip();
    void buildFooter();
    void buildBody();
    void updatePreview();
    DesignerStepView* makeStep();
    QWidget* makePublishView();
    void startCreate();
    QCoro::Task<> create();
    QCoro::Task<> confirmAndClose();
    void close(std::optional<QString> id);

    DesignerScreenInputs inputs_;
    DesignerController controller_;
    PublishFlow flow_;
    QString errorText_;
    int laidOutWidth_ = -1;
    bool closed_ = false;
    QHBoxLayout* strip_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QHBoxLayout* footer_ = nullptr;
    QWidget* footerFrame_ = nullptr;
    QPointer<DesignerStepView> step_;
    DesignerArt art_;
    DesignerPassFace sideFace_ = DesignerPassFace::applePoster;
    QPointer<DesignerPassPreview> preview_;
    QPointer<QWidget> enrollPreview_;
    TimerHandle closeTimer_;
    TaskScope scope_{this};
};

} // namespace merovin
