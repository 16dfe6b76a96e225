#pragma once

#include "platform/pdf/a4_image_pdf.h"

#include <QByteArray>
#include <QList>

namespace merovin {

// One PDF holding every page of `documents` in order, each copied as it is (vectors, its own size).
// Throws PdfBuildError when a document cannot be read or the result cannot be written.
QByteArray mergePdfs(const QList<QByteArray>& documents);

} // namespace merovin
