#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/screens/template_designer/steps/designer_step_view.h"

namespace merovin {

class MerovinText;
class MerovinTextController;

// The template's name (Enter asks to create) and a summary of the draft.
class DesignerReviewStep : public DesignerStepView {
public:
    DesignerReviewStep(TemplateDraft draft, DraftChanged onChanged, std::function<void()> onCreate,
                       QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    MerovinTextController* name_;
    MerovinText* nameNote_;
    QVBoxLayout* summary_;
    KeptRows kept_;
};

} // namespace merovin
