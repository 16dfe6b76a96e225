#include "app/utils/queued_loader.h"

namespace merovin {

QueuedLoader::QueuedLoader(Load load) : load_(std::move(load))
{
}

QCoro::Task<> QueuedLoader::call()
{
    // A copy: the run may end, and clear the current drain, before this call returns.
    Drain drain = drain_.value_or(Drain());
    if (!drain_) {
        drain_ = drain;
        // Its end is reported through the drain.
        scope_.start([this, drain] { return runDrain(drain); });
    } else {
        followUp_ = true;
    }
    return drain.wait();
}

QCoro::Task<> QueuedLoader::runDrain(Drain drain)
{
    std::exception_ptr failure;
    do {
        followUp_ = false;
        try {
            co_await load_();
        } catch (...) {
            failure = std::current_exception();
            if (isCancellation(failure)) {
                end(drain, failure); // the callers are told, and the run unwinds
                throw;
            }
        }
    } while (!failure && followUp_);
    end(drain, failure);
}

void QueuedLoader::end(Drain drain, const std::exception_ptr& failure)
{
    if (drain_ == drain) {
        drain_.reset();
    }
    if (failure) {
        drain.fail(failure);
    } else {
        drain.complete();
    }
}

} // namespace merovin
