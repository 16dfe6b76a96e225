#pragma once

#include "platform/http/http_message.h"

#include <QByteArray>
#include <optional>
#include <utility>

namespace merovin {

// Incremental parser of HTTP/1.x requests with a Content-Length or a chunked body (the only transfer coding
// taken). Feed bytes as they arrive; once a request is complete take it, and the bytes after it start the next.
class HttpRequestParser {
public:
    struct Limits {
        qint64 maxRequestBytes = 8 * 1024 * 1024; // request line, fields and body together
        qint64 maxHeaderBytes = 64 * 1024;        // request line and fields
    };

    enum class State { needMore, complete, failed };

    explicit HttpRequestParser(Limits limits);

    State feed(QByteArrayView bytes);
    State state() const { return state_; }

    // After Complete: the request; parsing goes on with any bytes that followed it.
    HttpRequest takeRequest();

    // After Failed: the status to answer with (400, 413, 431, 501, 505).
    int errorStatus() const { return errorStatus_; }
    // Whether some bytes of a request not yet complete have arrived.
    bool hasPartialRequest() const { return !buffer_.isEmpty() || headerParsed_; }
    // Whether the line and fields of the request being read are all in.
    bool headerComplete() const { return headerParsed_; }
    // True once when the fields of the request being read asked for `Expect: 100-continue` and its body is
    // still to come.
    bool takeContinueRequest() { return std::exchange(continuePending_, false); }
    // Whether the connection should close after answering this request.
    static bool wantsClose(const HttpRequest& request, bool http10);
    bool lastWasHttp10() const { return lastHttp10_; }
    // After Failed: how many bytes of the refused request are still to come, or -1 when unknown.
    qint64 unreadBytes() const { return unreadBytes_; }

private:
    State parse();
    State parseChunks();
    State fail(int status);
    bool parseHead(QByteArrayView head);
    bool parseTransferCoding();

    Limits limits_;
    State state_ = State::needMore;
    int errorStatus_ = 0;
    qint64 unreadBytes_ = -1;
    QByteArray buffer_;
    bool headerParsed_ = false;
    qint64 headerBytes_ = 0;
    qint64 contentLength_ = 0;
    // A chunked body: the head is dropped from the buffer once read, the buffer then starts at the next
    // chunk's size line, or at its data while `chunkLeft_` bytes of it are to come, or at the trailer fields.
    enum class ChunkPart { size, data, trailer };
    bool chunked_ = false;
    ChunkPart chunkPart_ = ChunkPart::size;
    qint64 chunkLeft_ = 0;
    qint64 chunkedBytes_ = 0; // raw bytes of the chunked body read so far
    bool http10_ = false;
    bool lastHttp10_ = false;
    bool continuePending_ = false;
    HttpRequest current_;
};

} // namespace merovin
