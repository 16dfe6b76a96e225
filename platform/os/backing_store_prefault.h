#pragma once

#include <atomic>
#include <thread>

class QWidget;

namespace merovin {

// Makes a top-level widget's native window and its backing store now, at the widget's size, sends that to the
// display server, and maps the store's memory on a worker, so that the window's first frame neither waits for
// the server nor faults that memory in. The worker is stopped and awaited by stop() or when the prefault goes.
// Nothing where memory cannot be mapped ahead.
class BackingStorePrefault {
public:
    explicit BackingStorePrefault(QWidget* window);
    ~BackingStorePrefault();
    BackingStorePrefault(const BackingStorePrefault&) = delete;
    BackingStorePrefault& operator=(const BackingStorePrefault&) = delete;

    // Ends the worker, at most a few pages later; the store may be remade or freed from then on.
    void stop();

private:
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

} // namespace merovin
