#pragma once

#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QSet>

namespace merovin {

class LocationsProvider;

// The account's locations: listed newest first, one of them chosen as the location of this desk, or
// deleted after a confirmation. Follows the locations holder.
class LocationsScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit LocationsScreen(LocationsProvider* locations, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QWidget* locationRow(const QString& id);
    void setCurrent(const QString& id);
    void confirmDelete(const QString& id);

    QPointer<LocationsProvider> locations_;
    // The rows being made the desk location.
    QSet<QString> busy_;
    TaskScope scope_{this};
};

} // namespace merovin
