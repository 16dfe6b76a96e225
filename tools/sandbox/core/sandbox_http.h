#pragma once

#include "platform/http/http_message.h"

#include <QString>
#include <QStringList>

namespace merovin::sandbox {

using merovin::HttpRequest;
using merovin::HttpResponse;

// The decoded value of a query parameter, empty when absent.
QString queryText(const HttpRequest& request, const QString& name);
// Every value of a repeated query parameter, in order.
QStringList queryValues(const HttpRequest& request, const QString& name);
// The token of an "Authorization: Bearer ..." header, or empty.
QByteArray bearerToken(const HttpRequest& request);
// A form body or query string as name -> value (decoded; the last value of a name wins).
QString formValue(QByteArrayView form, const QString& name);

} // namespace merovin::sandbox
