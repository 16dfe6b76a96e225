#pragma once

#include "app/models/company.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

namespace merovin {

class LocationsProvider;
class TerminalsProvider;

// What the locations screen reads besides the locations: the doors (counted in the edit sheet), whether
// the business keeps fiscal labels, and the way to the terminal manager.
struct LocationsScreenServices {
    QPointer<TerminalsProvider> terminals;
    std::function<bool()> fiscalFields;
    std::function<void()> openTerminals;
    // The account's companies, offered in the add and edit sheets.
    std::function<QCoro::Task<std::vector<Company>>()> loadCompanies;
    // The session's role test; none grants everything.
    std::function<bool(const QString& permission)> permitted;
};

// The account's locations: listed newest first, one of them chosen as the location of this desk, or
// deleted after a confirmation. Follows the locations holder.
class LocationsScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit LocationsScreen(LocationsProvider* locations, LocationsScreenServices services = {},
                             QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QWidget* locationRow(const QString& id);
    void setCurrent(const QString& id);
    void confirmDelete(const QString& id);
    void openSheet(const std::optional<QString>& editedId);

    QPointer<LocationsProvider> locations_;
    LocationsScreenServices services_;
    // The rows being made the desk location.
    QSet<QString> busy_;
    TaskScope scope_{this};
};

} // namespace merovin
