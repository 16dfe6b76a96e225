#include "platform/os/worker_geolocation.h"

#include "platform/async/callback_awaitable.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <exception>
#include <variant>

namespace merovin {

namespace {

// Runs `call` on a pool thread and gives back its answer, or throws its error, on the application's thread.
template <typename T>
QCoro::Task<T> onWorker(std::function<T()> call)
{
    using Outcome = std::variant<T, std::exception_ptr>;
    CallbackAwaitable<Outcome> running([call](std::function<void(Outcome)> report) {
        QThreadPool::globalInstance()->start([call, report = std::move(report)] {
            Outcome outcome;
            try {
                outcome = call();
            } catch (...) {
                outcome = std::current_exception();
            }
            if (QCoreApplication* application = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    application, [report, outcome] { report(outcome); }, Qt::QueuedConnection);
            }
        });
    });
    Outcome outcome = co_await running;
    if (auto* failure = std::get_if<std::exception_ptr>(&outcome)) {
        std::rethrow_exception(*failure);
    }
    T answer = std::get<T>(std::move(outcome));
    co_return answer;
}

class WorkerGeolocation final : public GeolocationSource {
public:
    explicit WorkerGeolocation(BlockingLocationService service) : service_(std::move(service)) {}

    QCoro::Task<LocationPermission> checkPermission() override
    {
        return onWorker<LocationPermission>(service_.checkPermission);
    }
    QCoro::Task<LocationPermission> requestPermission() override
    {
        return onWorker<LocationPermission>(service_.requestPermission);
    }
    QCoro::Task<GeoPosition> currentPosition() override { return onWorker<GeoPosition>(service_.currentPosition); }

private:
    BlockingLocationService service_;
};

} // namespace

std::unique_ptr<GeolocationSource> createWorkerGeolocation(BlockingLocationService service)
{
    return std::make_unique<WorkerGeolocation>(std::move(service));
}

} // namespace merovin
