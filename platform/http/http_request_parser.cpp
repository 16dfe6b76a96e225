/*
 * Turns the bytes of one connection into requests, one at a time. Bytes collect in a single
 * buffer; parse() waits for the whole head, then either for a body of the declared length or for
 * chunks, which it decodes into the request as they come in. A complete request stays put, with
 * later bytes only stored behind it, until takeRequest() moves it out, resets the per-request
 * fields and parses what is left, so pipelined requests come out in order. A failure is final for
 * feed(): the buffer is dropped and further bytes are ignored.
 */
#include "platform/http/http_request_parser.h"

#include <algorithm>

namespace merovin {

namespace {

bool isTokenChar(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Tab passes, as do bytes from 0x80 up; NUL, CR, LF and the other control bytes do not. The cast
// matters: where char is signed, a byte such as 0xE9 would be negative and be taken for a control
// byte.
bool isFieldValue(QByteArrayView text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

bool isTargetChar(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F;
}

// Digits only, so a sign or an inner blank is refused. 18 digits stay below 10^18, which leaves a
// qint64 room for the header size that parse() adds to the result.
std::optional<qint64> parseLength(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return text.toLongLong();
}

// A chunk's size in hex, any extension after ';' ignored; none when malformed or beyond 2^60.
std::optional<qint64> parseChunkSize(QByteArrayView line)
{
    // "1A;name=x" is cut to "1A" and gives 26. Fifteen hex digits are 60 bits, so the conversion
    // below cannot overflow.
    if (const qsizetype semicolon = line.indexOf(';'); semicolon >= 0) {
        line = line.first(semicolon);
    }
    line = line.trimmed();
    if (line.isEmpty() || line.size() > 15 || !std::all_of(line.begin(), line.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        })) {
        return std::nullopt;
    }
    return line.toLongLong(nullptr, 16);
}

} // namespace

HttpRequestParser::HttpRequestParser(Limits limits) : limits_(limits)
{
}

HttpRequestParser::State HttpRequestParser::feed(QByteArrayView bytes)
{
    if (state_ == State::failed) {
        return state_;
    }
    // Also done while a finished request waits to be taken: these bytes belong to the next one and
    // are not looked at until takeRequest().
    buffer_.append(bytes);
    if (state_ == State::complete) {
        return state_;
    }
    return state_ = parse();
}

HttpRequest HttpRequestParser::takeRequest()
{
    HttpRequest request = std::move(current_);
    current_ = HttpRequest();
    // Saved before the reset, because the parse() below may read the next request's head and set
    // http10_ for that one. The caller needs the version of the request it is being handed.
    lastHttp10_ = http10_;
    continuePending_ = false;
    headerParsed_ = false;
    headerBytes_ = 0;
    contentLength_ = 0;
    chunked_ = false;
    chunkPart_ = ChunkPart::size;
    chunkLeft_ = 0;
    chunkedBytes_ = 0;
    http10_ = false;
    state_ = State::needMore;
    // Bytes already buffered may hold another whole request or a bad one, so state() can be
    // complete or failed again as soon as this returns.
    state_ = parse();
    return request;
}

// HTTP/1.1 keeps the connection unless told "close"; HTTP/1.0 closes it unless told "keep-alive".
// Options are compared as whole comma-separated items, without regard to case: "Keep-Alive,
// Upgrade" keeps an HTTP/1.0 connection open.
bool HttpRequestParser::wantsClose(const HttpRequest& request, bool http10)
{
    const QByteArray connection = request.headers.value("Connection").toLower();
    const QList<QByteArray> options = connection.split(',');
    const auto has = [&options](QByteArrayView option) {
        return std::any_of(options.begin(), options.end(),
                           [option](const QByteArray& value) { return value.trimmed() == option; });
    };
    return http10 ? !has("keep-alive") : has("close");
}

// Records the failure but leaves state_ to the caller: parse() passes State::failed on to feed()
// or takeRequest(), which store it. Views into buffer_ are invalid afterwards, so callers return
// at once.
HttpRequestParser::State HttpRequestParser::fail(int status)
{
    errorStatus_ = status;
    // Must be worked out before the buffer is cleared. With a head of 200 bytes, a Content-Length
    // of 1000 and 500 bytes buffered, 700 are still to come. A head that was not accepted, or a
    // chunked body, gives -1.
    unreadBytes_ =
        headerParsed_ && !chunked_ ? std::max<qint64>(0, headerBytes_ + contentLength_ - buffer_.size()) : -1;
    buffer_.clear();
    return State::failed;
}

HttpRequestParser::State HttpRequestParser::parse()
{
    if (!headerParsed_) {
        // Blank lines ahead of a request line are ignored.
        while (buffer_.startsWith("\r\n")) {
            buffer_.remove(0, 2);
        }
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        // The smaller limit applies and also picks the status: 413 when the whole-request limit is
        // the one reached (or both are equal), 431 when it is the header limit, as with the
        // defaults.
        const qint64 headerLimit = std::min(limits_.maxHeaderBytes, limits_.maxRequestBytes);
        if (end < 0) {
            // An unfinished head is refused as soon as it outgrows the limit, so the buffer does
            // not grow while waiting for a blank line.
            if (buffer_.size() > headerLimit) {
                return fail(headerLimit == limits_.maxRequestBytes ? 413 : 431);
            }
            return State::needMore;
        }
        // The four bytes of the closing blank line count as part of the head, but parseHead() is
        // given the text without them.
        headerBytes_ = end + 4;
        if (headerBytes_ > headerLimit) {
            return fail(headerLimit == limits_.maxRequestBytes ? 413 : 431);
        }
        if (!parseHead(QByteArrayView(buffer_).first(end))) {
            return State::failed;
        }
        // Set before the size check, so that fail() can tell from the declared length how much of
        // the body is still on its way.
        headerParsed_ = true;
        if (headerBytes_ + contentLength_ > limits_.maxRequestBytes) {
            return fail(413);
        }
        const bool expectsContinue =
            !http10_ && current_.headers.value("Expect").trimmed().compare("100-continue", Qt::CaseInsensitive) == 0;
        if (chunked_) {
            // From here on the buffer starts at the first chunk's size line. headerBytes_ keeps
            // its value, since the limits in parseChunks() still count the head.
            buffer_.remove(0, headerBytes_);
            const State body = parseChunks();
            // Only while not a single body byte has arrived; a peer that has begun to send is no
            // longer waiting for the interim answer.
            continuePending_ = expectsContinue && body == State::needMore && chunkedBytes_ == 0 && buffer_.isEmpty();
            return body;
        }
        continuePending_ = expectsContinue && contentLength_ > 0 && buffer_.size() < headerBytes_ + contentLength_;
    }
    if (chunked_) {
        return parseChunks();
    }
    if (buffer_.size() < headerBytes_ + contentLength_) {
        return State::needMore;
    }
    current_.body = buffer_.mid(headerBytes_, contentLength_);
    // What remains is the start of the next request.
    buffer_.remove(0, headerBytes_ + contentLength_);
    return State::complete;
}

// The body in chunked transfer coding: decoded into the request's body under the same size limit as a
// Content-Length body; trailer fields are read and dropped.
HttpRequestParser::State HttpRequestParser::parseChunks()
{
    // The framing may add to the body's bytes, but not without end.
    const qint64 rawLimit = 2 * limits_.maxRequestBytes;
    // Each pass uses up one size line, one whole chunk of data or one trailer line. The loop is
    // left when bytes run short, on a failure, or at the blank line that ends the trailer.
    for (;;) {
        if (chunkPart_ == ChunkPart::data) {
            // The data is taken only once the whole chunk and its closing CRLF are here; until
            // then it stays in the buffer and chunkLeft_ does not change.
            if (buffer_.size() < chunkLeft_ + 2) {
                return headerBytes_ + chunkedBytes_ + buffer_.size() > rawLimit ? fail(413) : State::needMore;
            }
            if (QByteArrayView(buffer_).sliced(chunkLeft_, 2) != "\r\n") {
                return fail(400);
            }
            current_.body.append(QByteArrayView(buffer_).first(chunkLeft_));
            buffer_.remove(0, chunkLeft_ + 2);
            chunkedBytes_ += chunkLeft_ + 2;
            chunkPart_ = ChunkPart::size;
            continue;
        }
        const qsizetype end = buffer_.indexOf("\r\n");
        if (end < 0) {
            if (buffer_.size() > limits_.maxHeaderBytes) {
                return fail(chunkPart_ == ChunkPart::size ? 400 : 431);
            }
            return headerBytes_ + chunkedBytes_ + buffer_.size() > rawLimit ? fail(413) : State::needMore;
        }
        const QByteArrayView line = QByteArrayView(buffer_).first(end);
        if (chunkPart_ == ChunkPart::size) {
            const std::optional<qint64> size = parseChunkSize(line);
            if (!size) {
                return fail(400);
            }
            // Checked against the announced size, so an oversized chunk is refused before its data
            // arrives.
            if (headerBytes_ + current_.body.size() + *size > limits_.maxRequestBytes) {
                return fail(413);
            }
            chunkLeft_ = *size;
            // A chunk of size 0 ends the data; trailer fields, or just the blank line, follow it.
            chunkPart_ = *size == 0 ? ChunkPart::trailer : ChunkPart::data;
        } else if (line.isEmpty()) {
            buffer_.remove(0, end + 2);
            return State::complete;
        } else {
            // Trailer fields are dropped, yet a malformed one still fails the request.
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0 || !isToken(line.first(colon)) || !isFieldValue(line.sliced(colon + 1))) {
                return fail(400);
            }
        }
        buffer_.remove(0, end + 2);
        chunkedBytes_ += end + 2;
        // Tiny chunks reach this limit long before the body limit: "1", CRLF, one byte, CRLF is
        // six raw bytes for one byte of body.
        if (headerBytes_ + chunkedBytes_ > rawLimit) {
            return fail(413);
        }
    }
}

// Transfer-Encoding: only "chunked", alone, is taken (400 beside a Content-Length or in HTTP/1.0, 501 for
// any other coding).
bool HttpRequestParser::parseTransferCoding()
{
    if (current_.headers.contains("Content-Length") || http10_) {
        fail(400);
        return false;
    }
    // Repeated fields and comma lists are joined into one list in order, with empty items left
    // out.
    QList<QByteArray> codings;
    for (const QByteArray& field : current_.headers.values("Transfer-Encoding")) {
        for (const QByteArray& coding : field.split(',')) {
            if (!coding.trimmed().isEmpty()) {
                codings.append(coding.trimmed().toLower());
            }
        }
    }
    if (codings != QList<QByteArray>{"chunked"}) {
        // "chunked, gzip" gives 400 because chunked must come last; "gzip, chunked" and "gzip"
        // give 501. An empty list gives 501 too, and last() is not reached for it.
        fail(codings.contains("chunked") && codings.last() != "chunked" ? 400 : 501);
        return false;
    }
    chunked_ = true;
    return true;
}

bool HttpRequestParser::parseHead(QByteArrayView head)
{
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    const auto stripCr = [](const QByteArray& line) {
        return line.endsWith('\r') ? QByteArrayView(line).chopped(1) : QByteArrayView(line);
    };

    const QByteArrayView requestLine = stripCr(lines.first());
    // Split at every single space, so a doubled space makes a fourth part and the line is refused.
    const QList<QByteArray> parts = requestLine.toByteArray().split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty() ||
        !std::all_of(parts[1].begin(), parts[1].end(), isTargetChar)) {
        fail(400);
        return false;
    }
    if (parts[2] == "HTTP/1.1") {
        http10_ = false;
    } else if (parts[2] == "HTTP/1.0") {
        http10_ = true;
    } else if (parts[2].startsWith("HTTP/")) {
        fail(505);
        return false;
    } else {
        fail(400);
        return false;
    }
    if (!parts[1].startsWith('/')) {
        fail(400); // only origin-form targets
        return false;
    }
    current_.method = parts[0];
    current_.target = parts[1];
    // "/a?b=1#c" gives the path "/a" and the query "b=1", while target keeps the full text.
    const qsizetype question = current_.target.indexOf('?');
    current_.rawPath = question < 0 ? current_.target : current_.target.first(question);
    current_.rawQuery = question < 0 ? QByteArray() : current_.target.sliced(question + 1);
    if (const qsizetype hash = current_.rawQuery.indexOf('#'); hash >= 0) {
        current_.rawQuery.truncate(hash);
    }

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = stripCr(lines[i]);
        const qsizetype colon = line.indexOf(':');
        // Folded continuation lines and white space before the colon are refused.
        if (colon <= 0 || !isToken(line.first(colon))) {
            fail(400);
            return false;
        }
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (!isFieldValue(value)) {
            fail(400);
            return false;
        }
        current_.headers.add(line.first(colon).toByteArray(), value.toByteArray());
    }

    // HTTP/1.1 requires exactly one Host field; HTTP/1.0 allows none.
    if (const qsizetype hosts = current_.headers.values("Host").size(); hosts > 1 || (hosts == 0 && !http10_)) {
        fail(400);
        return false;
    }
    // A chunked request is settled here, and contentLength_ stays 0 for it.
    if (current_.headers.contains("Transfer-Encoding")) {
        return parseTransferCoding();
    }
    const QList<QByteArray> lengths = current_.headers.values("Content-Length");
    contentLength_ = 0;
    if (!lengths.isEmpty()) {
        std::optional<qint64> length;
        // Repeated lengths are accepted when their numbers agree, so "5" and "005" pass together,
        // but a list in one field such as "5, 5" is not a number and fails.
        for (const QByteArray& text : lengths) {
            const std::optional<qint64> parsed = parseLength(text.trimmed());
            if (!parsed || (length && *length != *parsed)) {
                // More than 18 characters counts as too large (413); other malformed or
                // conflicting values give 400.
                fail(parsed ? 400 : (text.trimmed().size() > 18 ? 413 : 400));
                return false;
            }
            length = parsed;
        }
        contentLength_ = *length;
    }
    return true;
}

} // namespace merovin
