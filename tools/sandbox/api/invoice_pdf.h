#pragma once

#include "platform/json/document_value.h"

#include <QByteArray>

namespace merovin::sandbox {

// A receipt-sized PDF (226 x 420 pt) of an invoice document's fields: number, date, lines and total, as text.
QByteArray invoicePdf(const firestore::Map& invoice);

} // namespace merovin::sandbox
