/*
 * Wraps a blocking location service with createWorkerGeolocation and checks where its calls run
 * and where their answers arrive. NotedService supplies the blocking functions and records the
 * thread of the latest call, which the tests compare with their own thread. A second test lets the
 * service throw and expects the same error code at the awaiter.
 */
#include "platform/os/worker_geolocation.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// A blocking service that notes the threads it is called on.
struct NotedService {
    // Written on the worker and read on the test's thread, hence atomic. Each call overwrites it,
    // so it must be checked before the next call.
    std::atomic<QThread*> calledOn{nullptr};
    LocationPermission permission = LocationPermission::denied;
    LocationPermission afterRequest = LocationPermission::whileInUse;
    std::optional<GeoPosition> fix = GeoPosition{45.815, 15.982};

    // The functions capture this object by pointer, so it has to outlive the source built from
    // them. The tests declare it first, so it is destroyed last.
    BlockingLocationService service()
    {
        BlockingLocationService calls;
        calls.checkPermission = [this] {
            calledOn = QThread::currentThread();
            return permission;
        };
        calls.requestPermission = [this] {
            calledOn = QThread::currentThread();
            return afterRequest;
        };
        calls.currentPosition = [this] {
            calledOn = QThread::currentThread();
            if (!fix) {
                throw GeolocationError("timeout", "no position in time");
            }
            return *fix;
        };
        return calls;
    }
};

TEST(WorkerGeolocation, EachCallBlocksOnAWorkerAndAnswersOnTheApplicationsThread)
{
    NotedService noted;
    const std::unique_ptr<GeolocationSource> geo = createWorkerGeolocation(noted.service());
    QThread* const main = QThread::currentThread();

    EXPECT_EQ(test::runTask(geo->checkPermission()), LocationPermission::denied);
    EXPECT_NE(noted.calledOn.load(), main);
    EXPECT_EQ(test::runTask(geo->requestPermission()), LocationPermission::whileInUse);
    // The thread has to be noted inside the coroutine, right after the await. Once runTask has
    // returned, the code is on the test's thread anyway and the comparison would prove nothing.
    const auto located = [&]() -> QCoro::Task<std::pair<GeoPosition, QThread*>> {
        QCoro::Task<GeoPosition> locating = geo->currentPosition();
        const GeoPosition position = co_await std::move(locating);
        co_return std::pair(position, QThread::currentThread());
    };
    const auto [position, answeredOn] = test::runTask(located());
    EXPECT_DOUBLE_EQ(position.latitude, 45.815);
    EXPECT_DOUBLE_EQ(position.longitude, 15.982);
    EXPECT_NE(noted.calledOn.load(), main);
    EXPECT_EQ(answeredOn, main);
}

TEST(WorkerGeolocation, AFailureOnTheWorkerReachesTheAwaiterWithItsCode)
{
    NotedService noted;
    noted.fix.reset();
    const std::unique_ptr<GeolocationSource> geo = createWorkerGeolocation(noted.service());
    try {
        test::runTask(geo->currentPosition());
        // Reached when no exception came, which would otherwise let the test pass unnoticed.
        ADD_FAILURE() << "a position without a fix";
    } catch (const GeolocationError& error) {
        EXPECT_EQ(error.failureCode().value, "timeout");
    }
}

} // namespace
} // namespace merovin
