#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

namespace merovin {

// Incremental decoder of a server-sent event stream. Only `data:` lines count: each adds its value with the
// white space at its start removed; a blank line ends the frame, whose data lines are joined with "\n".
// Lines end at LF, CRLF or a lone CR, also when a CR ends one chunk and its LF starts the next. Other
// lines (`event:`, `id:`, comments) are ignored. A byte order mark at the start of the stream is skipped.
class SseDecoder {
public:
    SseDecoder();

    // The frames completed by this chunk.
    QStringList feed(QByteArrayView chunk);
    // End of the stream: a last line without a line end still counts, and collected data lines form a last
    // frame.
    QStringList finish();

    // The characters of the frame still open (its data lines and the line under way).
    qsizetype pendingSize() const;

    // Whether the stream held bytes that are not UTF-8 (they decode as U+FFFD).
    bool hasError() const { return error_; }

    // Removes the white space that leads a data value (the Unicode white space set and U+FEFF).
    static QString trimLeadingWhiteSpace(QStringView text);

private:
    void consume(QStringView text, QStringList& frames);
    void endLine(QStringList& frames);

    QStringDecoder utf8_;
    QByteArray tail_;
    QString line_;
    QStringList dataLines_;
    bool afterCr_ = false;
    bool error_ = false;
};

} // namespace merovin
