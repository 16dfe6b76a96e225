#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace merovin {

struct NotificationSettings {
    QString appName;
    QString appUserModelId;
    QString activatorClassId;
    QString iconPath;
};

struct NotificationAction {
    QString label;
    QString argument;
};

struct NotificationRequest {
    int id = 0;
    QString title;
    QString body;
    std::vector<NotificationAction> actions;
    QString payload;
};

// What the user activated: the notification's payload and the action's argument (empty for the body).
struct NotificationResponse {
    QString payload;
    QString actionArgument;
};

// Desktop notifications with action buttons. A missing notification service is logged and tolerated:
// posts are then dropped. Answers arrive as `responded` on the UI thread.
class NotificationFacility : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void initialize(const NotificationSettings& settings) = 0;
    // Posts (or replaces) the notification with the id; throws when it cannot be handed over.
    virtual void show(const NotificationRequest& request) = 0;

signals:
    void responded(const NotificationResponse& response);
};

// Linux: the freedesktop notification service on the session bus; Windows: the system's toasts.
std::unique_ptr<NotificationFacility> createDesktopNotifications();

} // namespace merovin
