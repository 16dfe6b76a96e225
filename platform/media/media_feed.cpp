/*
 * Passes media bytes from a producer to a blocking reader through one buffer. A mutex guards all
 * state, and each change that can end a wait wakes the reader.
 */
#include "platform/media/media_feed.h"

#include <QMutexLocker>
#include <algorithm>
#include <cstring>

namespace merovin {

MediaFeed::MediaFeed(qsizetype limitBytes) : limit_(limitBytes)
{
}

void MediaFeed::push(const QByteArray& bytes)
{
    QMutexLocker lock(&mutex_);
    if (finished_ || failed_ || cancelled_) {
        return;
    }
    held_.append(bytes);
    pushed_ += bytes.size();
    // The limit applies to unread bytes, not the total: with limit 100 and 60 held, pushing 50
    // makes 110, drops everything and fails the feed.
    if (held_.size() > limit_) {
        held_.clear();
        failed_ = true;
    }
    arrived_.wakeAll();
}

void MediaFeed::finish()
{
    QMutexLocker lock(&mutex_);
    finished_ = true;
    arrived_.wakeAll();
}

void MediaFeed::fail()
{
    QMutexLocker lock(&mutex_);
    failed_ = true;
    arrived_.wakeAll();
}

void MediaFeed::cancel()
{
    QMutexLocker lock(&mutex_);
    cancelled_ = true;
    arrived_.wakeAll();
}

std::int64_t MediaFeed::read(char* buffer, std::uint64_t size)
{
    QMutexLocker lock(&mutex_);
    while (held_.isEmpty() && !finished_ && !failed_ && !cancelled_) {
        arrived_.wait(&mutex_);
    }
    // Cancelling wins over held bytes. After finish() or fail(), what is still held is delivered
    // first, then 0 or -1.
    if (cancelled_) {
        return -1;
    }
    if (held_.isEmpty()) {
        return failed_ ? -1 : 0;
    }
    // Reads can be short: 10 held and 4 asked returns 4 and keeps 6.
    const qsizetype count = std::min<qsizetype>(held_.size(), static_cast<qsizetype>(size));
    std::memcpy(buffer, held_.constData(), static_cast<size_t>(count));
    held_.remove(0, count);
    return count;
}

std::int64_t MediaFeed::bytesPushed() const
{
    QMutexLocker lock(&mutex_);
    return pushed_;
}

} // namespace merovin
