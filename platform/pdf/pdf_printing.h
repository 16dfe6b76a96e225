#pragma once

#include "platform/host/program_library.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace merovin {

// Prints a PDF document's first page through the system's print dialog, from the print library loaded from a
// folder on first use so that Qt's print and PDF modules stay out of the start-up. UI thread.
class PdfPrinting {
public:
    explicit PdfPrinting(QString folder);

    // Opens the dialog window-modal over `parent`; `done` gets a failure text once it closes, or none once printed
    // or cancelled. Without the library `done` gets the failure at once.
    void printWithDialog(const QByteArray& pdf, const QString& jobName, QWidget* parent,
                         std::function<void(std::optional<QString>)> done);

    // The process's library, beside the executable; never destroyed.
    static PdfPrinting& beside();

private:
    ProgramLibrary library_;
};

} // namespace merovin
