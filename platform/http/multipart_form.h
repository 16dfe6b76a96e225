#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace merovin {

// One part of a multipart/form-data body: a plain field, or a file when `fileName` is set.
struct MultipartPart {
    QByteArray name;
    QByteArray data;
    QByteArray fileName;
    QByteArray contentType; // when sending, empty means none for a field, application/octet-stream for a file
};

// Reads a multipart/form-data body given its Content-Type value (which names the boundary). Gives nullopt
// when the type is another one, the boundary is missing or the body is not well formed.
std::optional<QList<MultipartPart>> parseMultipartFormData(QByteArrayView contentType, QByteArrayView body);

} // namespace merovin
