/*
 * Stores header fields as a plain list, so repeated names and their order survive. Lookups scan it
 * from the front through one case-insensitive comparison, so the first field of a name wins.
 */
#include "platform/http/http_headers.h"

namespace merovin {

namespace {

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void HttpHeaders::add(QByteArray name, QByteArray value)
{
    entries_.append({std::move(name), std::move(value)});
}

void HttpHeaders::set(QByteArray name, QByteArray value)
{
    // Removal must come before the move, which would leave the name empty. The new field goes to
    // the end, not to the old one's place.
    remove(name);
    add(std::move(name), std::move(value));
}

void HttpHeaders::remove(QByteArrayView name)
{
    entries_.removeIf([name](const Entry& entry) { return sameName(entry.first, name); });
}

bool HttpHeaders::contains(QByteArrayView name) const
{
    return find(name).has_value();
}

std::optional<QByteArray> HttpHeaders::find(QByteArrayView name) const
{
    for (const Entry& entry : entries_) {
        if (sameName(entry.first, name)) {
            return entry.second;
        }
    }
    return std::nullopt;
}

QByteArray HttpHeaders::value(QByteArrayView name) const
{
    // An absent field and one with an empty value look alike here; find tells them apart.
    return find(name).value_or(QByteArray());
}

QList<QByteArray> HttpHeaders::values(QByteArrayView name) const
{
    QList<QByteArray> found;
    for (const Entry& entry : entries_) {
        if (sameName(entry.first, name)) {
            found.append(entry.second);
        }
    }
    return found;
}

QByteArray mediaType(QByteArrayView contentType)
{
    // "Text/HTML; charset=utf-8" gives "text/html".
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArrayView type = semicolon < 0 ? contentType : contentType.first(semicolon);
    return type.trimmed().toByteArray().toLower();
}

} // namespace merovin
