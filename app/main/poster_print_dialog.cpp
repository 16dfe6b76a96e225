/*
 * Provides the poster print sink that hands each document to PdfPrinting's dialog call; it keeps
 * no state, and `done` is moved along for the library to report through.
 */
#include "app/main/poster_print_dialog.h"

#include "platform/pdf/pdf_printing.h"

namespace merovin {

namespace {

class DialogPrintSink final : public PosterPrintSink {
public:
    void print(const QByteArray& pdf, const QString& jobName, QWidget* parent,
               std::function<void(std::optional<QString>)> done) override
    {
        PdfPrinting::beside().printWithDialog(pdf, jobName, parent, std::move(done));
    }
};

} // namespace

std::unique_ptr<PosterPrintSink> createDialogPrintSink()
{
    return std::make_unique<DialogPrintSink>();
}

} // namespace merovin
