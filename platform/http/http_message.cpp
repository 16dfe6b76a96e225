/*
 * Reads the parts of a request on demand and builds simple responses. The request accessors decode
 * the raw path, query or body afresh on every call and cache nothing, so a change to the raw
 * fields shows at once and repeated reads repeat the work. The response builders start from a
 * default HttpResponse and fill in only what they are given.
 */
#include "platform/http/http_message.h"

#include "platform/http/url_path.h"
#include "platform/json/json.h"

namespace merovin {

QStringList HttpRequest::pathSegments() const
{
    return decodePathSegments(rawPath);
}

QUrlQuery HttpRequest::query() const
{
    // Items are added one by one, so a repeated name keeps all its values in order.
    QUrlQuery items;
    for (const auto& [name, value] : decodeQueryItems(rawQuery)) {
        items.addQueryItem(name, value);
    }
    return items;
}

std::optional<QString> HttpRequest::queryValue(const QString& name) const
{
    for (const auto& [itemName, value] : decodeQueryItems(rawQuery)) {
        // Names must match exactly, including case, and the first match wins: "a=1&a=2" gives "1"
        // for "a". No match gives nullopt, which differs from an item whose value is empty.
        if (itemName == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<Json> HttpRequest::jsonBody() const
{
    return parseJson(body);
}

std::optional<Json> HttpResponse::jsonBody() const
{
    return parseJson(body);
}

HttpResponse HttpResponse::json(int status, const Json& value)
{
    HttpResponse response;
    response.status = status;
    response.headers.set("Content-Type", "application/json; charset=utf-8");
    response.body = toBytes(value);
    return response;
}

HttpResponse HttpResponse::text(int status, const QByteArray& text, const QByteArray& contentType)
{
    HttpResponse response;
    response.status = status;
    response.headers.set("Content-Type", contentType);
    response.body = text;
    return response;
}

HttpResponse HttpResponse::empty(int status)
{
    HttpResponse response;
    // No Content-Type is set, as there is no body to describe.
    response.status = status;
    return response;
}

// Maps a status code to its standard phrase. Codes without a case, such as 418, give "Unknown", so
// the result is never empty and requireSuccess can use it as a message when the server sent none.
QByteArray httpReasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 411:
        return "Length Required";
    case 412:
        return "Precondition Failed";
    case 413:
        return "Content Too Large";
    case 415:
        return "Unsupported Media Type";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Unknown";
    }
}

} // namespace merovin
