#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>

namespace merovin {

// Cuts a byte stream into UTF-8 lines at LF (a CR before the LF is dropped); bytes after the last LF wait
// for the next chunk, so a line or a character split across chunks comes out whole. A line longer than
// `limit` bytes (0: no limit) is refused: its bytes are dropped up to its LF and it is counted, and the
// lines after it come out as before. Each byte is looked at once.
class LineSplitter {
public:
    explicit LineSplitter(qsizetype limit = 0) : limit_(limit) {}

    QStringList feed(const QByteArray& chunk);
    // The unfinished last line, if any, once the stream has ended.
    QStringList finish();
    // The lines refused since the last call.
    int takeRefused() { return std::exchange(refused_, 0); }

private:
    qsizetype limit_;
    QByteArray pending_;
    bool skipping_ = false; // inside a refused line, until its LF
    int refused_ = 0;
};

} // namespace merovin
