/*
 * Sorts a stored document link into exchange, direct or refused. The exchange marker is looked for
 * first, so an https link that carries it is exchanged and not opened directly. What remains must
 * pass isFetchableDocumentUrl, and a link starts out refused until a branch accepts it.
 */
#include "app/models/verification_document_link.h"

#include <QStringList>

namespace merovin {

namespace {

const QString kExchangeMarker = QStringLiteral("/api/verification/document/");

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

} // namespace

bool isFetchableDocumentUrl(const QUrl& url, const QList<QUrl>& trustedOrigins)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    // Https passes for whatever host; the origin list matters only for other schemes.
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    for (const QUrl& origin : trustedOrigins) {
        if (sameOrigin(url, origin)) {
            return true;
        }
    }
    return false;
}

VerificationDocumentLink verificationDocumentLinkOf(const QString& stored, const QList<QUrl>& trustedOrigins)
{
    VerificationDocumentLink link;
    const QString text = stored.trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (text.contains(kExchangeMarker)) {
        // The id is the last segment of the path, decoded, and sent back as one encoded segment.
        const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
        const QString id = segments.isEmpty() ? QString() : QUrl::fromPercentEncoding(segments.last().toUtf8());
        // Tested after decoding, because percent-encoding leaves dots as they are and ".." would
        // stay a path step in the request. A trailing slash gives an empty id and is refused too.
        if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("..")) {
            return link;
        }
        link.kind = VerificationDocumentLink::Kind::exchange;
        link.requestPath = QStringLiteral("/verification/document/") + QString::fromUtf8(QUrl::toPercentEncoding(id));
        return link;
    }
    if (isFetchableDocumentUrl(url, trustedOrigins)) {
        link.kind = VerificationDocumentLink::Kind::direct;
        link.url = url;
    }
    return link;
}

} // namespace merovin
