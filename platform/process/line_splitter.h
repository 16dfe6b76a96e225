#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace merovin {

// Cuts a byte stream into UTF-8 lines at LF (a CR before the LF is dropped); bytes after the last LF wait
// for the next chunk, so a line or a character split across chunks comes out whole.
class LineSplitter {
public:
    QStringList feed(const QByteArray& chunk);
    // The unfinished last line, if any, once the stream has ended.
    QStringList finish();

private:
    QByteArray pending_;
};

} // namespace merovin
