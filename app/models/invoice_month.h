#pragma once

#include "app/models/fiscalized_invoice.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace merovin {

// A month holding at least one invoice, with its label and count.
struct InvoiceMonth {
    int year = 0;
    int month = 0; // 1..12
    QString label;
    int count = 0;

    // The month of the desk's zone (LocalZone) that `epochMs` falls in, unlabelled and uncounted.
    static InvoiceMonth holding(qint64 epochMs);
    // "2025-3": the year and the month without a leading zero.
    QString key() const;
    // The 1st at 00:00 in the desk's zone, and the next month's 1st: the month is the half-open range between
    // them, so an instant is in exactly one month.
    QDateTime start() const;
    QDateTime end() const;
    bool holds(qint64 epochMs) const;
};

// The month a load shows: the kept selection `selectedKey` while it is still among `months`, else the month of
// `today`, else the newest; none without months.
std::optional<InvoiceMonth> invoiceMonthToShow(const QList<InvoiceMonth>& months,
                                               const std::optional<QString>& selectedKey, QDate today);

// The months of the invoices in the desk's zone with their counts, newest first and unlabelled
// (relabelledInvoiceMonths labels them); undated invoices hold none.
QList<InvoiceMonth> invoiceMonthsOf(const QList<FiscalizedInvoice>& invoices);

// The month of `key` among `months`, none when it is gone.
std::optional<InvoiceMonth> invoiceMonthByKey(const QList<InvoiceMonth>& months, const QString& key);

// The invoices in query order within `month` (all when none) and of `companyId` (all when none; invoices
// without a company drop out while one is chosen). An undated invoice is in no month.
QList<FiscalizedInvoice> invoicesInView(const QList<FiscalizedInvoice>& invoices,
                                        const std::optional<InvoiceMonth>& month,
                                        const std::optional<QString>& companyId);

} // namespace merovin
