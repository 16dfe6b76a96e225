#include "platform/os/geolocation.h"

#include "platform/async/callback_awaitable.h"
#include "platform/async/clock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <memory>

namespace merovin {

namespace {

const char* const kManagerPath = "/org/freedesktop/GeoClue2/Manager";
const char* const kManager = "org.freedesktop.GeoClue2.Manager";
const char* const kClient = "org.freedesktop.GeoClue2.Client";
const char* const kLocation = "org.freedesktop.GeoClue2.Location";
const char* const kProperties = "org.freedesktop.DBus.Properties";
// GeoClue's accuracy levels: 8 is the exact position.
constexpr uint kExactAccuracy = 8;

// Hands GeoClue's LocationUpdated signal of one client to a callback.
class LocationUpdates : public QObject {
    Q_OBJECT
public:
    std::function<void(QString)> onUpdated;
    // The newest location, also when it came before anyone waited for it.
    QString latest;

public slots:
    void updated(const QDBusObjectPath&, const QDBusObjectPath& now)
    {
        latest = now.path();
        if (onUpdated) {
            onUpdated(latest);
        }
    }
};

QCoro::Task<QDBusMessage> call(QDBusConnection bus, QDBusMessage message, int timeoutMs)
{
    CallbackAwaitable<QDBusMessage> answered([bus, message, timeoutMs](std::function<void(QDBusMessage)> done) {
        QDBusConnection connection = bus;
        auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(message, timeoutMs));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, done] {
            done(watcher->reply());
            watcher->deleteLater();
        });
    });
    QDBusMessage reply = co_await answered;
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const bool refused = reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.AccessDenied");
        throw GeolocationError(refused ? "denied" : "failed", reply.errorMessage().toStdString());
    }
    co_return reply;
}

// GeoClue over D-Bus. It has no permission to ask beforehand: its agent decides when a client starts, and a
// refusal fails the fix. Without the service on the bus the permission is denied forever.
class GeoClueGeolocation final : public GeolocationSource {
public:
    explicit GeoClueGeolocation(GeolocationSettings settings) : settings_(std::move(settings)) {}

    QCoro::Task<LocationPermission> checkPermission() override
    {
        QCoro::Task<bool> asking = reachable();
        const bool present = co_await std::move(asking);
        co_return present ? LocationPermission::whileInUse : LocationPermission::deniedForever;
    }

    QCoro::Task<LocationPermission> requestPermission() override
    {
        QCoro::Task<LocationPermission> asking = checkPermission();
        LocationPermission permission = co_await std::move(asking);
        co_return permission;
    }

