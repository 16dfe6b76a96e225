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

std::optional<qint64> parseLength(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return text.toLongLong();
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
    lastHttp10_ = http10_;
    continuePending_ = false;
    headerParsed_ = false;
    headerBytes_ = 0;
    contentLength_ = 0;
    http10_ = false;
    state_ = State::needMore;
    state_ = parse();
    return request;
}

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

HttpRequestParser::State HttpRequestParser::fail(int status)
{
    errorStatus_ = status;
    unreadBytes_ = headerParsed_ ? std::max<qint64>(0, headerBytes_ + contentLength_ - buffer_.size()) : -1;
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
        const qint64 headerLimit = std::min(limits_.maxHeaderBytes, limits_.maxRequestBytes);
        if (end < 0) {
            if (buffer_.size() > headerLimit) {
                return fail(headerLimit == limits_.maxRequestBytes ? 413 : 431);
            }
            return State::needMore;
        }
        headerBytes_ = end + 4;
        if (headerBytes_ > headerLimit) {
            return fail(headerLimit == limits_.maxRequestBytes ? 413 : 431);
        }
        if (!parseHead(QByteArrayView(buffer_).first(end))) {
            return State::failed;
        }
        headerParsed_ = true;
        if (headerBytes_ + contentLength_ > limits_.maxRequestBytes) {
            return fail(413);
        }
        continuePending_ =
            !http10_ && contentLength_ > 0 &&
            current_.headers.value("Expect").trimmed().compare("100-continue", Qt::CaseInsensitive) == 0 &&
            buffer_.size() < headerBytes_ + contentLength_;
    }
    if (buffer_.size() < headerBytes_ + contentLength_) {
        return State::needMore;
    }
    current_.body = buffer_.mid(headerBytes_, contentLength_);
    buffer_.remove(0, headerBytes_ + contentLength_);
    return State::complete;
}

bool HttpRequestParser::parseHead(QByteArrayView head)
{
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    const auto stripCr = [](const QByteArray& line) {
        return line.endsWith('\r') ? QByteArrayView(line).chopped(1) : QByteArrayView(line);
    };

    const QByteArrayView requestLine = stripCr(lines.first());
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
    if (current_.headers.contains("Transfer-Encoding")) {
        fail(current_.headers.contains("Content-Length") ? 400 : 501);
        return false;
    }
    const QList<QByteArray> lengths = current_.headers.values("Content-Length");
    contentLength_ = 0;
    if (!lengths.isEmpty()) {
        std::optional<qint64> length;
        for (const QByteArray& text : lengths) {
            const std::optional<qint64> parsed = parseLength(text.trimmed());
            if (!parsed || (length && *length != *parsed)) {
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
