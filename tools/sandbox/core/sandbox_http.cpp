/*
 * Picks single values out of a request's query, headers or form body, answering with an empty
 * value when the item is absent.
 */
#include "tools/sandbox/core/sandbox_http.h"

#include "platform/http/url_path.h"

namespace merovin::sandbox {

QString queryText(const HttpRequest& request, const QString& name)
{
    return request.queryValue(name).value_or(QString());
}

QStringList queryValues(const HttpRequest& request, const QString& name)
{
    QStringList values;
    for (const auto& [itemName, value] : decodeQueryItems(request.rawQuery)) {
        if (itemName == name) {
            values.append(value);
        }
    }
    return values;
}

QByteArray bearerToken(const HttpRequest& request)
{
    const QByteArray value = request.header("Authorization").trimmed();
    // More than seven characters are needed, so the bare scheme gives no token.
    if (value.size() > 7 && value.left(7).compare("Bearer ", Qt::CaseInsensitive) == 0) {
        return value.mid(7).trimmed();
    }
    return {};
}

QString formValue(QByteArrayView form, const QString& name)
{
    QString found;
    for (const auto& [itemName, value] : decodeQueryItems(form)) {
        if (itemName == name) {
            // Overwritten at each match, so "a=1&a=2" gives 2.
            found = value;
        }
    }
    return found;
}

} // namespace merovin::sandbox
