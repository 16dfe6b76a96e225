#pragma once

#include "app/providers/invoices_provider.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace merovin {

class FileSaver;

// What the invoices screen uses of the rest of the program: the holder of its data (the screen takes it
// over) and the file dialog.
struct InvoicesScreenServices {
    std::unique_ptr<InvoicesProvider> invoices;
    std::shared_ptr<FileSaver> saver;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

} // namespace merovin
