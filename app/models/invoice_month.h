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

    // "2025-3": the year and the month without a leading zero.
    QString key() const;
    // The 1st at 00:00 local time, and the next month's 1st: the month is the half-open range between them.
    QDateTime start() const;
    QDateTime end() const;
    bool holds(qint64 epochMs) const;
};

// "MMMM yyyy" of the month in `languageCode` ("March 2025").
QString invoiceMonthLabel(int year, int month, const QString& languageCode);

// The same months labelled in `languageCode`.
QList<InvoiceMonth> relabelledInvoiceMonths(QList<InvoiceMonth> months, const QString& languageCode);

// The month a load shows: the kept selection `selectedKey` while it is still among `months`, else the month of
// `today`, else the newest; none without months.
std::optional<InvoiceMonth> invoiceMonthToShow(const QList<InvoiceMonth>& months,
                                               const std::optional<QString>& selectedKey, QDate today);

// The months of the invoices, newest first, labelled "MMMM yyyy" in `languageCode`; undated invoices hold none.
QList<InvoiceMonth> invoiceMonthsOf(const QList<FiscalizedInvoice>& invoices, const QString& languageCode);

// The month of `key` among `months`, none when it is gone.
std::optional<InvoiceMonth> invoiceMonthByKey(const QList<InvoiceMonth>& months, const QString& key);

// The invoices in query order within `month` (all when none) and of `companyId` (all when none; invoices
// without a company drop out while one is chosen). An undated invoice is in no month.
QList<FiscalizedInvoice> invoicesInView(const QList<FiscalizedInvoice>& invoices,
                                        const std::optional<InvoiceMonth>& month,
                                        const std::optional<QString>& companyId);

} // namespace merovin
