#pragma once

#include "app/models/fiscalized_invoice.h"

#include <QHash>
#include <QList>
#include <QString>

namespace merovin {

// The item lines of one description (trimmed, lower-cased), summed; the description is the latest added.
struct InvoiceReportGroup {
    QString description;
    qint64 quantity = 0;
    double total = 0;
    double vat = 0;
    double base = 0;
};

struct InvoiceReportSums {
    qint64 quantity = 0;
    double base = 0;
    double vat = 0;
    double total = 0;
};

// The sold and cancelled lines of one currency, largest total first.
struct InvoiceReportCurrency {
    QString currency;
    QList<InvoiceReportGroup> sold;
    QList<InvoiceReportGroup> storno;
    InvoiceReportSums soldSums;
    InvoiceReportSums stornoSums;

    // Sold minus cancelled.
    InvoiceReportSums net() const;
};

struct InvoiceReportData {
    int invoiceCount = 0;                    // invoices that are not cancellations
    QList<InvoiceReportCurrency> currencies; // in order of first appearance; one, EUR, when empty
};

// Groups the item lines of `invoices`. VAT counts for an invoice of a company in `companyVat` when its flag
// is true, for one without a company when `accountVatRegistered`; a company not listed counts as not
// registered (VAT 0, base = total). Cancellation lines are taken as absolute values.
InvoiceReportData invoiceReportOf(const QList<FiscalizedInvoice>& invoices, const QHash<QString, bool>& companyVat,
                                  bool accountVatRegistered);

} // namespace merovin
