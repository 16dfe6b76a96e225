#include "platform/os/tray_facility.h"

#include "platform/os/os_log.h"

#include <QCursor>
#include <QDebug>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace merovin {

namespace {

class SystemTray final : public TrayFacility {
public:
    ~SystemTray() override { delete menu_; }

    void initialize(const QString& title, const QString& iconPath) override
    {
        if (icon_ != nullptr) {
            return;
        }
        icon_ = new QSystemTrayIcon(this);
        icon_->setToolTip(QString());
        (void)title;
        connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger) {
                emit trayEvent(QStringLiteral("click"));
            } else if (reason == QSystemTrayIcon::Context) {
                emit trayEvent(QStringLiteral("right-click"));
            }
        });
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            qCDebug(lcTray).noquote() << "no system tray on this desktop: the icon stays hidden";
            return;
        }
        // Read only when shown: an icon file can need an image plug-in loaded first.
        icon_->setIcon(QIcon(iconPath));
        icon_->show();
    }

    bool isAvailable() const override { return icon_ != nullptr && QSystemTrayIcon::isSystemTrayAvailable(); }

    void setContextMenu(std::vector<TrayMenuEntry> entries) override
    {
        auto* menu = new QMenu();
        labels_.clear();
        for (TrayMenuEntry& entry : entries) {
            labels_.append(entry.label);
            QAction* action = menu->addAction(entry.label);
            connect(action, &QAction::triggered, this, [callback = std::move(entry.onTriggered)] {
                if (callback) {
                    callback();
                }
            });
        }
        delete menu_;
        menu_ = menu;
        if (icon_ != nullptr) {
            icon_->setContextMenu(menu_);
        }
    }

    QStringList menuLabels() const override { return labels_; }

    void popUpContextMenu() override
    {
        if (menu_ != nullptr && !menu_->isVisible()) {
            menu_->popup(QCursor::pos());
        }
    }

    void destroy() override
    {
        if (icon_ != nullptr) {
            icon_->hide();
            icon_->deleteLater();
            icon_ = nullptr;
        }
    }

private:
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
    QStringList labels_;
};

} // namespace

std::unique_ptr<TrayFacility> createSystemTray()
{
    return std::make_unique<SystemTray>();
}

} // namespace merovin
