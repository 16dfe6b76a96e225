#pragma once

#include "app/models/fiscalized_invoice.h"
#include "app/models/invoice_month.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;

struct InvoiceReportFile {
    QByteArray pdf;
    QString fileName;
};

// The monthly report of the listed invoices: groups, the sold and cancelled sections and the totals of each
// currency, titled by `month` (all months when none) and stamped `now`. Throws when the PDF cannot be made.
InvoiceReportFile buildInvoiceReport(const QList<FiscalizedInvoice>& invoices, const std::optional<InvoiceMonth>& month,
                                     const QHash<QString, bool>& companyVat, bool accountVatRegistered,
                                     const AppLocalizations& texts, const QDateTime& now);

} // namespace merovin
