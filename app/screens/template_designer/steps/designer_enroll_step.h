#pragma once

#include "app/screens/template_designer/steps/designer_step_view.h"

namespace merovin {

class MerovinTextController;

// The sign-up page's look (brand, dark, light) and its title and subtitle.
class DesignerEnrollStep : public DesignerStepView {
public:
    DesignerEnrollStep(TemplateDraft draft, DraftChanged onChanged, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QVBoxLayout* presets_;
    MerovinTextController* title_;
    MerovinTextController* subtitle_;
};

} // namespace merovin
