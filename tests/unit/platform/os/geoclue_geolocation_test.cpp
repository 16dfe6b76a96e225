#include "platform/async/fakes/fake_clock.h"
#include "platform/os/geolocation.h"
#include "tests/support/run_task.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace merovin {
namespace {

const QString kService = QStringLiteral("org.freedesktop.GeoClue2.Test");
const QString kClientPath = QStringLiteral("/org/freedesktop/GeoClue2/Client/1");
const QString kLocationPath = QStringLiteral("/org/freedesktop/GeoClue2/Location/1");

// A stand-in of GeoClue's manager, client and location objects: one client, one fix on Start (or a refusal).
class FakeGeoClue final : public QDBusVirtualObject {
public:
    // Read when Start arrives, so a test sets it before it asks for a position.
    bool refuse = false;
    // The member names in the order in which the messages arrived, including those the fake does
    // not handle.
    QStringList calls;
    QMap<QString, QVariant> clientProperties;

    QString introspect(const QString&) const override { return {}; }
    // Answers the messages for all three objects and tells them apart by member name alone,
    // without looking at path or interface. Returning false leaves the message unhandled, and Qt
    // then replies with an error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusConnection bus(connection);
        const QString member = message.member();
        calls.append(member);
        if (member == QLatin1String("GetClient")) {
            bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(kClientPath))));
        } else if (member == QLatin1String("Set")) {
            // Set carries the interface, the property name and the value wrapped in a D-Bus
            // variant, hence positions 1 and 2 and the unwrapping.
            clientProperties.insert(message.arguments().value(1).toString(),
                                    message.arguments().value(2).value<QDBusVariant>().variant());
            bus.send(message.createReply());
        } else if (member == QLatin1String("Start")) {
            if (refuse) {
                bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                                  QStringLiteral("not allowed")));
                // The error reply is the answer, so the message counts as handled; returning here
                // also keeps the location signal from being sent.
                return true;
            }
            // The reply goes out before the signal, so the caller learns that Start worked before
            // the location arrives.
            bus.send(message.createReply());
            QDBusMessage moved = QDBusMessage::createSignal(
                kClientPath, QStringLiteral("org.freedesktop.GeoClue2.Client"), QStringLiteral("LocationUpdated"));
            // The signal carries the old and the new location path; "/" stands for no earlier
            // location.
            moved << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))
                  << QVariant::fromValue(QDBusObjectPath(kLocationPath));
            bus.send(moved);
        } else if (member == QLatin1String("Stop")) {
            bus.send(message.createReply());
        } else if (member == QLatin1String("Get")) {
            // Get carries the interface and then the property name. Any property other than
            // Latitude, Longitude among them, is answered with 15.9775.
            const bool latitude = message.arguments().value(1).toString() == QLatin1String("Latitude");
            bus.send(message.createReply(QVariant::fromValue(QDBusVariant(latitude ? 45.8131 : 15.9775))));
        } else {
            return false;
        }
        return true;
    }
};

// A private message bus with the stand-in registered on it, or none without a dbus-daemon.
class GeoClueGeolocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With --nofork the daemon stays the child process that TearDown kills, and
        // --print-address writes the bus address to its output, where it is read below.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) {
            GTEST_SKIP() << "no dbus-daemon";
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("fake-geoclue"));
        ASSERT_TRUE(bus.isConnected());
        // SubPath passes on messages for every path below this one, so one fake can serve the
        // manager, the client and the location.
        ASSERT_TRUE(
            bus.registerVirtualObject(QStringLiteral("/org/freedesktop/GeoClue2"), &fake_, QDBusConnection::SubPath));
        // The name is claimed last, so whoever finds the service on the bus also finds its
        // objects.
        ASSERT_TRUE(bus.registerService(kService));
    }
    void TearDown() override
    {
        // Qt returns the existing connection when a name is used again. Both names are dropped, so
        // that the next test does not get a connection to the daemon killed here.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-geoclue"));
        QDBusConnection::disconnectFromBus(QStringLiteral("merovin-geolocation"));
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    // By default the source looks for the fake's name; another name acts as a service that is not
    // on the bus. The timeout limits how long a request without an answer can hold up a test.
    std::unique_ptr<GeolocationSource> source(const QString& service = kService) const
    {
        GeolocationSettings settings;
        settings.busAddress = address_;
        settings.service = service;
        settings.timeoutMs = 2000;
        return createSystemGeolocation(settings);
    }

    FakeClock clock_;
    // Declared after the clock it refers to, so it is destroyed first and the clock is still there
    // until then.
    ScopedClockOverride clockOverride_{clock_};
    QProcess daemon_;
    QString address_;
    FakeGeoClue fake_;
};

TEST_F(GeoClueGeolocationTest, TheServiceOnTheBusGivesItsExactFix)
{
    std::unique_ptr<GeolocationSource> geo = source();
    EXPECT_EQ(test::runTask(geo->checkPermission()), LocationPermission::whileInUse);
    const GeoPosition position = test::runTask(geo->currentPosition());
    EXPECT_DOUBLE_EQ(position.latitude, 45.8131);
    EXPECT_DOUBLE_EQ(position.longitude, 15.9775);
    // The properties reached the fake through Set, so this checks what went over the bus and not
    // the source's own state.
    EXPECT_EQ(fake_.clientProperties.value(QStringLiteral("DesktopId")).toString(), QStringLiteral("merovin"));
    EXPECT_EQ(fake_.clientProperties.value(QStringLiteral("RequestedAccuracyLevel")).toUInt(), 8u);
    EXPECT_TRUE(fake_.calls.contains(QStringLiteral("Start")));
}

TEST_F(GeoClueGeolocationTest, ARefusalOrAMissingServiceGivesNoPosition)
{
    fake_.refuse = true;
    std::unique_ptr<GeolocationSource> geo = source();
    try {
        test::runTask(geo->currentPosition());
        // Reached only if no exception was thrown, which must fail the test.
        ADD_FAILURE() << "a refused client gave a position";
    } catch (const GeolocationError& error) {
        EXPECT_EQ(error.failureCode().value, "denied");
    }
    // Nothing on the private bus owns this name. The permission check must report that as a value
    // and not throw.
    std::unique_ptr<GeolocationSource> missing = source(QStringLiteral("org.freedesktop.GeoClue2.Absent"));
    EXPECT_EQ(test::runTask(missing->checkPermission()), LocationPermission::deniedForever);
}

} // namespace
} // namespace merovin
