/*
 * Writes month labels for invoices through the shared date formatter.
 */
#include "app/utils/invoice_month_labels.h"

#include "app/utils/date_formatter.h"

namespace merovin {

QString invoiceMonthLabel(int year, int month, const QString& localeName)
{
    return DateFormatter::formatMonthAndYear(year, month, localeName);
}

QList<InvoiceMonth> relabelledInvoiceMonths(QList<InvoiceMonth> months, const QString& localeName)
{
    // The list came by value, so the caller's copy keeps its labels; year and month stay
    // untouched, which allows relabelling for another locale.
    for (InvoiceMonth& month : months) {
        month.label = invoiceMonthLabel(month.year, month.month, localeName);
    }
    return months;
}

} // namespace merovin
