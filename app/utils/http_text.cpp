#include "app/utils/http_text.h"

namespace merovin {

QString utf8Body(const QByteArray& body)
{
    return QString::fromUtf8(body); // Qt replaces malformed sequences with U+FFFD
}

QString bodyExcerpt(const QByteArray& body)
{
    return utf8Body(body).left(kBodyExcerptLimit);
}

} // namespace merovin
