#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/providers/location_search.h"
#include "app/screens/template_designer/steps/designer_step_view.h"

#include <optional>
#include <utility>

class QCheckBox;

namespace merovin {

class MerovinButton;
class MerovinText;
class MerovinTextController;

// What the location step asks of the outside: address search, reverse look-up and the current position.
struct DesignerLocationServices {
    LocationSearch::Search search;
    std::function<QCoro::Task<std::optional<PlaceSuggestion>>(double lat, double lng)> reverse;
    std::function<QCoro::Task<std::optional<std::pair<double, double>>>()> currentPosition;
};

// One business location: name, address with suggestions, the current position, and whether the pass
// carries it and publishing saves it. Its suggestions are kept by key.
class DesignerLocationStep : public DesignerStepView {
public:
    DesignerLocationStep(TemplateDraft draft, DraftChanged onChanged, DesignerLocationServices services,
                         QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    void choose(const PlaceSuggestion& place);
    // Puts a chosen address into the box without reporting it as typed.
    void setAddressText(const QString& text);
    void showSuggestions();
    QCoro::Task<> useCurrentLocation();

    DesignerLocationServices services_;
    MerovinTextController* name_;
    MerovinTextController* address_;
    LocationSearch* search_;
    QVBoxLayout* suggestions_;
    KeptRows kept_;
    MerovinButton* locateButton_ = nullptr;
    QWidget* failedNote_ = nullptr;
    QWidget* pin_ = nullptr;
    MerovinText* pinText_ = nullptr;
    QWidget* confirmInfo_ = nullptr;
    QCheckBox* trigger_ = nullptr;
    QCheckBox* confirm_ = nullptr;
    bool locating_ = false;
    bool settingAddress_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
