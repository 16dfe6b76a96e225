#pragma once

#include "app/models/invoice_month.h"

#include <QList>
#include <QString>

namespace merovin {

// The month and year of an invoice month as every date of the desk is written ("December 2026"), in the
// formatting locale `localeName` (DateFormatter::deviceLocale).
QString invoiceMonthLabel(int year, int month, const QString& localeName);

// The same months labelled in the formatting locale `localeName`.
QList<InvoiceMonth> relabelledInvoiceMonths(QList<InvoiceMonth> months, const QString& localeName);

} // namespace merovin
