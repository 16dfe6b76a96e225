#pragma once

#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/sheet_base.h"
#include "app/models/company.h"
#include "app/models/location_writes.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace merovin {

class LocationsProvider;
class MerovinButton;
class MerovinTextController;

// What the location sheet is opened with: the location to edit (none: a new one), whether the business
// keeps fiscal labels (a Croatian business), and for an edit the number of its doors and the action of
// its terminals row.
struct LocationDialogInput {
    std::optional<Location> editing;
    bool fiscalFields = false;
    int doorCount = 0;
    std::function<void()> openTerminals;
    // The account's companies for the company choice; without it, or while none load, there is no choice.
    std::function<QCoro::Task<std::vector<Company>>()> loadCompanies;
};

// The add and edit form of a location; closes its sheet with true once saved, false when cancelled.
class LocationDialog : public SheetBase {
    Q_OBJECT
public:
    LocationDialog(LocationsProvider* locations, LocationDialogInput input, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QCoro::Task<> loadCompanies();
    // The company choice of the loaded companies.
    QWidget* companyField();
    void setReaders(bool on);
    void save();
    LocationInput collected() const;

    QPointer<LocationsProvider> locations_;
    LocationDialogInput input_;
    MerovinTextController* name_;
    MerovinTextController* address_;
    MerovinTextController* businessLabel_;
    MerovinTextController* cashRegister_;
    bool readers_ = false;
    QStringList serials_;
    std::optional<WorkHours> workHours_;
    std::optional<QString> timezone_;
    std::optional<QString> company_;
    std::vector<Company> companies_;
    bool saving_ = false;
    std::optional<QString> error_;
    // How often the readers were turned off (their serials and hours cleared).
    int readerResets_ = 0;
    QWidget* readerSwitch_ = nullptr;
    MerovinButton* primary_ = nullptr;
    MerovinButton* cancel_ = nullptr;
    TaskScope scope_{this};
};

// Opens the sheet; completes with whether the location was saved.
QCoro::Task<bool> showLocationDialog(QWidget* context, LocationsProvider* locations, LocationDialogInput input);

} // namespace merovin
