/*
 * Turns a fetch callback into a decoded picture; a missing callback, a thrown std::exception and
 * undecodable bytes all end as a null image, so callers test one thing.
 */
#include "app/widgets/loyalty/stamp_image_fetch.h"

#include "platform/async/task_scope.h"

namespace merovin {

QCoro::Task<QImage> fetchStampImage(StampImageFetch fetch, QString url)
{
    QImage image;
    if (!fetch) {
        co_return image;
    }
    try {
        // The callback and address are by-value parameters, so they stay in the coroutine frame
        // during the wait.
        QCoro::Task<QByteArray> fetching = fetch(url);
        const QByteArray bytes = co_await std::move(fetching);
        if (!image.loadFromData(bytes)) {
            image = QImage();
        }
    } catch (const std::exception&) {
    }
    co_return image;
}

} // namespace merovin
