#pragma once

#include <QDateTime>
#include <functional>
#include <memory>

namespace merovin {

class FileSaver;
class InvoicesProvider;

// What the invoices screen uses of the rest of the program: the holder of its data (the screen takes it
// over) and the file dialog.
struct InvoicesScreenServices {
    InvoicesProvider* invoices = nullptr;
    std::shared_ptr<FileSaver> saver;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

} // namespace merovin
