/*
 * Copies the documents into the string type that qpdfMerge takes, merges them, and turns any
 * standard exception into PdfBuildError.
 */
#include "platform/pdf/pdf_merge.h"

#include "platform/pdf/qpdf_writer.h"

#include <exception>
#include <string>
#include <vector>

namespace merovin {

QByteArray mergePdfs(const QList<QByteArray>& documents)
{
    std::vector<std::string> sources;
    sources.reserve(static_cast<std::size_t>(documents.size()));
    for (const QByteArray& bytes : documents) {
        // The explicit length keeps zero bytes, which binary PDF data may contain.
        sources.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    try {
        const std::string merged = qpdfMerge(sources);
        return QByteArray(merged.data(), static_cast<qsizetype>(merged.size()));
    } catch (const std::exception& error) {
        throw PdfBuildError(error.what());
    }
}

} // namespace merovin
