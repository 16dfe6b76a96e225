#pragma once

#include "app/screens/template_designer/steps/designer_step_view.h"

#include <functional>
#include <vector>

namespace merovin {

class DesignerVisualCard;

// How the pass works: loyalty type, barcode, who may hold it and whether it needs an unlock; the cards
// are made once and marked anew from each draft.
class DesignerSetupStep : public DesignerStepView {
public:
    DesignerSetupStep(TemplateDraft draft, DraftChanged onChanged, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    struct Choice {
        DesignerVisualCard* card;
        std::function<bool(const TemplateDraft&)> chosen;
    };
    // A row of equal cards, each writing its edit of the draft.
    void addCards(const std::vector<std::tuple<QString, QString, QWidget*, TemplateDraftEdit,
                                               std::function<bool(const TemplateDraft&)>>>& cards);

    std::vector<Choice> choices_;
    QWidget* unlockNote_ = nullptr;
};

} // namespace merovin
