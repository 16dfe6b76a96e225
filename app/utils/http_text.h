#pragma once

#include <QByteArray>
#include <QString>

namespace merovin {

// How much of an answer's body a text or a debug line carries.
inline constexpr qsizetype kBodyExcerptLimit = 200;

// A response body as text: UTF-8 whatever the declared charset, malformed bytes become U+FFFD.
QString utf8Body(const QByteArray& body);
// The body as text, cut to its first kBodyExcerptLimit characters.
QString bodyExcerpt(const QByteArray& body);

} // namespace merovin
