#pragma once

#include "platform/http/http_headers.h"
#include "platform/json/json_fwd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class HttpResponseStream;

// One request as the loopback listener received it.
struct HttpRequest {
    QByteArray method;   // upper case as sent, e.g. "GET"
    QByteArray target;   // the request target as sent: path and query, still percent-encoded
    QByteArray rawPath;  // the path part of `target`, still percent-encoded
    QByteArray rawQuery; // the query part of `target` without '?', still percent-encoded
    HttpHeaders headers;
    QByteArray body;

    // The path split at '/' and each segment decoded, so an encoded '/' stays inside its segment.
    QStringList pathSegments() const;
    // The query items, decoded.
    QUrlQuery query() const;
    std::optional<QString> queryValue(const QString& name) const;
    QByteArray header(QByteArrayView name) const { return headers.value(name); }
    // The body parsed as JSON, or nullopt when it is not JSON.
    std::optional<Json> jsonBody() const;
};

// An answer: from the listener's handler, or as the client received it.
struct HttpResponse {
    int status = 200;
    HttpHeaders headers;
    QByteArray body;

    // Listener only: when set, the answer's body is written over time (chunked) through the stream the
    // function receives, instead of `body`.
    std::function<void(std::shared_ptr<HttpResponseStream>)> stream;
    // Listener only: when set, nothing is written and the connection is dropped (a lost answer).
    bool dropConnection = false;

    bool isSuccess() const { return status >= 200 && status <= 299; }
    QByteArray header(QByteArrayView name) const { return headers.value(name); }
    std::optional<Json> jsonBody() const;

    static HttpResponse json(int status, const Json& value);
    static HttpResponse text(int status, const QByteArray& text,
                             const QByteArray& contentType = "text/plain; charset=utf-8");
    static HttpResponse empty(int status);
};

// The body of a streamed answer of the loopback listener.
class HttpResponseStream {
public:
    virtual ~HttpResponseStream() = default;
    // Sends one chunk; false once the peer has gone or the stream is finished.
    virtual bool write(QByteArrayView chunk) = 0;
    // Ends the body; the connection closes after it.
    virtual void finish() = 0;
    virtual bool isOpen() const = 0;
    // Called once if the peer goes away or the listener stops before finish().
    virtual void setClosedHandler(std::function<void()> handler) = 0;
};

// The standard reason phrase of a status code ("OK", "Not Found"), or "Unknown".
QByteArray httpReasonPhrase(int status);

} // namespace merovin
