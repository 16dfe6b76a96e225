#include "platform/pdf/pdf_print_entry.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>
#include <optional>
#include <type_traits>

namespace {

std::optional<QString> printPdf(const QByteArray& pdf, QPrinter& printer)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) {
        return QStringLiteral("the document could not be read");
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return QStringLiteral("the printer could not be started");
    }
    const QRectF paper = printer.pageRect(QPrinter::DevicePixel);
    const QSizeF page = document.pagePointSize(0).scaled(paper.size(), Qt::KeepAspectRatio);
    const QImage image = document.render(0, page.toSize());
    painter.drawImage(QPointF((paper.width() - page.width()) / 2, (paper.height() - page.height()) / 2), image);
    painter.end();
    return std::nullopt;
}

} // namespace

extern "C" Q_DECL_EXPORT void merovin_print_pdf_dialog(const char* pdf, std::size_t size, const char* jobName,
                                                       QWidget* parent, merovin::PdfPrintDone done, void* context)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QString::fromUtf8(jobName));
    auto* dialog = new QPrintDialog(printer.get(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QByteArray document(pdf, static_cast<qsizetype>(size));
    auto told = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::finished, dialog, [printer, document, done, context, told](int result) {
        const std::optional<QString> failure =
            result == QDialog::Accepted ? printPdf(document, *printer) : std::nullopt;
        *told = true;
        done(context, failure ? failure->toUtf8().constData() : nullptr);
    });
    // A dialog that goes unanswered with its window counts as cancelled.
    QObject::connect(dialog, &QObject::destroyed, [done, context, told] {
        if (!*told) {
            done(context, nullptr);
        }
    });
    dialog->open();
}

// The entry keeps the type its caller resolves it as.
static_assert(std::is_same_v<decltype(&merovin_print_pdf_dialog), merovin::PdfPrintDialogEntry>);
