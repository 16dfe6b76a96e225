/*
 * Builds a PDF in memory from an image stream, a content stream and a page dictionary that ties
 * them together, then serialises it into a byte string.
 */
#include "platform/pdf/qpdf_image_page.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace merovin {

std::string qpdfImagePage(int pixelWidth, int pixelHeight, const std::string& rgb, const std::string& content,
                          const std::string& mediaWidth, const std::string& mediaHeight)
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle picture = QPDFObjectHandle::newStream(&pdf);
    picture.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Image /ColorSpace /DeviceRGB "
                                                "/BitsPerComponent 8 /Width " +
                                                std::to_string(pixelWidth) + " /Height " + std::to_string(pixelHeight) +
                                                " >>"));
    // The null filter marks the data as uncompressed, so it must hold width x height x 3 bytes: 12
    // for 2 x 2 pixels.
    picture.replaceStreamData(rgb, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    QPDFObjectHandle contents = QPDFObjectHandle::newStream(&pdf, content);
    QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Page /MediaBox [0 0 " + mediaWidth + " " + mediaHeight + "] /Resources << /XObject << >> >> >>"));
    page.replaceKey("/Contents", contents);
    // The handles refer to the page's own dictionaries, so this changes the page itself. The key
    // must match the name that the content stream draws.
    page.getKey("/Resources").getKey("/XObject").replaceKey("/Im0", picture);
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    QPDFWriter writer(pdf);
    // Memory output is chosen before write(), and the buffer can be fetched only after it.
    writer.setOutputMemory();
    writer.setCompressStreams(true);
    // Every document gets the same fixed /ID.
    writer.setStaticID(true);
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

} // namespace merovin
