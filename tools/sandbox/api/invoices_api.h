#pragma once

#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/storage/object_store.h"

#include <QString>
#include <optional>
#include <vector>

namespace merovin::sandbox {

// POST /api/invoice/storno {invoiceId, reason} for an invoice of the caller's acting account: writes the
// cancellation (negative amounts, fiscalised when the original was, its PDF in storage), links both ways
// and records the refund. Another account's invoice answers 404; a cancellation or a cancelled invoice 409.
class InvoicesApi {
public:
    InvoicesApi(DocumentStore& documents, CallerResolver& callers, ObjectStore& objects, const SandboxClock& clock,
                QString bucket)
        : documents_(documents), callers_(callers), objects_(objects), clock_(clock), bucket_(std::move(bucket))
    {
    }

    // The answer for a request this API serves; none for any other path.
    std::optional<HttpResponse> handle(const HttpRequest& request, const QStringList& segments);
    // The admin hook issuing an invoice as the back end does after a sale: {accountId, companyId, currency,
    // items: [{description, quantity, unitPrice (cents), vatRate}]}; fiscalised when the company holds a
    // certificate summary, with its PDF in storage. Answers {invoiceId}.
    HttpResponse issue(const Json& body);

private:
    HttpResponse storno(const HttpRequest& request);
    // The next sequential number of the account's invoices.
    qint64 nextSequence(const std::string& account);
    // Writes the invoice's PDF, then the invoice and `alongside` in one transaction.
    void store(const std::string& id, const firestore::Map& fields, qint64 nowMs,
               const std::vector<StoredDocument>& alongside = {});

    DocumentStore& documents_;
    CallerResolver& callers_;
    ObjectStore& objects_;
    const SandboxClock& clock_;
    QString bucket_;
};

} // namespace merovin::sandbox
