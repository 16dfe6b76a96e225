/*
 * Groups invoices into calendar months and filters them by month and company. Epoch times become
 * days through LocalZone, so counting in invoiceMonthsOf and filtering in invoicesInView agree on
 * the month of an invoice. A selection is carried as the text of key() and resolved against the
 * current months by invoiceMonthByKey.
 */
#include "app/models/invoice_month.h"

#include "platform/async/local_zone.h"

#include <algorithm>

namespace merovin {

QString InvoiceMonth::key() const
{
    return QStringLiteral("%1-%2").arg(year).arg(month);
}

InvoiceMonth InvoiceMonth::holding(qint64 epochMs)
{
    const QDate day = LocalZone::current().calendarDay(epochMs);
    return InvoiceMonth{day.year(), day.month(), {}, 0};
}

QDateTime InvoiceMonth::start() const
{
    return LocalZone::current().startOfDay(QDate(year, month, 1));
}

QDateTime InvoiceMonth::end() const
{
    // addMonths also carries the year: December 2025 ends at the start of 1 January 2026.
    return LocalZone::current().startOfDay(QDate(year, month, 1).addMonths(1));
}

bool InvoiceMonth::holds(qint64 epochMs) const
{
    const QDate day = LocalZone::current().calendarDay(epochMs);
    return day.year() == year && day.month() == month;
}

std::optional<InvoiceMonth> invoiceMonthToShow(const QList<InvoiceMonth>& months,
                                               const std::optional<QString>& selectedKey, QDate today)
{
    if (selectedKey) {
        // A selected month whose invoices are gone falls through to the defaults below.
        if (std::optional<InvoiceMonth> kept = invoiceMonthByKey(months, *selectedKey)) {
            return kept;
        }
    }
    if (months.isEmpty()) {
        return std::nullopt;
    }
    // value_or evaluates months.first() even when the month of today is found, so the empty check
    // above must come first. The first entry is the newest only if the list is sorted as
    // invoiceMonthsOf leaves it.
    return invoiceMonthByKey(months, InvoiceMonth{today.year(), today.month(), {}, 0}.key()).value_or(months.first());
}

QList<InvoiceMonth> invoiceMonthsOf(const QList<FiscalizedInvoice>& invoices)
{
    QList<InvoiceMonth> months;
    for (const FiscalizedInvoice& invoice : invoices) {
        if (!invoice.createdAtMs) {
            continue;
        }
        InvoiceMonth month = InvoiceMonth::holding(*invoice.createdAtMs);
        // Only year and month are compared, since labels and counts differ between entries of the
        // same month.
        auto found = std::find_if(months.begin(), months.end(), [&](const InvoiceMonth& m) {
            return m.year == month.year && m.month == month.month;
        });
        if (found != months.end()) {
            ++found->count;
            continue;
        }
        month.count = 1;
        months.append(month);
    }
    std::sort(months.begin(), months.end(), [](const InvoiceMonth& a, const InvoiceMonth& b) {
        return a.year != b.year ? a.year > b.year : a.month > b.month;
    });
    return months;
}

std::optional<InvoiceMonth> invoiceMonthByKey(const QList<InvoiceMonth>& months, const QString& key)
{
    for (const InvoiceMonth& month : months) {
        if (month.key() == key) {
            return month;
        }
    }
    return std::nullopt;
}

QList<FiscalizedInvoice> invoicesInView(const QList<FiscalizedInvoice>& invoices,
                                        const std::optional<InvoiceMonth>& month,
                                        const std::optional<QString>& companyId)
{
    QList<FiscalizedInvoice> result;
    for (const FiscalizedInvoice& invoice : invoices) {
        // The date is tested before it is read, so an undated invoice drops out once a month is
        // chosen.
        if (month && (!invoice.createdAtMs || !month->holds(*invoice.createdAtMs))) {
            continue;
        }
        if (companyId && invoice.companyId != companyId) {
            continue;
        }
        result.append(invoice);
    }
    return result;
}

} // namespace merovin
