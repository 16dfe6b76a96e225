#include "app/utils/queued_loader.h"

namespace merovin {

QueuedLoader::QueuedLoader(Load load) : load_(std::move(load)) {}

QCoro::Task<> QueuedLoader::call()
{
    std::shared_ptr<Drain> drain = drain_;
    if (!drain) {
        drain = std::make_shared<Drain>();
        drain_ = drain;
        runDrain(drain); // runs on by itself; its end is reported through the drain
    } else {
        followUp_ = true;
    }
    return waitFor(std::move(drain));
}

QCoro::Task<> QueuedLoader::waitFor(std::shared_ptr<Drain> drain)
{
    co_await Drain::wait(std::move(drain));
}

QCoro::Task<> QueuedLoader::runDrain(std::shared_ptr<Drain> drain)
{
    std::exception_ptr failure;
    do {
        followUp_ = false;
        try {
            co_await load_();
        } catch (...) {
            failure = std::current_exception();
        }
    } while (!failure && followUp_);
    if (drain_ == drain) {
        drain_.reset();
    }
    if (failure) {
        drain->fail(failure);
    } else {
        drain->complete(true);
    }
}

} // namespace merovin