    QCoro::Task<GeoPosition> currentPosition() override
    {
        QDBusConnection bus = connection();
        if (!bus.isConnected()) {
            throw GeolocationError("unavailable", "no bus for the location service");
        }
        const int timeout = settings_.timeoutMs;
        QDBusMessage get =
            QDBusMessage::createMethodCall(settings_.service, kManagerPath, kManager, QStringLiteral("GetClient"));
        QCoro::Task<QDBusMessage> getting = call(bus, get, timeout);
        const QDBusMessage client = co_await std::move(getting);
        const QString path = client.arguments().value(0).value<QDBusObjectPath>().path();
        if (path.isEmpty()) {
            throw GeolocationError("failed", "the location service gave no client");
        }
        QCoro::Task<> naming = setProperty(bus, path, QStringLiteral("DesktopId"), settings_.desktopId);
        co_await std::move(naming);
        QCoro::Task<> accuracy =
            setProperty(bus, path, QStringLiteral("RequestedAccuracyLevel"), QVariant::fromValue(kExactAccuracy));
        co_await std::move(accuracy);

        auto updates = std::make_shared<LocationUpdates>();
        bus.connect(settings_.service, path, kClient, QStringLiteral("LocationUpdated"), updates.get(),
                    SLOT(updated(QDBusObjectPath, QDBusObjectPath)));
        std::shared_ptr<TimerHandle> timer = std::make_shared<TimerHandle>();
        CallbackAwaitable<QString> located([updates, timer, timeout](std::function<void(QString)> done) {
            if (!updates->latest.isEmpty()) {
                done(updates->latest);
                return;
            }
            updates->onUpdated = done;
            *timer = Clock::instance().singleShot(timeout, [done] { done(QString()); });
        });
        const QDBusMessage start =
            QDBusMessage::createMethodCall(settings_.service, path, kClient, QStringLiteral("Start"));
        QCoro::Task<QDBusMessage> starting = call(bus, start, timeout);
        co_await std::move(starting);
        const QString location = co_await located;
        timer->cancel();
        bus.disconnect(settings_.service, path, kClient, QStringLiteral("LocationUpdated"), updates.get(),
                       SLOT(updated(QDBusObjectPath, QDBusObjectPath)));
        const QDBusMessage stop =
            QDBusMessage::createMethodCall(settings_.service, path, kClient, QStringLiteral("Stop"));
        bus.asyncCall(stop, timeout);
        if (location.isEmpty() || location == QLatin1String("/")) {
            throw GeolocationError("timeout", "the location service gave no position in time");
        }
        QCoro::Task<double> reading = number(bus, location, QStringLiteral("Latitude"));
        const double latitude = co_await std::move(reading);
        QCoro::Task<double> readingToo = number(bus, location, QStringLiteral("Longitude"));
        const double longitude = co_await std::move(readingToo);
        co_return GeoPosition{latitude, longitude};
    }

private:
    QDBusConnection connection() const
    {
        if (settings_.busAddress.isEmpty()) {
            return QDBusConnection::systemBus();
        }
        return QDBusConnection::connectToBus(settings_.busAddress, QStringLiteral("merovin-geolocation"));
    }

    QCoro::Task<bool> reachable() const
    {
        QDBusConnection bus = connection();
        if (!bus.isConnected()) {
            co_return false;
        }
        try {
            QDBusMessage owner = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
            owner << settings_.service;
            QCoro::Task<QDBusMessage> owning = call(bus, owner, settings_.timeoutMs);
            const QDBusMessage owned = co_await std::move(owning);
            const bool running = owned.arguments().value(0).toBool();
            if (running) {
                co_return true;
            }
            QDBusMessage activatable = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
            QCoro::Task<QDBusMessage> listing = call(bus, activatable, settings_.timeoutMs);
            const QDBusMessage names = co_await std::move(listing);
            co_return names.arguments().value(0).toStringList().contains(settings_.service);
        } catch (const GeolocationError&) {
            co_return false;
        }
    }

    QCoro::Task<> setProperty(QDBusConnection bus, QString path, QString name, QVariant value) const
    {
        QDBusMessage set = QDBusMessage::createMethodCall(settings_.service, path, kProperties, QStringLiteral("Set"));
        set << QString::fromLatin1(kClient) << name << QVariant::fromValue(QDBusVariant(value));
        QCoro::Task<QDBusMessage> setting = call(bus, set, settings_.timeoutMs);
        co_await std::move(setting);
    }

    QCoro::Task<double> number(QDBusConnection bus, QString path, QString name) const
    {
        QDBusMessage get = QDBusMessage::createMethodCall(settings_.service, path, kProperties, QStringLiteral("Get"));
        get << QString::fromLatin1(kLocation) << name;
        QCoro::Task<QDBusMessage> getting = call(bus, get, settings_.timeoutMs);
        const QDBusMessage answer = co_await std::move(getting);
        const QVariant value = answer.arguments().value(0).value<QDBusVariant>().variant();
        bool ok = false;
        const double result = value.toDouble(&ok);
        if (!ok) {
            throw GeolocationError("failed", "the location service gave no coordinates");
        }
        co_return result;
    }

    GeolocationSettings settings_;
};

} // namespace

std::unique_ptr<GeolocationSource> createGeoClueGeolocation(GeolocationSettings settings)
{
    return std::make_unique<GeoClueGeolocation>(std::move(settings));
}

} // namespace merovin

#include "geoclue_geolocation_linux.moc"
