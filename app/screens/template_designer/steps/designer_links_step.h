#pragma once

#include "app/screens/template_designer/steps/designer_step_view.h"

namespace merovin {

class MerovinIconView;
class MerovinTextController;

// The information and links on the back of the pass: an input box that adds one, and a row per link with
// its kind and a delete button.
class DesignerLinksStep : public DesignerStepView {
public:
    DesignerLinksStep(TemplateDraft draft, DraftChanged onChanged, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    void add();
    // The icon of the kind the typed text would be added as (the info sign for an empty box).
    void showDetected(const QString& text);

    MerovinTextController* input_;
    MerovinIconView* detected_ = nullptr;
    QVBoxLayout* rows_;
};

} // namespace merovin
