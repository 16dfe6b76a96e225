/*
 * Percent-encodes and decodes URL paths, query strings and form bodies through shared helpers. The
 * public functions choose which characters stay as they are and whether a space and '+' stand for
 * each other. Decoding splits at the separators first and resolves escapes afterwards, so an
 * escaped '/', '&' or '=' stays inside its segment or value.
 */
#include "platform/http/url_path.h"

namespace merovin {

namespace {

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Characters a path segment may carry as they are (RFC 3986 pchar), less '+' and ';', which some servers
// read as a space or as the start of parameters.
bool isPathSafe(char c)
{
    return isUnreserved(c) || QByteArrayView("!$&'()*,=:@").contains(c);
}

// Works on UTF-8 bytes, with `keep` deciding for each one. The default set leaves out '+', so a
// literal plus becomes %2B and is not read back as a space.
QByteArray percentEncode(QStringView text, bool spaceAsPlus, bool (*keep)(char) = isUnreserved)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray encoded;
    encoded.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        if (keep(c)) {
            encoded.append(c);
        } else if (spaceAsPlus && c == ' ') {
            encoded.append('+');
        } else {
            // Where char is signed, a byte such as 0xC3 would be negative and index outside the
            // table; unsigned, it gives hex[12] and hex[3], so %C3.
            const auto byte = static_cast<unsigned char>(c);
            encoded.append('%');
            encoded.append(hex[byte >> 4]);
            encoded.append(hex[byte & 0x0F]);
        }
    }
    return encoded;
}

QString percentDecode(QByteArrayView encoded, bool plusAsSpace)
{
    QByteArray bytes = encoded.toByteArray();
    if (plusAsSpace) {
        // Done before the escapes are resolved, so that %2B survives as a plus: `a+b%2Bc` becomes
        // `a b+c`.
        bytes.replace('+', ' ');
    }
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

QByteArray encodeItems(const QueryItems& items, bool spaceAsPlus)
{
    QByteArray out;
    for (const auto& [name, value] : items) {
        if (!out.isEmpty()) {
            out.append('&');
        }
        out.append(percentEncode(name, spaceAsPlus));
        out.append('=');
        out.append(percentEncode(value, spaceAsPlus));
    }
    return out;
}

} // namespace

QByteArray encodePathSegment(QStringView segment)
{
    // The dot is in the kept set, so these two segments would otherwise pass unchanged and read as
    // path navigation. hasDotSegment() still reports the escaped forms.
    if (segment == u".") {
        return "%2E";
    }
    if (segment == u"..") {
        return "%2E%2E";
    }
    return percentEncode(segment, false, isPathSafe);
}

QByteArray encodePath(const QStringList& segments)
{
    QByteArray path;
    for (const QString& segment : segments) {
        path.append('/');
        // A slash inside a segment is escaped: {"a/b", "c"} gives `/a%2Fb/c`.
        path.append(encodePathSegment(segment));
    }
    return path.isEmpty() ? QByteArray("/") : path;
}

QStringList decodePathSegments(QByteArrayView encodedPath)
{
    QStringList segments;
    if (encodedPath.isEmpty()) {
        return segments;
    }
    // Only one leading slash is dropped, and empty segments are kept: `/a/` gives "a" and "",
    // while `/` alone gives an empty list.
    QByteArrayView rest = encodedPath.startsWith('/') ? encodedPath.sliced(1) : encodedPath;
    if (rest.isEmpty()) {
        return segments;
    }
    while (true) {
        const qsizetype slash = rest.indexOf('/');
        if (slash < 0) {
            segments.append(percentDecode(rest, false));
            break;
        }
        segments.append(percentDecode(rest.first(slash), false));
        rest = rest.sliced(slash + 1);
    }
    return segments;
}

bool hasDotSegment(QByteArrayView encodedPath)
{
    const QList<QByteArray> segments = encodedPath.toByteArray().split('/');
    for (const QByteArray& segment : segments) {
        // Upper case lets `%2e` match as well, so `.%2e` is found to be `..`. Only whole segments
        // count; `a..b` passes.
        const QByteArray plain = segment.toUpper().replace("%2E", ".");
        if (plain == "." || plain == "..") {
            return true;
        }
    }
    return false;
}

QByteArray encodeQuery(const QueryItems& items)
{
    return encodeItems(items, false);
}

QByteArray encodeFormBody(const QueryItems& items)
{
    // A space becomes '+' here but %20 in encodeQuery(); decodeQueryItems() reads both.
    return encodeItems(items, true);
}

QueryItems decodeQueryItems(QByteArrayView query)
{
    QueryItems items;
    const QList<QByteArray> parts = query.toByteArray().split('&');
    for (const QByteArray& part : parts) {
        if (part.isEmpty()) {
            continue;
        }
        const qsizetype equals = part.indexOf('=');
        // A part without '=' is a name with an empty value, the same result as `a=`. Only the
        // first '=' splits, so `a=b=c` gives "a" and "b=c".
        if (equals < 0) {
            items.append({percentDecode(part, true), QString()});
        } else {
            items.append({percentDecode(part.first(equals), true), percentDecode(part.sliced(equals + 1), true)});
        }
    }
    return items;
}

} // namespace merovin
