#pragma once

#include <QByteArray>
#include <QString>

namespace merovin {

// The media type of an upload: sniffed from its first bytes, else from the file name's extension, else
// "application/octet-stream".
QString imageMediaType(const QByteArray& bytes, const QString& fileName);

} // namespace merovin
