#pragma once

#include "app/screens/template_designer/steps/designer_step_view.h"

namespace merovin {

// How the pass works: loyalty type, barcode, who may hold it and whether it needs an unlock.
class DesignerSetupStep : public DesignerStepView {
public:
    DesignerSetupStep(TemplateDraft draft, DraftChanged onChanged, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QVBoxLayout* body_;
};

} // namespace merovin
