/*
 * Cuts a form body into parts by searching for the boundary that the Content-Type value names.
 * parseMultipartFormData() gets the boundary through parameter(), which builds on
 * splitParameters() and also reads the name and file name of each part. At the top of the loop
 * `position` is at the start of a delimiter. A body that breaks off before its closing delimiter
 * gives nullopt, not the parts read so far.
 */
#include "platform/http/multipart_form.h"

#include "platform/http/http_headers.h"

namespace merovin {

namespace {

// Splits a header value at the semicolons outside quoted strings.
QList<QByteArray> splitParameters(QByteArrayView headerValue)
{
    // Begins with one empty item, so last() is valid from the first character on. Quotes are kept:
    // `form-data; name="a;b"` gives `form-data` and ` name="a;b"`.
    QList<QByteArray> items(1);
    bool quoted = false;
    for (const char c : headerValue) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            items.append(QByteArray());
            continue;
        }
        items.last().append(c);
    }
    return items;
}

// The value of parameter `name` in a header value such as `form-data; name="a"; filename="b"`.
std::optional<QByteArray> parameter(QByteArrayView headerValue, QByteArrayView name)
{
    const QList<QByteArray> items = splitParameters(headerValue);
    // Item 0 is the media type or disposition itself, not a parameter.
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QByteArray item = items[i].trimmed();
        const qsizetype equals = item.indexOf('=');
        if (equals < 0 || item.first(equals).trimmed().compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        QByteArray value = item.sliced(equals + 1).trimmed();
        // A lone quote both starts and ends with a quote; the size test keeps the length passed to
        // sliced() from becoming -1.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
            value = value.sliced(1, value.size() - 2);
            value.replace("%22", "\"").replace("%0D", "\r").replace("%0A", "\n");
        }
        return value;
    }
    return std::nullopt;
}

} // namespace

std::optional<QList<MultipartPart>> parseMultipartFormData(QByteArrayView contentType, QByteArrayView body)
{
    if (mediaType(contentType) != "multipart/form-data") {
        return std::nullopt;
    }
    const std::optional<QByteArray> boundary = parameter(contentType, "boundary");
    if (!boundary || boundary->isEmpty()) {
        return std::nullopt;
    }
    const QByteArray delimiter = "--" + *boundary;
    qsizetype position = body.indexOf(delimiter);
    if (position < 0) {
        return std::nullopt;
    }
    QList<MultipartPart> parts;
    while (true) {
        position += delimiter.size();
        // Two dashes right after the delimiter mark the last one; whatever follows is ignored.
        if (body.sliced(position).startsWith("--")) {
            return parts;
        }
        if (!body.sliced(position).startsWith("\r\n")) {
            return std::nullopt;
        }
        position += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", position);
        if (headerEnd < 0) {
            return std::nullopt;
        }
        // The CRLF before a delimiter belongs to the delimiter, not to the data. With data `abc`,
        // `next` is headerEnd + 7, so the length below is 3.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd + 4);
        if (next < 0) {
            return std::nullopt;
        }
        MultipartPart part;
        // Splitting at LF leaves a CR on the lines, which trimmed() takes off.
        const QList<QByteArray> lines = body.sliced(position, headerEnd - position).toByteArray().split('\n');
        for (QByteArray line : lines) {
            line = line.trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) {
                continue;
            }
            const QByteArray name = line.first(colon).trimmed().toLower();
            const QByteArray value = line.sliced(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = parameter(value, "name").value_or(QByteArray());
                part.fileName = parameter(value, "filename").value_or(QByteArray());
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        part.data = body.sliced(headerEnd + 4, next - headerEnd - 4).toByteArray();
        parts.append(std::move(part));
        // Steps over the CRLF to the dashes, where the loop expects to add delimiter.size().
        position = next + 2;
    }
}

} // namespace merovin
