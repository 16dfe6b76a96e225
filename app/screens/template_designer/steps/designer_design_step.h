#pragma once

#include "app/screens/template_designer/steps/designer_step_view.h"

namespace merovin {

// The pass's look: first the choice between AI and manual design, then the background swatches and the
// stamp count.
class DesignerDesignStep : public DesignerStepView {
public:
    DesignerDesignStep(TemplateDraft draft, DraftChanged onChanged, bool manualChosen, std::function<void()> onAi,
                       std::function<void()> onManual, QWidget* parent = nullptr);

    void setManualChosen(bool chosen);

protected:
    void refresh() override;

private:
    void buildChoice();
    void buildFull();

    bool manual_;
    std::function<void()> onAi_;
    std::function<void()> onManual_;
    QVBoxLayout* body_;
};

} // namespace merovin
