#pragma once

#include <QByteArray>
#include <QMutex>
#include <QWaitCondition>
#include <cstdint>

namespace merovin {

// A byte stream handed from the UI thread (the network answer) to the player's reading thread. Reads block
// until bytes arrive, the feed ends, fails or is cancelled. Thread-safe.
class MediaFeed {
public:
    // Bytes held before the reader takes them; a push beyond it fails the feed (the reader has stalled).
    explicit MediaFeed(qsizetype limitBytes = 64 * 1024 * 1024);

    void push(const QByteArray& bytes);
    // No more bytes: reads drain what is held, then see the end.
    void finish();
    // The source failed: reads drain what is held, then see an error.
    void fail();
    // Wakes and ends every read at once (the player is going).
    void cancel();

    // Up to `size` bytes into `buffer`: their number, 0 at the end, -1 after a failure or cancel.
    std::int64_t read(char* buffer, std::uint64_t size);
    std::int64_t bytesPushed() const;

private:
    mutable QMutex mutex_;
    QWaitCondition arrived_;
    QByteArray held_;
    qsizetype limit_;
    std::int64_t pushed_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    bool cancelled_ = false;
};

} // namespace merovin
