#include "platform/os/backing_store_prefault.h"

#include "platform/os/memory_prefault.h"
#include "platform/os/window_system_flush.h"

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWidget>

namespace merovin {

BackingStorePrefault::BackingStorePrefault(QWidget* window)
{
    if (window == nullptr || !window->isWindow() || !memoryPrefaultAvailable()) {
        return;
    }
    (void)window->winId();
    QBackingStore* store = window->backingStore();
    if (store == nullptr) {
        return;
    }
    // The store makes its memory when it is first painted: an empty paint makes it at the window's size.
    store->resize(window->size());
    store->beginPaint(QRegion());
    QPaintDevice* device = store->paintDevice();
    const QImage* image =
        device != nullptr && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const uchar* bits = image != nullptr ? image->constBits() : nullptr;
    const std::size_t bytes = image != nullptr ? std::size_t(image->sizeInBytes()) : 0;
    store->endPaint();
    // The display server makes the window and its store while the view is built, not at the show's first answer.
    flushWindowSystemRequests();
    if (bits == nullptr || bytes == 0) {
        return;
    }
    worker_ = std::thread([this, bits, bytes] { prefaultWritable(bits, bytes, stopping_); });
}

BackingStorePrefault::~BackingStorePrefault()
{
    stop();
}

void BackingStorePrefault::stop()
{
    stopping_.store(true, std::memory_order_relaxed);
    if (worker_.joinable()) {
        worker_.join();
    }
}

} // namespace merovin
