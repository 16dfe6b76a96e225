#include "platform/pdf/qpdf_functions.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace merovin {

namespace {

// The document as one compressed PDF with a fixed id, so the same pages always give the same bytes.
std::string written(QPDF& pdf)
{
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setCompressStreams(true);
    writer.setStaticID(true);
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

std::string imagePage(int pixelWidth, int pixelHeight, const std::string& rgb, const std::string& content,
                      const std::string& mediaWidth, const std::string& mediaHeight)
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle picture = QPDFObjectHandle::newStream(&pdf);
    picture.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Image /ColorSpace /DeviceRGB "
                                                "/BitsPerComponent 8 /Width " +
                                                std::to_string(pixelWidth) + " /Height " + std::to_string(pixelHeight) +
                                                " >>"));
    picture.replaceStreamData(rgb, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    QPDFObjectHandle contents = QPDFObjectHandle::newStream(&pdf, content);
    QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Page /MediaBox [0 0 " + mediaWidth + " " + mediaHeight + "] /Resources << /XObject << >> >> >>"));
    page.replaceKey("/Contents", contents);
    page.getKey("/Resources").getKey("/XObject").replaceKey("/Im0", picture);
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    return written(pdf);
}

std::string merge(const std::vector<std::string>& documents)
{
    QPDF output;
    output.emptyPDF();
    QPDFPageDocumentHelper pages(output);
    // The sources stay open until the output is written: their pages are copied on writing.
    std::vector<std::unique_ptr<QPDF>> sources;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        auto source = std::make_unique<QPDF>();
        source->setSuppressWarnings(true);
        const std::string name = "document " + std::to_string(i + 1);
        source->processMemoryFile(name.c_str(), documents[i].data(), documents[i].size());
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages()) {
            pages.addPage(page, false);
        }
        sources.push_back(std::move(source));
    }
    return written(output);
}

const QpdfFunctions kFunctions{&imagePage, &merge};

} // namespace

} // namespace merovin

#ifdef _WIN32
#define MEROVIN_QPDF_EXPORT __declspec(dllexport)
#else
#define MEROVIN_QPDF_EXPORT __attribute__((visibility("default")))
#endif

extern "C" MEROVIN_QPDF_EXPORT const merovin::QpdfFunctions* merovin_qpdf_functions()
{
    return &merovin::kFunctions;
}
