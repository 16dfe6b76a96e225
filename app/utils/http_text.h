#pragma once

#include <QByteArray>
#include <QString>

namespace merovin {

// A response body as text: UTF-8 whatever the declared charset, malformed bytes become U+FFFD.
QString utf8Body(const QByteArray& body);

} // namespace merovin
