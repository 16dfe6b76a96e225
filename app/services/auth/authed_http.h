#pragma once

#include "platform/errors/error.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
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
// (X-API-Key) or collaborator (a bearer ID token and, with an account, X-Merovin-Account). Headers are made
// fresh for every request; any status is a normal answer; transport failures throw HttpError and a call over
// the default time limit (30 s) HttpTimeoutError. Paths given as segments are percent-encoded here.
class AuthedHttp {
public:
    using Query = QMap<QString, QString>;
    // Gives the identity token of the signed-in user, or none.
    using IdTokenSource = std::function<QCoro::Task<std::optional<QString>>()>;

    static AuthedHttp owner(QString apiKey);
    static AuthedHttp collaborator(std::optional<QString> accountId);

    const std::optional<QString>& apiKey() const { return apiKey_; }
    const std::optional<QString>& accountId() const { return accountId_; }
    bool isOwner() const { return apiKey_.has_value(); }

    // `path` starts with "/" and is taken as written; a query given replaces one written into the path.
    QCoro::Task<HttpResponse> get(QString path, std::optional<Query> query = std::nullopt) const;
    QCoro::Task<HttpResponse> post(QString path, Json body) const;
    QCoro::Task<HttpResponse> patch(QString path, Json body) const;
    // DELETE; the body is sent only when given.
    QCoro::Task<HttpResponse> delete_(QString path, std::optional<Json> body = std::nullopt) const;
    // A multipart/form-data POST to "/files" with the credential headers only.
    QCoro::Task<HttpResponse> multipartPost(QMap<QString, QString> fields, QList<MultipartPart> files) const;

    // "/" and the segments, each percent-encoded (a value cannot add or climb a segment).
    static QString pathOf(const QStringList& segments);

    // Content-Type first, then the credential headers.
    QCoro::Task<HttpHeaders> headers() const;
    // The credential headers of the mode; throws AuthedHttpStateError without a token in collaborator mode.
    QCoro::Task<HttpHeaders> authHeaders() const;

    // The source of identity tokens: the current Firebase user's cached token (no forced refresh).
    static IdTokenSource defaultIdToken;

private:
    AuthedHttp() = default;
    QUrl uri(const QString& path, const std::optional<Query>& query) const;
    QCoro::Task<HttpResponse> sendJson(QByteArray method, QString path, std::optional<Json> body,
                                       std::optional<Query> query = std::nullopt) const;

    std::optional<QString> apiKey_;
    std::optional<QString> accountId_;
};

} // namespace merovin
