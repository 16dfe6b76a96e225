/*
 * Decodes one HTTP answer from bytes split at any point. feed() buffers them until the final head
 * is in, chooses from the method, status and fields how the body ends, and then moves decoded body
 * bytes into the caller's array as they arrive. The state goes from head to body to complete, or
 * to failed, which is final. The request's method must be known beforehand, because an answer to
 * HEAD has no body whatever its fields say. An answer that runs until the connection ends becomes
 * complete only through finishAtClose().
 */
#include "platform/http/http_response_parser.h"

#include <algorithm>

namespace merovin {

namespace {

// Bounds a chunk's size line, extensions included, while its line end has not arrived.
constexpr qsizetype kMaxChunkSizeLine = 1024;

bool isDigits(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isHexDigits(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// Where the line starting at `from` ends (the index of its '\n'), or -1.
qsizetype lineEnd(const QByteArray& buffer, qsizetype from = 0)
{
    return buffer.indexOf('\n', from);
}

QByteArrayView withoutCarriageReturn(QByteArrayView line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

// Where the head ends (just past its blank line), or -1.
qsizetype headEnd(const QByteArray& buffer)
{
    // Looks behind each line end for an empty line. Both CRLF and a bare LF are taken as line
    // ends, also mixed, so "\n\n" ends a head just as "\r\n\r\n" does.
    for (qsizetype at = lineEnd(buffer); at >= 0; at = lineEnd(buffer, at + 1)) {
        const qsizetype next = at + 1;
        if (next < buffer.size() && buffer[next] == '\n') {
            return next + 1;
        }
        if (next + 1 < buffer.size() && buffer[next] == '\r' && buffer[next + 1] == '\n') {
            return next + 2;
        }
    }
    return -1;
}

} // namespace

HttpResponseParser::HttpResponseParser(QByteArray method) : HttpResponseParser(std::move(method), Limits{})
{
}

HttpResponseParser::HttpResponseParser(QByteArray method, Limits limits) : method_(std::move(method)), limits_(limits)
{
}

// Sets the state itself, so the helpers that return bool or nothing can call it and their callers
// just look at state_. The buffer is cleared, which invalidates views into it; status and fields
// read so far stay.
HttpResponseParser::State HttpResponseParser::fail(Failure failure, QString text)
{
    state_ = State::failed;
    failure_ = failure;
    failureText_ = std::move(text);
    buffer_.clear();
    return state_;
}

HttpResponseParser::State HttpResponseParser::feed(QByteArrayView bytes, QByteArray& body)
{
    if (state_ == State::failed) {
        return state_;
    }
    received_ += bytes.size();
    // Bytes that come after completion are stored as well and not parsed; that is what makes
    // hasLeftover() true.
    buffer_.append(bytes.data(), bytes.size());
    if (state_ == State::head) {
        parseHead();
    }
    // Not an else: the bytes that finish the head often carry the start of the body too, and
    // parseHead() has just moved the state on.
    if (state_ == State::body) {
        parseBody(body);
    }
    return state_;
}

HttpResponseParser::State HttpResponseParser::parseHead()
{
    while (state_ == State::head) {
        // Not an HTTP answer at all: said at once rather than after the whole size limit.
        const qsizetype prefix = std::min<qsizetype>(buffer_.size(), 5);
        // Compares only as many bytes as are here: "HT" may still become an answer and waits,
        // while "SS" fails at once. An empty buffer passes.
        if (QByteArrayView(buffer_).first(prefix) != QByteArrayView("HTTP/").first(prefix)) {
            return fail(Failure::malformed, QStringLiteral("the answer is not HTTP"));
        }
        const qsizetype end = headEnd(buffer_);
        if (end < 0 || end > limits_.maxHeaderBytes) {
            // Once the end is found only the head's own size counts, since body bytes may already
            // follow it in the buffer. Without an end, everything buffered is head.
            if (end > limits_.maxHeaderBytes || buffer_.size() > limits_.maxHeaderBytes) {
                return fail(Failure::headerTooLarge,
                            QStringLiteral("the answer's header is larger than %1 bytes").arg(limits_.maxHeaderBytes));
            }
            return state_;
        }
        const QByteArrayView head = QByteArrayView(buffer_).first(end);
        const qsizetype statusEnd = head.indexOf('\n');
        // Starts afresh for each head, so that the fields of an interim answer do not mix with
        // those of the final one.
        headers_ = HttpHeaders();
        if (!readStatusLine(withoutCarriageReturn(head.first(statusEnd))) || !readFields(head.sliced(statusEnd + 1))) {
            return state_;
        }
        // The head view is invalid after this; the status and fields have been copied out of it by
        // now.
        buffer_.remove(0, end);
        // An interim answer (100 Continue) comes before the real one.
        if (status_ >= 100 && status_ < 200 && status_ != 101) {
            // 101 does not get here: no further HTTP answer follows it, so it is treated as the
            // final one, without a body.
            continue;
        }
        chooseFraming();
        if (state_ == State::failed) {
            return state_;
        }
        state_ = framing_ == Framing::none ? State::complete : State::body;
    }
    return state_;
}

// Works by fixed positions: the minor version at 7, a space at 8, the status at 9 to 11, then the
// end of the line or a space. "HTTP/1.0 404 Not Found" gives 404 and http10_, and a missing reason
// phrase is accepted.
bool HttpResponseParser::readStatusLine(QByteArrayView line)
{
    // HTTP/1.x SSS [reason]
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || line[8] != ' ' || !isDigits(line.sliced(9, 3)) ||
        (line.size() > 12 && line[12] != ' ')) {
        fail(Failure::malformed, QStringLiteral("the answer's status line is not valid"));
        return false;
    }
    http10_ = line[7] == '0';
    status_ = line.sliced(9, 3).toInt();
    return true;
}

bool HttpResponseParser::readFields(QByteArrayView block)
{
    int count = 0;
    while (!block.isEmpty()) {
        const qsizetype end = block.indexOf('\n');
        const QByteArrayView line = withoutCarriageReturn(end < 0 ? block : block.first(end));
        // Moves on before the line is examined. The block still holds the head's closing blank
        // line, which ends the loop.
        block = end < 0 ? QByteArrayView() : block.sliced(end + 1);
        if (line.isEmpty()) {
            break;
        }
        const qsizetype colon = line.indexOf(':');
        // A line that starts with a blank would be a folded continuation of the field before it;
        // that is refused, as is a space anywhere in the name.
        if (colon <= 0 || line.front() == ' ' || line.front() == '\t' || line.first(colon).contains(' ')) {
            fail(Failure::malformed, QStringLiteral("the answer has a malformed header field"));
            return false;
        }
        // Counted before the field is added, so exactly maxFields fields are allowed.
        if (++count > limits_.maxFields) {
            fail(Failure::headerTooLarge,
                 QStringLiteral("the answer has more than %1 header fields").arg(limits_.maxFields));
            return false;
        }
        headers_.add(line.first(colon).toByteArray(), line.sliced(colon + 1).trimmed().toByteArray());
    }
    return true;
}

// The order of the checks is the order of precedence: a method or status without a body, then
// Transfer-Encoding, then Content-Length, and the end of the connection when no field tells.
void HttpResponseParser::chooseFraming()
{
    bodyBytes_ = 0;
    if (method_ == "HEAD" || status_ < 200 || status_ == 204 || status_ == 304) {
        framing_ = Framing::none;
        return;
    }
    const QList<QByteArray> codings = headers_.value("Transfer-Encoding").toLower().split(',');
    if (headers_.contains("Transfer-Encoding")) {
        // "gzip, chunked" is read as chunks, and the gzip layer stays in the body bytes. When
        // chunked is not the last coding, nothing marks the end of the body but the close.
        framing_ = codings.last().trimmed() == "chunked" ? Framing::chunked : Framing::untilClose;
        chunkPart_ = ChunkPart::size;
        return;
    }
    const QList<QByteArray> lengths = headers_.values("Content-Length");
    if (lengths.isEmpty()) {
        framing_ = Framing::untilClose;
        return;
    }
    // Repeated lengths must be the same text, so "5" and "05" do not agree. The limit of 18 digits
    // keeps the value within a qint64.
    const QByteArray length = lengths.first().trimmed();
    const bool agree = std::all_of(lengths.cbegin(), lengths.cend(),
                                   [&length](const QByteArray& other) { return other.trimmed() == length; });
    if (!agree || !isDigits(length) || length.size() > 18) {
        fail(Failure::malformed, QStringLiteral("the answer's Content-Length is not valid"));
        return;
    }
    framing_ = Framing::length;
    declaredLength_ = length.toLongLong();
    bodyLeft_ = declaredLength_;
    // Lets parseHead() complete the answer at once instead of waiting for bytes that will not
    // come. declaredLength() then reports -1, as it gives a number only for Framing::length.
    if (bodyLeft_ == 0) {
        framing_ = Framing::none;
    }
}

HttpResponseParser::State HttpResponseParser::parseBody(QByteArray& body)
{
    switch (framing_) {
    case Framing::none:
        state_ = State::complete;
        break;
    // The state stays at body here, because only the close can tell that this was all.
    case Framing::untilClose:
        bodyBytes_ += buffer_.size();
        body += buffer_;
        buffer_.clear();
        break;
    case Framing::length: {
        // Takes no more than the body still lacks; bytes beyond it stay in the buffer as leftover.
        const qsizetype take = static_cast<qsizetype>(std::min<qint64>(bodyLeft_, buffer_.size()));
        body.append(buffer_.constData(), take);
        buffer_.remove(0, take);
        bodyLeft_ -= take;
        bodyBytes_ += take;
        if (bodyLeft_ == 0) {
            state_ = State::complete;
        }
        break;
    }
    case Framing::chunked:
        parseChunks(body);
        break;
    }
    return state_;
}

HttpResponseParser::State HttpResponseParser::parseChunks(QByteArray& body)
{
    qsizetype at = 0;
    // The loop moves `at` forward and drops the used bytes in one go. This has to happen before
    // each return that waits for more, or the next feed() would read the same bytes again; fail()
    // clears the buffer anyway.
    const auto consumed = [this, &at] {
        buffer_.remove(0, at);
        at = 0;
    };
    while (state_ == State::body) {
        switch (chunkPart_) {
        case ChunkPart::size: {
            const qsizetype end = lineEnd(buffer_, at);
            if (end < 0) {
                if (buffer_.size() - at > kMaxChunkSizeLine) {
                    return fail(Failure::malformed, QStringLiteral("the answer's chunk size line is too long"));
                }
                consumed();
                return state_;
            }
            QByteArrayView line = withoutCarriageReturn(QByteArrayView(buffer_).sliced(at, end - at));
            if (const qsizetype semicolon = line.indexOf(';'); semicolon >= 0) {
                line = line.first(semicolon);
            }
            line = line.trimmed();
            // Beyond 2^60 bytes no chunk is real: a size that large is refused rather than read on.
            if (!isHexDigits(line) || line.size() > 15) {
                return fail(Failure::malformed, QStringLiteral("the answer's chunk size is not valid"));
            }
            chunkLeft_ = line.toLongLong(nullptr, 16);
            at = end + 1;
            chunkPart_ = chunkLeft_ == 0 ? ChunkPart::trailer : ChunkPart::data;
            break;
        }
        case ChunkPart::data: {
            // Data is passed on without waiting for the whole chunk. "5\r\nhel" appends "hel" and
            // leaves chunkLeft_ at 2; a following "lo\r\n0\r\n\r\n" appends "lo" and completes the
            // answer.
            const qsizetype take = static_cast<qsizetype>(std::min<qint64>(chunkLeft_, buffer_.size() - at));
            body.append(buffer_.constData() + at, take);
            at += take;
            chunkLeft_ -= take;
            bodyBytes_ += take;
            if (chunkLeft_ > 0) {
                consumed();
                return state_;
            }
            chunkPart_ = ChunkPart::dataEnd;
            break;
        }
        case ChunkPart::dataEnd: {
            const QByteArrayView rest = QByteArrayView(buffer_).sliced(at);
            if (rest.startsWith("\r\n")) {
                at += 2;
            } else if (rest.startsWith('\n')) {
                at += 1;
            } else if (rest.isEmpty() || rest == "\r") {
                // The line end after the data may be split between two reads, so a lone '\r' is
                // kept until the next byte decides.
                consumed();
                return state_;
            } else {
                return fail(Failure::malformed, QStringLiteral("the answer's chunk does not end where its size says"));
            }
            chunkPart_ = ChunkPart::size;
            break;
        }
        case ChunkPart::trailer: {
            const qsizetype end = lineEnd(buffer_, at);
            if (end < 0) {
                if (buffer_.size() - at > limits_.maxHeaderBytes) {
                    return fail(Failure::headerTooLarge, QStringLiteral("the answer's trailer is too large"));
                }
                consumed();
                return state_;
            }
            // Trailer lines are passed over without being kept; the blank one completes the
            // answer.
            const bool blank = withoutCarriageReturn(QByteArrayView(buffer_).sliced(at, end - at)).isEmpty();
            at = end + 1;
            if (blank) {
                state_ = State::complete;
            }
            break;
        }
        }
    }
    consumed();
    return state_;
}

bool HttpResponseParser::finishAtClose()
{
    // With a length or chunks, still being in the body at the close means the answer was cut
    // short, so the result is false.
    if (state_ == State::body && framing_ == Framing::untilClose) {
        state_ = State::complete;
    }
    return state_ == State::complete;
}

bool HttpResponseParser::keepsConnection() const
{
    // Leftover bytes would be taken for the start of the next answer, so such a connection is not
    // used again.
    if (state_ != State::complete || framing_ == Framing::untilClose || hasLeftover()) {
        return false;
    }
    const QByteArray connection = headers_.value("Connection").toLower();
    // Looked at before keep-alive, so "close" wins when both are named.
    if (connection.contains("close")) {
        return false;
    }
    return !http10_ || connection.contains("keep-alive");
}

} // namespace merovin
