/*
 * Checks ids and still encoded request text before they are used to name documents. One check
 * works on decoded path segments, the other on the raw bytes, where malformed UTF-8 can still be
 * seen.
 */
#include "tools/sandbox/firestore/document_ids.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>

namespace merovin::sandbox {

namespace {

bool validUtf8WithoutNul(const QByteArray& bytes)
{
    if (bytes.contains('\0')) {
        return false;
    }
    // Stateless makes a sequence cut off at the end of the input an error too, instead of being
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder(bytes); // decoding happens on conversion
    return !decoder.hasError();
}

bool validEncodedParts(QByteArrayView encoded, char separator)
{
    for (const QByteArray& part : QByteArray(encoded.data(), encoded.size()).split(separator)) {
        if (!validUtf8WithoutNul(QByteArray::fromPercentEncoding(part))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool validIds(const std::vector<std::string>& path)
{
    for (const std::string& segment : path) {
        // Sizes are in bytes. The reserved form needs more than four of them: "__a__" is refused,
        // while "____" passes.
        if (segment.empty() || segment == "." || segment == ".." || segment.size() > 1500 ||
            segment.find('\0') != std::string::npos ||
            (segment.size() > 4 && segment.rfind("__", 0) == 0 && segment.compare(segment.size() - 2, 2, "__") == 0)) {
            return false;
        }
    }
    return true;
}

bool validEncodedText(QByteArrayView rawPath, QByteArrayView rawQuery)
{
    return validEncodedParts(rawPath, '/') && validEncodedParts(rawQuery, '&');
}

} // namespace merovin::sandbox
