#pragma once

#include <cstddef>

class QWidget;

namespace merovin {

// The one entry of the print library (merovin_platform_print), which only PdfPrinting loads: opens the system's
// print dialog window-modal over `parent` for the job `jobName` (UTF-8); once it closes, prints the first page of
// the `size` bytes of PDF at `pdf` fitted onto the paper the user picked, then calls `done(context, failure)` once:
// failure null once printed or cancelled (or the dialog went with its window), else what went wrong (UTF-8).
using PdfPrintDone = void (*)(void* context, const char* failure);
using PdfPrintDialogEntry = void (*)(const char* pdf, std::size_t size, const char* jobName, QWidget* parent,
                                     PdfPrintDone done, void* context);
inline constexpr char kPdfPrintDialogEntry[] = "merovin_print_pdf_dialog";

} // namespace merovin
