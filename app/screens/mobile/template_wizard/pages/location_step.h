#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/screens/template_designer/steps/designer_location_step.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QVBoxLayout;

namespace merovin {

class MerovinText;
class MerovinTextController;
class WizardController;

// Page 6: the location's name and address with suggestions, the current position, the pinned coordinates
// (the page's own copy, which cannot be cleared) and the notify and keep choices.
class LocationStep : public QWidget {
    Q_OBJECT
public:
    LocationStep(WizardController& wizard, DesignerLocationServices services, QWidget* parent = nullptr);

private:
    void report(const TemplateDraftEdit& edit);
    void refresh();
    void showSuggestions();
    void choose(const PlaceSuggestion& place);
    void setAddressText(const QString& text);
    QCoro::Task<> useCurrentLocation();

    WizardController& wizard_;
    DesignerLocationServices services_;
    MerovinTextController* name_;
    MerovinTextController* address_;
    LocationSearch* search_;
    QVBoxLayout* suggestions_;
    KeptRows kept_;
    QWidget* suggestionPanel_ = nullptr;
    QWidget* locate_ = nullptr;
    QWidget* permissionNote_ = nullptr;
    QWidget* pinCard_ = nullptr;
    MerovinText* pinText_ = nullptr;
    QCheckBox* trigger_ = nullptr;
    QWidget* confirmRow_ = nullptr;
    QCheckBox* confirm_ = nullptr;
    std::optional<double> lat_;
    std::optional<double> lng_;
    bool locating_ = false;
    bool permissionNeeded_ = false;
    bool settingAddress_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
