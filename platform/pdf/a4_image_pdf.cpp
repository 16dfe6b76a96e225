#include "platform/pdf/a4_image_pdf.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QString>
#include <exception>
#include <string>

namespace merovin {

namespace {

constexpr const char* kA4Width = "595.28";
constexpr const char* kA4Height = "841.89";
constexpr double kA4WidthPt = 595.28;
constexpr double kA4HeightPt = 841.89;

std::string number(double value)
{
    return QString::number(value, 'f', 3).toStdString();
}

std::string rgbBytes(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::string data;
    data.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y) {
        data.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<std::size_t>(rgb.width()) * 3);
    }
    return data;
}

} // namespace

QByteArray a4ImagePdf(const QImage& image, double imageWidthPt)
{
    if (image.isNull()) {
        throw PdfBuildError("no image to place");
    }
    try {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFObjectHandle picture = QPDFObjectHandle::newStream(&pdf);
        picture.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Image /ColorSpace /DeviceRGB "
                                                    "/BitsPerComponent 8 /Width " +
                                                    std::to_string(image.width()) + " /Height " +
                                                    std::to_string(image.height()) + " >>"));
        picture.replaceStreamData(rgbBytes(image), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        const double width = imageWidthPt;
        const double height = width * image.height() / image.width();
        const std::string content = "q " + number(width) + " 0 0 " + number(height) + " " +
                                    number((kA4WidthPt - width) / 2) + " " + number((kA4HeightPt - height) / 2) +
                                    " cm /Im0 Do Q\n";
        QPDFObjectHandle contents = QPDFObjectHandle::newStream(&pdf, content);
        QPDFObjectHandle page =
            pdf.makeIndirectObject(QPDFObjectHandle::parse(std::string("<< /Type /Page /MediaBox [0 0 ") + kA4Width +
                                                           " " + kA4Height + "] /Resources << /XObject << >> >> >>"));
        page.replaceKey("/Contents", contents);
        page.getKey("/Resources").getKey("/XObject").replaceKey("/Im0", picture);
        QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
        QPDFWriter writer(pdf);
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
