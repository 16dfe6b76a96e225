/*
 * Formats invoice amounts and the file names of single, merged and report PDFs.
 */
#include "app/models/invoice_naming.h"

#include <QDateTime>

namespace merovin {

namespace {

QString dayOf(const FiscalizedInvoice& invoice)
{
    if (!invoice.createdAtMs) {
        return QStringLiteral("undated");
    }
    return QDateTime::fromMSecsSinceEpoch(*invoice.createdAtMs).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString formatInvoiceAmount(const QString& currency, double amount)
{
    return QString::number(amount, 'f', 2) + QLatin1Char(' ') + currency.toUpper();
}

QString invoiceFileName(const QString& invoiceNumber)
{
    // replace changes the string in place, so it works on a copy. A slash would act as a path
    // separator in a file name.
    QString number = invoiceNumber;
    return QStringLiteral("Invoice-") + number.replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".pdf");
}

QString mergedInvoicesFileName(const QList<FiscalizedInvoice>& newestFirst)
{
    if (newestFirst.isEmpty()) {
        return QStringLiteral("Invoices-0-invoices.pdf");
    }
    // The list is newest first, so its last entry gives the start of the range.
    return QStringLiteral("Invoices-%1-to-%2-%3-invoices.pdf")
        .arg(dayOf(newestFirst.last()), dayOf(newestFirst.first()))
        .arg(newestFirst.size());
}

QString invoiceReportFileName(const std::optional<InvoiceMonth>& month)
{
    if (!month) {
        return QStringLiteral("Invoice-Report-all.pdf");
    }
    // The month is padded to two digits, so March reads "03" here but "3" in InvoiceMonth::key.
    return QStringLiteral("Invoice-Report-%1-%2.pdf").arg(month->year).arg(month->month, 2, 10, QLatin1Char('0'));
}

} // namespace merovin
