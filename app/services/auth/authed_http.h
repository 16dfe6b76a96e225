#pragma once

#include "platform/errors/error.h"
#include "platform/http/http_client.h"
#include "platform/json/json_fwd.h"

#include <QByteArray>
#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

// A collaborator request found no identity token: nothing was sent.
class AuthedHttpStateError : public Error {
public:
    AuthedHttpStateError()
        : Error({"authed_http", "no-id-token"}, "AuthedHttp: no ID token available for collaborator request")
    {
    }
};

// The client of the app REST API ("<back end>/api"): an immutable value in one of two modes, owner
// (X-API-Key) or collaborator (a bearer ID token from the token source it was given and, with an account,
// X-Merovin-Account). The only place that builds these headers: calls to other hosts take them from
// headers() or authHeaders() and go through transport(). Headers are made fresh for every request; any
// status is a normal answer; transport failures throw HttpError and a call over its time limit (30 s unless
// the call sets one) HttpTimeoutError. Paths given as segments are percent-encoded here.
class AuthedHttp {
public:
    using Query = QMap<QString, QString>;
    // Gives the identity token of the signed-in user, or none.
    using IdTokenSource = std::function<QCoro::Task<std::optional<QString>>()>;

    // One call: Content-Type first (when `json`), the credential headers, then `headers`.
    struct Call {
        QByteArray method = "GET";
        // Starts with "/" and is taken as written; a query given replaces one written into it.
        QString path;
        std::optional<Query> query;
        // The body as sent: the JSON text setBody wrote, none for a call without a body.
        std::optional<QByteArray> bodyText;
        bool json = true;
        HttpHeaders headers;
        std::optional<qint64> timeoutMs;

        void setBody(const Json& body);
    };

    // Both send through `http`, or through a client of their own when none is given.
    static AuthedHttp owner(QString apiKey, std::shared_ptr<HttpClient> http = nullptr);
    static AuthedHttp collaborator(std::optional<QString> accountId, IdTokenSource tokens,
                                   std::shared_ptr<HttpClient> http = nullptr);

    const std::optional<QString>& apiKey() const { return apiKey_; }
    const std::optional<QString>& accountId() const { return accountId_; }
    bool isOwner() const { return apiKey_.has_value(); }

    QCoro::Task<HttpResponse> send(Call call) const;
    // `path` starts with "/" and is taken as written; a query given replaces one written into the path.
    QCoro::Task<HttpResponse> get(QString path, std::optional<Query> query = std::nullopt) const;
    QCoro::Task<HttpResponse> post(QString path, Json body) const;
    QCoro::Task<HttpResponse> patch(QString path, Json body) const;
    // DELETE; the body is sent only when given.
    QCoro::Task<HttpResponse> delete_(QString path) const;
    QCoro::Task<HttpResponse> delete_(QString path, std::optional<Json> body) const;
    // A multipart/form-data POST with the credential headers only (the fields before the files).
    QCoro::Task<HttpResponse> multipartPost(QString path, QMap<QString, QString> fields,
                                            QList<MultipartPart> files) const;

    // A source that always gives `token`, one its caller already holds.
    static IdTokenSource fixedToken(QString token);

    // "/" and the segments, each percent-encoded (a value cannot add or climb a segment).
    static QString pathOf(const QStringList& segments);

    // Content-Type first, then the credential headers.
    QCoro::Task<HttpHeaders> headers() const;
    // The credential headers of the mode; throws AuthedHttpStateError without a token in collaborator mode.
    QCoro::Task<HttpHeaders> authHeaders() const;

    // The client the calls go through; for calls to other hosts with these headers.
    HttpClient& transport() const { return *http_; }

private:
    AuthedHttp() = default;
    QUrl uri(const QString& path, const std::optional<Query>& query) const;
    QCoro::Task<HttpResponse> sendJson(QByteArray method, QString path, std::optional<Json> body,
                                       std::optional<Query> query = std::nullopt) const;

    std::optional<QString> apiKey_;
    std::optional<QString> accountId_;
    IdTokenSource tokens_;
    std::shared_ptr<HttpClient> http_;
};

} // namespace merovin
