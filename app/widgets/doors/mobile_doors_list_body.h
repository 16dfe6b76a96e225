#pragma once

#include "app/models/controller_status.h"
#include "app/models/terminal.h"

#include <QMap>
#include <QSet>
#include <QWidget>
#include <functional>
#include <vector>

namespace merovin {

// What the doors list shows.
struct MobileDoorsListData {
    std::vector<Terminal> doors;
    QMap<QString, QString> locationNames;
    bool showLocation = false;
    ControllerStatuses statuses;
    QSet<QString> opening;
    // None: no open buttons (the login may not open doors).
    std::function<void(const Terminal&)> onOpen;
    qint64 nowMs = 0;
};

// The doors ordered by location name, label (both ignoring case) and door number, each with its avatar and
// link dot, its door number and, for a controller's door, an open button; the empty state without doors.
class MobileDoorsListBody : public QWidget {
    Q_OBJECT
public:
    explicit MobileDoorsListBody(const MobileDoorsListData& data, QWidget* parent = nullptr);

    // The doors in the order shown.
    static std::vector<Terminal> ordered(std::vector<Terminal> doors, const QMap<QString, QString>& locationNames,
                                         const QString& unknownLocation);
};

} // namespace merovin
