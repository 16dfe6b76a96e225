#include "platform/pdf/pdf_merge.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <vector>

namespace merovin {

QByteArray mergePdfs(const QList<QByteArray>& documents)
{
    try {
        QPDF output;
        output.emptyPDF();
        QPDFPageDocumentHelper pages(output);
        // The sources stay open until the output is written: their pages are copied on writing.
        std::vector<std::unique_ptr<QPDF>> sources;
        for (qsizetype i = 0; i < documents.size(); ++i) {
            auto source = std::make_unique<QPDF>();
            source->setSuppressWarnings(true);
            const QByteArray& bytes = documents[i];
            const std::string name = "document " + std::to_string(i + 1);
            source->processMemoryFile(name.c_str(), bytes.constData(), static_cast<size_t>(bytes.size()));
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages()) {
                pages.addPage(page, false);
            }
            sources.push_back(std::move(source));
        }
        QPDFWriter writer(output);
        writer.setOutputMemory();
        writer.setCompressStreams(true);
        writer.setStaticID(true);
        writer.write();
        const auto buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                          static_cast<qsizetype>(buffer->getSize()));
    } catch (const std::exception& error) {
        throw PdfBuildError(error.what());
    }
}

} // namespace merovin
