#pragma once

#include "platform/errors/error.h"

#include <QByteArray>
#include <QImage>

namespace merovin {

class PdfBuildError : public Error {
public:
    explicit PdfBuildError(const std::string& message) : Error({"pdf", "build-failed"}, message) {}
};

// A PDF of one A4 page (MediaBox 595.28 x 841.89 pt) with the image centred, `imageWidthPt` wide and its
// proportions kept. Throws PdfBuildError for a null image or when the document cannot be written.
QByteArray a4ImagePdf(const QImage& image, double imageWidthPt);

} // namespace merovin
