#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/screens/template_designer/steps/designer_step_view.h"

namespace merovin {

class MerovinIconView;
class MerovinTextController;

// The information and links on the back of the pass: an input box that adds one, and a row per link with
// its kind and a delete button. Its rows are kept by key, so a change keeps the keyboard focus.
class DesignerLinksStep : public DesignerStepView {
public:
    DesignerLinksStep(TemplateDraft draft, DraftChanged onChanged, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    void add();
    // The icon of the kind the typed text would be added as (the info sign for an empty box).
    void showDetected(const QString& text);
    QWidget* makeRow(std::size_t index, const WizardLink& link);
    // Shows a kept row's new kind in place; false when more than the kind changed.
    static bool showKind(QWidget* row, std::size_t index, const WizardLink& link, const WizardLink& before);

    MerovinTextController* input_;
    MerovinIconView* detected_ = nullptr;
    QVBoxLayout* rows_;
    KeptRows kept_;
};

} // namespace merovin
