#pragma once

#include "platform/async/with_timeout.h"
#include "platform/errors/error.h"
#include "platform/http/http_message.h"

#include <QString>
#include <QUrl>

namespace merovin {

// A failed HTTP call: an answer with a status above 299 (see requireSuccess), a network failure (status 0),
// a request refused before sending (status 0) or an event stream that is not UTF-8. Keeps what came back
// for error reporting, or an answer larger than the call allows. The failure code is {"http", <kind>}:
// "status", "network", "invalid-request", "decode", "too-large".
class HttpError : public Error {
public:
    enum class Kind { status, network, invalidRequest, decode, tooLarge };

    HttpError(Kind kind, QUrl url, int status, QString message, HttpHeaders headers = {}, QByteArray body = {});

    Kind kind() const { return kind_; }
    const QUrl& url() const { return url_; }
    int status() const { return status_; }
    // The server's `error` text when the body is JSON with `error` a string or `{message}`, else the
    // network error or a generic text.
    const QString& message() const { return message_; }
    // Just the server's `error` text, or empty.
    const QString& serverMessage() const { return serverMessage_; }
    const HttpHeaders& headers() const { return headers_; }
    const QByteArray& body() const { return body_; }

private:
    Kind kind_;
    QUrl url_;
    int status_;
    QString message_;
    QString serverMessage_;
    HttpHeaders headers_;
    QByteArray body_;
};

// A call that did not end within its time limit.
class HttpTimeoutError : public TimeoutError {
public:
    HttpTimeoutError(QUrl url, qint64 timeoutMs) : TimeoutError(timeoutMs), url_(std::move(url)) {}
    const QUrl& url() const { return url_; }

private:
    QUrl url_;
};

// The `error` text of a JSON body: `error` as a string, or `error.message` as a string; else empty.
QString serverErrorMessage(const QByteArray& body);

// Throws HttpError (kind Status) unless the status is 2xx; gives the response back otherwise.
const HttpResponse& requireSuccess(const HttpResponse& response, const QUrl& url = {});

} // namespace merovin
