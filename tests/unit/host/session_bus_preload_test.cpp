// The session bus connection the host makes ahead of the toolkit's accessibility bridge.
#ifdef __linux__

#include "host/session_bus_preload.h"

#include <QDBusConnection>
#include <QProcess>
#include <gtest/gtest.h>

using namespace merovin::host;

// The worker's connection is the process's own: asked on the UI thread once the bus has gone, it is still the
// one the worker made, with the name the bus gave it.
TEST(SessionBusPreload, TheUiThreadFindsTheConnectionTheWorkerMade)
{
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000)) {
        GTEST_SKIP() << "no dbus-daemon";
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.readLine().trimmed());
    {
        const SessionBusPreload preload = preloadSessionBus(); // awaited as it goes
    }
    daemon.kill();
    daemon.waitForFinished(5000);
    EXPECT_FALSE(QDBusConnection::sessionBus().baseService().isEmpty());
}

#endif
