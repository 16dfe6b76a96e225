#include "app/main/poster_print_dialog.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>

namespace merovin {

namespace {

std::optional<QString> printPdf(const QByteArray& pdf, QPrinter& printer)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) {
        return QStringLiteral("the poster document could not be read");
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

class DialogPrintSink final : public PosterPrintSink {
public:
    void print(const QByteArray& pdf, const QString& jobName, QWidget* parent,
               std::function<void(std::optional<QString>)> done) override
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(jobName);
        auto* dialog = new QPrintDialog(printer.get(), parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog, [printer, pdf, done](int result) {
            done(result == QDialog::Accepted ? printPdf(pdf, *printer) : std::nullopt);
        });
        dialog->open();
    }
};

} // namespace

std::unique_ptr<PosterPrintSink> createDialogPrintSink()
{
    return std::make_unique<DialogPrintSink>();
}

} // namespace merovin
