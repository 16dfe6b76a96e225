#include "app/models/invoice_month.h"

#include <QLocale>
#include <algorithm>

namespace merovin {

QString InvoiceMonth::key() const
{
    return QStringLiteral("%1-%2").arg(year).arg(month);
}

QDateTime InvoiceMonth::start() const
{
    return QDateTime(QDate(year, month, 1), QTime(0, 0));
}

QDateTime InvoiceMonth::end() const
{
    return QDateTime(QDate(year, month, 1).addMonths(1), QTime(0, 0));
}

bool InvoiceMonth::holds(qint64 epochMs) const
{
    return epochMs >= start().toMSecsSinceEpoch() && epochMs < end().toMSecsSinceEpoch();
}

QString invoiceMonthLabel(int year, int month, const QString& languageCode)
{
    return QLocale(languageCode).toString(QDate(year, month, 1), QStringLiteral("MMMM yyyy"));
}

QList<InvoiceMonth> relabelledInvoiceMonths(QList<InvoiceMonth> months, const QString& languageCode)
{
    for (InvoiceMonth& month : months) {
        month.label = invoiceMonthLabel(month.year, month.month, languageCode);
    }
    return months;
}

std::optional<InvoiceMonth> invoiceMonthToShow(const QList<InvoiceMonth>& months,
                                               const std::optional<QString>& selectedKey, QDate today)
{
    if (selectedKey) {
        if (std::optional<InvoiceMonth> kept = invoiceMonthByKey(months, *selectedKey)) {
            return kept;
        }
    }
    if (months.isEmpty()) {
        return std::nullopt;
    }
    return invoiceMonthByKey(months, InvoiceMonth{today.year(), today.month(), {}, 0}.key()).value_or(months.first());
}

QList<InvoiceMonth> invoiceMonthsOf(const QList<FiscalizedInvoice>& invoices, const QString& languageCode)
{
    QList<InvoiceMonth> months;
    for (const FiscalizedInvoice& invoice : invoices) {
        if (!invoice.createdAtMs) {
            continue;
        }
        const QDate day = QDateTime::fromMSecsSinceEpoch(*invoice.createdAtMs).date();
        auto found = std::find_if(months.begin(), months.end(), [&](const InvoiceMonth& m) {
            return m.year == day.year() && m.month == day.month();
        });
        if (found != months.end()) {
            ++found->count;
            continue;
        }
        months.append(
            InvoiceMonth{day.year(), day.month(), invoiceMonthLabel(day.year(), day.month(), languageCode), 1});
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
