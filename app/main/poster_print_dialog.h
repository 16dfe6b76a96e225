#pragma once

#include "app/screens/enroll/poster_print_sink.h"

#include <memory>

namespace merovin {

// The system's print dialog (opened window-modal, from the print library loaded on first use); the document's page
// is rendered onto whatever paper the user picks.
std::unique_ptr<PosterPrintSink> createDialogPrintSink();

} // namespace merovin
