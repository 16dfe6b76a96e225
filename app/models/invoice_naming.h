#pragma once

#include "app/models/fiscalized_invoice.h"
#include "app/models/invoice_month.h"

#include <QList>
#include <QString>
#include <optional>

namespace merovin {

// "12.50 EUR": two decimals, a blank and the currency upper-cased; a negative amount keeps its sign.
QString formatInvoiceAmount(const QString& currency, double amount);

// "Invoice-2025-10-1.pdf" for the number 2025/10/1.
QString invoiceFileName(const QString& invoiceNumber);

// "Invoices-<oldest yyyy-MM-dd>-to-<newest>-<count>-invoices.pdf" for a newest-first list; an undated
// end reads "undated".
QString mergedInvoicesFileName(const QList<FiscalizedInvoice>& newestFirst);

// "Invoice-Report-2025-03.pdf", or "Invoice-Report-all.pdf" for all months.
QString invoiceReportFileName(const std::optional<InvoiceMonth>& month);

} // namespace merovin
