#pragma once

#include "app/models/fiscalized_invoice.h"
#include "app/services/auth/authed_http.h"

#include <QCoroTask>
#include <QList>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// The back end refused or could not make a cancellation; the message is its reason.
class InvoiceStornoError : public Error {
public:
    explicit InvoiceStornoError(const std::string& message) : Error({"invoices", "storno-refused"}, message) {}
};

// The account's issued invoices: one read of the list, and cancellations through the app API.
class InvoiceService {
public:
    // The invoices of `accountId`, newest created first; one unreadable document fails the read.
    static QCoro::Task<QList<FiscalizedInvoice>> invoicesOf(firestore::Firestore* db, QString accountId);
    // POST /invoice/storno {invoiceId, reason}; fails with InvoiceStornoError unless answered 200 with
    // success true (the answer's error, else "Unknown error").
    static QCoro::Task<> createStorno(AuthedHttp api, QString invoiceId);
};

} // namespace merovin
