#include "platform/os/notification_facility.h"

#include "platform/os/os_log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QHash>
#include <QVariantMap>
#include <stdexcept>

namespace merovin {

namespace {

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";

class DBusNotifications final : public NotificationFacility {
    Q_OBJECT
public:
    void initialize(const NotificationSettings& settings) override
    {
        settings_ = settings;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            qCDebug(lcNotifications).noquote() << "no session bus: notifications are dropped";
            return;
        }
        bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                    QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
        available_ = true;
    }

    void show(const NotificationRequest& request) override
    {
        if (!available_) {
            return;
        }
        QStringList actions;
        if (!request.payload.isNull() || request.actions.empty()) {
            actions << QStringLiteral("default") << QString();
        }
        for (const NotificationAction& action : request.actions) {
            actions << action.argument << action.label;
        }
        const uint replaces = serverIds_.value(request.id, 0);
        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                           QString::fromLatin1(kInterface), QStringLiteral("Notify"));
        call << settings_.appName << replaces << settings_.iconPath << request.title << request.body << actions
             << QVariantMap{} << -1;
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
        const int id = request.id;
        const QString payload = request.payload;
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, id, payload] {
            QDBusPendingReply<uint> reply = *watcher;
            watcher->deleteLater();
            if (reply.isError()) {
                qCDebug(lcNotifications).noquote() << "posting failed: " + reply.error().message();
                return;
            }
            serverIds_.insert(id, reply.value());
            payloads_.insert(reply.value(), payload);
        });
    }

private slots:
    void onActionInvoked(uint serverId, const QString& key)
    {
        if (!payloads_.contains(serverId)) {
            return;
        }
        emit responded({payloads_.value(serverId), key == QLatin1String("default") ? QString() : key});
    }

private:
    NotificationSettings settings_;
    bool available_ = false;
    QHash<int, uint> serverIds_;
    QHash<uint, QString> payloads_;
};

} // namespace

std::unique_ptr<NotificationFacility> createDesktopNotifications()
{
    return std::make_unique<DBusNotifications>();
}

} // namespace merovin

#include "dbus_notifications_linux.moc"
