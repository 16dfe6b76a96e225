#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace merovin {

using QueryItems = QList<std::pair<QString, QString>>;

// Percent-encodes one path segment (UTF-8): '/', '?', '#', '%', space, '+', ';' and every other character
// outside letters, digits, "-._~" and "!$&'()*,=:@" is encoded, and the segments "." and ".." become
// "%2E" and "%2E%2E", so that no value can add, leave or climb a segment. An empty segment stays empty.
QByteArray encodePathSegment(QStringView segment);

// "/" followed by the encoded segments joined with "/".
QByteArray encodePath(const QStringList& segments);

// Splits an encoded path at '/' and decodes each segment. A leading '/' gives no empty first segment;
// a trailing '/' gives an empty last one.
QStringList decodePathSegments(QByteArrayView encodedPath);

// Whether an encoded path holds a "." or ".." segment, plain or percent-encoded. Qt's network access
// resolves such segments before sending, so a request with one would reach another endpoint.
bool hasDotSegment(QByteArrayView encodedPath);

// name=value pairs joined with '&', both sides encoded as for a path segment (space as %20, '+' as %2B).
QByteArray encodeQuery(const QueryItems& items);

// An application/x-www-form-urlencoded body (space as '+').
QByteArray encodeFormBody(const QueryItems& items);

// Splits a query or form body into its items and decodes them; '+' reads as a space.
QueryItems decodeQueryItems(QByteArrayView query);

} // namespace merovin
