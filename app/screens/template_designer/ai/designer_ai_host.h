#pragma once

#include "app/providers/ai_draft_flow.h"
#include "app/screens/template_designer/designer_art.h"
#include "app/widgets/pass_preview/pass_depiction.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace merovin {

class MerovinText;
class UrlLauncher;

// The designer's body while its AI flow is open: the notice bar of the social connection over the panel of
// the flow's stage. A new stage builds its panel anew; within a stage the panel is updated in place.
class DesignerAiHost : public QWidget {
public:
    struct Actions {
        std::function<void(bool manual)> leave;
        std::function<void()> accept;
        // The designer's art as the drafted pass is drawn with it: the default banner and logo only.
        std::function<DesignerArt()> art;
    };

    DesignerAiHost(AiDraftFlow* flow, PassDepictionSources preview, std::shared_ptr<UrlLauncher> launcher,
                   Actions actions, QWidget* parent = nullptr);

    QWidget* panel() const { return panel_; }
    // The panels scroll: the body's height does not follow its width.
    bool hasHeightForWidth() const override { return false; }

private:
    void refresh();
    QWidget* makePanel();

    QPointer<AiDraftFlow> flow_;
    PassDepictionSources preview_;
    std::shared_ptr<UrlLauncher> launcher_;
    Actions actions_;
    AiStage shown_ = AiStage::none;
    MerovinText* notice_;
    QVBoxLayout* slot_;
    QPointer<QWidget> panel_;
};

} // namespace merovin
