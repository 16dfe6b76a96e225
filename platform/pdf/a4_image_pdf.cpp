/*
 * Places an image on a page by writing the drawing operators itself and leaving the PDF objects to
 * qpdfImagePage.
 */
#include "platform/pdf/a4_image_pdf.h"

#include "platform/pdf/qpdf_writer.h"

#include <QString>
#include <exception>
#include <string>

namespace merovin {

namespace {

// The page size is held as text for the MediaBox and as numbers for the centring; both pairs must
// agree.
constexpr const char* kA4Width = "595.28";
constexpr const char* kA4Height = "841.89";
constexpr double kA4WidthPt = 595.28;
constexpr double kA4HeightPt = 841.89;

std::string number(double value)
{
    // Format 'f' avoids exponents, which PDF numbers do not allow.
    return QString::number(value, 'f', 3).toStdString();
}

std::string rgbBytes(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::string data;
    data.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y) {
        // Rows are copied one by one because QImage pads them to 4 bytes: 5 pixels take 15 bytes
        // of a 16-byte row.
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
        const double width = imageWidthPt;
        const double height = width * image.height() / image.width();
        // An 800 x 600 image at width 400 gets height 300 and its lower left corner at 97.640,
        // 270.945.
        const std::string content = "q " + number(width) + " 0 0 " + number(height) + " " +
                                    number((kA4WidthPt - width) / 2) + " " + number((kA4HeightPt - height) / 2) +
                                    " cm /Im0 Do Q\n";
        const std::string pdf =
            qpdfImagePage(image.width(), image.height(), rgbBytes(image), content, kA4Width, kA4Height);
        return QByteArray(pdf.data(), static_cast<qsizetype>(pdf.size()));
    } catch (const std::exception& error) {
        throw PdfBuildError(error.what());
    }
}

} // namespace merovin
