#pragma once

#include "app/models/fiscalized_invoice.h"
#include "app/models/invoice_month.h"
#include "app/services/auth/authed_http.h"

#include <QCoroTask>
#include <QList>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// The back end refused or could not make a cancellation; the message is its reason.
class InvoiceStornoError : public Error {
public:
    explicit InvoiceStornoError(const std::string& message) : Error({"invoices", "storno-refused"}, message) {}
};

// The account's issued invoices: reads of one company's month (or of all), the months that hold invoices with
// their counts, and cancellations through the app API.
class InvoiceService {
public:
    // The invoices of `accountId` issued in `month` (all when none) by `companyId` (every company when none),
    // newest first (by createdAt within a month, else by the created stamp); one read of those documents only,
    // decoded on a worker. One unreadable document fails the read.
    static QCoro::Task<QList<FiscalizedInvoice>> invoicesOf(firestore::Firestore* db, QString accountId,
                                                            std::optional<QString> companyId = std::nullopt,
                                                            std::optional<InvoiceMonth> month = std::nullopt);
    // The months holding invoices of `accountId` (every company), newest first, labelled in the formatting locale
    // `localeName`, each with its count: the first and the last issued invoice bound the months, and the store
    // counts each month.
    static QCoro::Task<QList<InvoiceMonth>> monthsOf(firestore::Firestore* db, QString accountId, QString localeName);
    // businessInfo.isVatRegistered of the account's users document; false when absent or unreadable.
    static QCoro::Task<bool> accountVatRegistered(firestore::Firestore* db, QString accountId);
    // POST /invoice/storno {invoiceId, reason}; fails with InvoiceStornoError unless answered 200 with
    // success true (the answer's error, else "Unknown error").
    static QCoro::Task<> createStorno(AuthedHttp api, QString invoiceId);
};

} // namespace merovin
