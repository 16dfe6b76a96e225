/*
 * Turns three blocking location functions into an awaitable position source. A factory moves them
 * into an adapter, whose methods hand the matching function to onWorker and return its task.
 */
#include "platform/os/worker_geolocation.h"

#include "platform/async/worker_call.h"

namespace merovin {

namespace {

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

// Callers get only the GeolocationSource interface, as the adapter's type is local to this source.
std::unique_ptr<GeolocationSource> createWorkerGeolocation(BlockingLocationService service)
{
    return std::make_unique<WorkerGeolocation>(std::move(service));
}

} // namespace merovin
