#pragma once

#include "platform/pdf/a4_image_pdf.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace merovin {

// The five cells of a report line: description, quantity, base, VAT and total, already formatted.
struct ReportLine {
    QString description;
    QString quantity;
    QString base;
    QString vat;
    QString total;
};

// One block of lines with its subtotals; the cancelled part is drawn only when it has lines.
struct ReportBlock {
    QList<ReportLine> sold;
    ReportLine subtotal;
    QString stornoTitle;
    QList<ReportLine> storno;
    ReportLine stornoSubtotal;
    ReportLine total;
};

struct ReportPage {
    QString title;
    QString countLine;
    QString generatedLine;
    ReportLine headings;
    QList<ReportBlock> blocks;
};

// An A4 report with 40 pt margins in Roboto: title, two info lines, the heading band and each block's
// lines, subtotals and total band; lines that do not fit go on to further pages under a repeated heading.
// Throws PdfBuildError when the fonts cannot be loaded or the document cannot be written.
QByteArray reportPagePdf(const ReportPage& page);

} // namespace merovin
