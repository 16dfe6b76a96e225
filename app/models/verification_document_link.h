#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace merovin {

// How a pass's stored verification document link is opened: used as it is, exchanged through the app
// REST API for a fetchable link first, or refused.
struct VerificationDocumentLink {
    enum class Kind { direct, exchange, refused };
    Kind kind = Kind::refused;
    QUrl url;            // direct: the link to fetch and open
    QString requestPath; // exchange: the API path, the document id as one encoded segment
};

// `trustedOrigins`: the back-end hosts of the build (scheme, host and port), which may be plain http.
// A link into "/api/verification/document/<id>" is exchanged; any other is direct when it may be fetched.
VerificationDocumentLink verificationDocumentLinkOf(const QString& stored, const QList<QUrl>& trustedOrigins);
// Whether a link may be fetched or opened: https, or one of the trusted origins.
bool isFetchableDocumentUrl(const QUrl& url, const QList<QUrl>& trustedOrigins);

} // namespace merovin
