/*
 * Turns failed calls into exceptions with a readable text and a failure code. An unsuccessful
 * answer passes through requireSuccess, which picks the message and throws; the constructor then
 * extracts the server's own text from the body again, to keep it apart from that message.
 */
#include "platform/http/http_error.h"

#include "platform/json/json.h"

namespace merovin {

namespace {

std::string describe(int status, const QString& message)
{
    // Status 404 with "no such page" gives "HTTP 404: no such page"; status 0 with no message
    // gives "HTTP request failed".
    std::string text = status > 0 ? "HTTP " + std::to_string(status) : std::string("HTTP request failed");
    if (!message.isEmpty()) {
        text += ": " + message.toStdString();
    }
    return text;
}

std::string kindCode(HttpError::Kind kind)
{
    switch (kind) {
    case HttpError::Kind::status:
        return "status";
    case HttpError::Kind::network:
        return "network";
    case HttpError::Kind::invalidRequest:
        return "invalid-request";
    case HttpError::Kind::decode:
        return "decode";
    case HttpError::Kind::tooLarge:
        return "too-large";
    }
    return "status";
}

} // namespace

// The base text and serverMessage_ read message and body before these are moved from, which holds
// only while the members keep their declared order.
HttpError::HttpError(Kind kind, QUrl url, int status, QString message, HttpHeaders headers, QByteArray body)
    : Error({"http", kindCode(kind)}, describe(status, message)), kind_(kind), url_(std::move(url)), status_(status),
      message_(std::move(message)), serverMessage_(serverErrorMessage(body)), headers_(std::move(headers)),
      body_(std::move(body))
{
}

QString serverErrorMessage(const QByteArray& body)
{
    const std::optional<Json> json = parseJson(body);
    if (!json) {
        return {};
    }
    if (const auto text = jsonString(*json, "error")) {
        return QString::fromStdString(*text);
    }
    if (const Json* error = jsonObject(*json, "error")) {
        if (const auto text = jsonString(*error, "message")) {
            return QString::fromStdString(*text);
        }
    }
    return {};
}

const HttpResponse& requireSuccess(const HttpResponse& response, const QUrl& url)
{
    if (response.isSuccess()) {
        return response;
    }
    // A 404 without a usable error text gets "Not Found" as its message, while serverMessage()
    // stays empty.
    QString message = serverErrorMessage(response.body);
    if (message.isEmpty()) {
        message = QString::fromLatin1(httpReasonPhrase(response.status));
    }
    throw HttpError(HttpError::Kind::status, url, response.status, message, response.headers, response.body);
}

} // namespace merovin
