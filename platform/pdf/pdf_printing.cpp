/*
 * Passes a print job to a function resolved from a separately loaded library. The callback crosses
 * that boundary as a pointer to a heap-allocated std::function, which printed() takes back.
 */
#include "platform/pdf/pdf_printing.h"

#include "platform/pdf/pdf_print_entry.h"

#include <QCoreApplication>

namespace merovin {

namespace {

using PrintDone = std::function<void(std::optional<QString>)>;

void printed(void* context, const char* failure)
{
    // Takes ownership, so the callback is freed even if it throws; a context is good for one call
    // only.
    const std::unique_ptr<PrintDone> done(static_cast<PrintDone*>(context));
    (*done)(failure == nullptr ? std::nullopt : std::optional<QString>(QString::fromUtf8(failure)));
}

} // namespace

PdfPrinting::PdfPrinting(QString folder) : library_(QStringLiteral(MEROVIN_PRINT_LIBRARY), std::move(folder))
{
}

void PdfPrinting::printWithDialog(const QByteArray& pdf, const QString& jobName, QWidget* parent, PrintDone done)
{
    const auto entry = reinterpret_cast<PdfPrintDialogEntry>(library_.resolve(kPdfPrintDialogEntry));
    if (entry == nullptr) {
        done(QStringLiteral("the print library could not be loaded: ") + library_.errorString());
        return;
    }
    // The job name's UTF-8 bytes are a temporary that lives only until this call returns.
    entry(pdf.constData(), static_cast<std::size_t>(pdf.size()), jobName.toUtf8().constData(), parent, &printed,
          new PrintDone(std::move(done)));
}

PdfPrinting& PdfPrinting::beside()
{
    static auto* printing = new PdfPrinting(QCoreApplication::applicationDirPath());
    return *printing;
}

} // namespace merovin
