#include "app/services/invoices/invoice_service.h"

#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"

#include <stdexcept>

namespace merovin {

QCoro::Task<QList<FiscalizedInvoice>> InvoiceService::invoicesOf(firestore::Firestore* db, QString accountId)
{
    if (db == nullptr) {
        throw std::logic_error("no document store client");
    }
    const firestore::Query query =
        db->collection("invoices").where("userId", "==", accountId.toStdString()).orderBy("created", true);
    QCoro::Task<firestore::QuerySnapshot> reading = query.get();
    const firestore::QuerySnapshot snapshot = co_await std::move(reading);
    QList<FiscalizedInvoice> invoices;
    invoices.reserve(static_cast<qsizetype>(snapshot.docs.size()));
    for (const auto& document : snapshot.docs) {
        invoices.append(FiscalizedInvoice::fromFirestore(document.data(), QString::fromStdString(document.id())));
    }
    co_return invoices;
}

QCoro::Task<> InvoiceService::createStorno(AuthedHttp api, QString invoiceId)
{
    Json body = Json::object();
    body["invoiceId"] = invoiceId.toStdString();
    body["reason"] = "Storno requested from desktop app";
    QCoro::Task<HttpResponse> posting = api.post(QStringLiteral("/invoice/storno"), std::move(body));
    const HttpResponse response = co_await std::move(posting);
    const std::optional<Json> answer = response.jsonBody();
    if (!answer || !answer->is_object()) {
        throw InvoiceStornoError("the answer is not a JSON object (status " + std::to_string(response.status) + ")");
    }
    const auto success = answer->find("success");
    if (response.status == 200 && success != answer->end() && success->is_boolean() && success->get<bool>()) {
        co_return;
    }
    throw InvoiceStornoError(jsonString(*answer, "error", "Unknown error"));
}

} // namespace merovin
