#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace merovin {

struct TrayMenuEntry {
    QString label;
    std::function<void()> onTriggered;
};

// The icon in the notification area with its context menu. A desktop without a tray is tolerated: the
// calls are kept and nothing shows. Reports "click" (left click) and "right-click" as tray events.
class TrayFacility : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void initialize(const QString& title, const QString& iconPath) = 0;
    virtual bool isAvailable() const = 0;
    virtual void setContextMenu(std::vector<TrayMenuEntry> entries) = 0;
    virtual QStringList menuLabels() const = 0;
    virtual void popUpContextMenu() = 0;
    virtual void destroy() = 0;

signals:
    void trayEvent(const QString& name);
};

std::unique_ptr<TrayFacility> createSystemTray();

} // namespace merovin
