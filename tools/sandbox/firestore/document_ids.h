#pragma once

#include <QByteArrayView>
#include <string>
#include <vector>

namespace merovin::sandbox {

// Whether every collection and document id of a path is one the service accepts: not empty, not "." or
// "..", at most 1500 bytes, not of the reserved form __name__, and free of NUL.
bool validIds(const std::vector<std::string>& path);

// Whether every segment of a still percent-encoded request path, and every value of its query, decodes to
// valid UTF-8 without NUL. Decoding to text would turn each malformed byte into U+FFFD, so "id%FFx" and
// "id%FEx" would name the same document.
bool validEncodedText(QByteArrayView rawPath, QByteArrayView rawQuery);

} // namespace merovin::sandbox
