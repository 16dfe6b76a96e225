#pragma once

#include "platform/http/http_headers.h"

#include <QByteArray>
#include <QString>

namespace merovin {

// Incremental parser of one HTTP/1.x answer: the status line and fields within a size limit, then the body
// framed by Content-Length, by chunks or by the connection's end, decoded as it arrives. Interim (1xx)
// answers are skipped.
class HttpResponseParser {
public:
    struct Limits {
        qint64 maxHeaderBytes = 64 * 1024; // status line and fields
        int maxFields = 256;
    };

    enum class State { head, body, complete, failed };
    enum class Failure { none, malformed, headerTooLarge };

    explicit HttpResponseParser(QByteArray method);
    HttpResponseParser(QByteArray method, Limits limits);

    // Takes bytes as they arrive; decoded body bytes are appended to `body`. Bytes after a complete answer are
    // kept aside (see hasLeftover).
    State feed(QByteArrayView bytes, QByteArray& body);
    // The connection ended: an answer framed by its end is then complete; false when the answer is not whole.
    bool finishAtClose();

    State state() const { return state_; }
    Failure failure() const { return failure_; }
    QString failureText() const { return failureText_; }
    int status() const { return status_; }
    const HttpHeaders& headers() const { return headers_; }
    // Whether any byte of an answer has arrived.
    bool receivedAnything() const { return received_ > 0; }
    // Body bytes decoded so far.
    qint64 bodyBytes() const { return bodyBytes_; }
    // The length the fields name, or -1.
    qint64 declaredLength() const { return framing_ == Framing::length ? declaredLength_ : -1; }
    // After complete: whether the connection may carry another request.
    bool keepsConnection() const;
    bool hasLeftover() const { return !buffer_.isEmpty(); }

private:
    enum class Framing { none, length, chunked, untilClose };
    enum class ChunkPart { size, data, dataEnd, trailer };

    State fail(Failure failure, QString text);
    State parseHead();
    bool readStatusLine(QByteArrayView line);
    bool readFields(QByteArrayView block);
    void chooseFraming();
    State parseBody(QByteArray& body);
    State parseChunks(QByteArray& body);

    QByteArray method_;
    Limits limits_;
    State state_ = State::head;
    Failure failure_ = Failure::none;
    QString failureText_;
    QByteArray buffer_;
    qint64 received_ = 0;
    int status_ = 0;
    bool http10_ = false;
    HttpHeaders headers_;
    Framing framing_ = Framing::none;
    qint64 declaredLength_ = 0;
    qint64 bodyLeft_ = 0;
    qint64 bodyBytes_ = 0;
    ChunkPart chunkPart_ = ChunkPart::size;
    qint64 chunkLeft_ = 0;
};

} // namespace merovin
