/*
 * Reads an account's invoices from the document store and requests stornos through the API. The
 * invoice list comes from a single query whose documents are decoded on a worker thread. The list
 * of months takes the newest and the oldest issue time, walks the calendar between them and lets
 * the store count each month, using the same month range as the invoice list. Reading the VAT flag
 * falls back to false on an error, while the other operations let errors reach the caller.
 */
#include "app/services/invoices/invoice_service.h"

#include "app/log/log_categories.h"
#include "app/utils/invoice_month_labels.h"
#include "platform/async/worker_call.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"

#include <algorithm>
#include <exception>

namespace merovin {

namespace {

// Issued within `month`: createdAt from the month's first instant up to the next month's.
firestore::Query inMonth(const firestore::Query& query, const InvoiceMonth& month)
{
    // The end is exclusive, so an invoice stamped at the exact instant a month begins belongs to
    // that month alone and is not counted twice.
    return query.where("createdAt", ">=", firestore::Timestamp::fromMillis(month.start().toMSecsSinceEpoch()))
        .where("createdAt", "<", firestore::Timestamp::fromMillis(month.end().toMSecsSinceEpoch()));
}

// The invoices of the documents in their order, only those issued in `month` when given.
QList<FiscalizedInvoice> decodeNow(const std::vector<firestore::DocumentSnapshot>& documents,
                                   const std::optional<InvoiceMonth>& month)
{
    QList<FiscalizedInvoice> invoices;
    invoices.reserve(static_cast<qsizetype>(documents.size()));
    for (const auto& document : documents) {
        // The document's id is passed separately, as it is not part of its data.
        invoices.append(FiscalizedInvoice::fromFirestore(document.data(), QString::fromStdString(document.id())));
    }
    if (month) {
        invoices = invoicesInView(invoices, month, std::nullopt);
    }
    return invoices;
}

// Decodes on a pool thread and reports back on the UI thread.
QCoro::Task<QList<FiscalizedInvoice>> decodeOnWorker(std::vector<firestore::DocumentSnapshot> documents,
                                                     std::optional<InvoiceMonth> month)
{
    // Copies of the lambda share this one vector, so the documents are not duplicated on their way
    // to the worker.
    auto held = std::make_shared<std::vector<firestore::DocumentSnapshot>>(std::move(documents));
    QCoro::Task<QList<FiscalizedInvoice>> decoding = onWorker<QList<FiscalizedInvoice>>([held, month] {
        QList<FiscalizedInvoice> invoices = decodeNow(*held, month);
        // Frees the documents on the worker; otherwise the release could fall to the thread that
        // drops the last reference.
        held->clear();
        return invoices;
    });
    QList<FiscalizedInvoice> invoices = co_await std::move(decoding);
    co_return invoices;
}

// The issue time (createdAt, epoch ms) of the query's one document, none when there is none.
QCoro::Task<std::optional<qint64>> issuedOfFirst(firestore::Query query)
{
    QCoro::Task<firestore::QuerySnapshot> reading = query.get();
    const firestore::QuerySnapshot snapshot = co_await std::move(reading);
    if (snapshot.docs.empty()) {
        co_return std::nullopt;
    }
    const firestore::Value* value = snapshot.docs.front().data().find("createdAt");
    // A createdAt that is absent or of another type is treated like a missing document.
    if (value == nullptr || !value->isTimestamp()) {
        co_return std::nullopt;
    }
    const std::optional<qint64> ms = value->asTimestamp().toMillis();
    co_return ms;
}

} // namespace

QCoro::Task<QList<FiscalizedInvoice>> InvoiceService::invoicesOf(firestore::Firestore* db, QString accountId,
                                                                 std::optional<QString> companyId,
                                                                 std::optional<InvoiceMonth> month)
{
    if (db == nullptr) {
        throw Error({"invoices", "no-client"}, "no document store client");
    }
    // Every query starts from the account's own invoices; the company narrows it further, and
    // without one the invoices of all the account's companies are returned.
    firestore::Query query = db->collection("invoices").where("userId", "==", accountId.toStdString());
    if (companyId) {
        query = query.where("companyId", "==", companyId->toStdString());
    }
    // A month's range on createdAt orders by it too; all months order by the created stamp.
    query = month ? inMonth(query, *month).orderBy("createdAt", true) : query.orderBy("created", true);
    QCoro::Task<firestore::QuerySnapshot> reading = query.get();
    firestore::QuerySnapshot snapshot = co_await std::move(reading);
    QCoro::Task<QList<FiscalizedInvoice>> decoding = decodeOnWorker(std::move(snapshot.docs), month);
    QList<FiscalizedInvoice> invoices = co_await std::move(decoding);
    co_return invoices;
}

QCoro::Task<QList<InvoiceMonth>> InvoiceService::monthsOf(firestore::Firestore* db, QString accountId,
                                                          QString localeName)
{
    if (db == nullptr) {
        throw Error({"invoices", "no-client"}, "no document store client");
    }
    const firestore::Query account = db->collection("invoices").where("userId", "==", accountId.toStdString());
    // QCoro tasks start running when called, so both readings are under way before the first is
    // awaited.
    QCoro::Task<std::optional<qint64>> newestReading = issuedOfFirst(account.orderBy("createdAt", true).limit(1));
    QCoro::Task<std::optional<qint64>> oldestReading = issuedOfFirst(account.orderBy("createdAt", false).limit(1));
    const std::optional<qint64> newest = co_await std::move(newestReading);
    const std::optional<qint64> oldest = co_await std::move(oldestReading);
    QList<InvoiceMonth> months;
    // Without both ends there is no range to walk, so the list stays empty.
    if (!newest || !oldest) {
        co_return months;
    }
    const InvoiceMonth last = InvoiceMonth::holding(*newest);
    std::vector<QCoro::Task<int64_t>> counting;
    // From November 2023 to January 2024 this makes three passes and leaves months as January,
    // December, November. The loop ends only on meeting the newest month, so the oldest must not
    // lie after it.
    for (InvoiceMonth month = InvoiceMonth::holding(*oldest);;) {
        months.prepend(month);
        // Each count is started here and awaited after the loop, so the months do not wait for one
        // another.
        counting.push_back(inMonth(account, month).count());
        if (month.year == last.year && month.month == last.month) {
            break;
        }
        // QDate carries December over into January of the next year, and the first day exists in
        // every month.
        const QDate next = QDate(month.year, month.month, 1).addMonths(1);
        month = InvoiceMonth{next.year(), next.month(), {}, 0};
    }
    // months is newest first, counting oldest first.
    for (std::size_t i = 0; i < counting.size(); ++i) {
        // With three months, count 0 (the oldest) goes to index 2 and count 2 to index 0.
        const int64_t count = co_await std::move(counting[i]);
        months[months.size() - 1 - static_cast<qsizetype>(i)].count = static_cast<int>(count);
    }
    // Months without invoices drop out only now, because removing them earlier would shift the
    // indexes used above.
    months.removeIf([](const InvoiceMonth& month) { return month.count == 0; });
    QList<InvoiceMonth> labelled = relabelledInvoiceMonths(std::move(months), localeName);
    co_return labelled;
}

QCoro::Task<bool> InvoiceService::accountVatRegistered(firestore::Firestore* db, QString accountId)
{
    try {
        QCoro::Task<firestore::DocumentSnapshot> reading = db->collection("users").doc(accountId.toStdString()).get();
        const firestore::DocumentSnapshot snapshot = co_await std::move(reading);
        // Held in a local, because the pointers found below point into it.
        const firestore::Map data = snapshot.data();
        const firestore::Value* business = data.find("businessInfo");
        const firestore::Value* flag =
            business && business->isMap() ? business->asMap().find("isVatRegistered") : nullptr;
        // False covers a missing document field, a businessInfo that is not a map, and, through
        // the catch below, a failed read; the caller cannot tell these from a stored false.
        co_return flag && flag->boolOr(false);
    } catch (const std::exception& error) {
        qCDebug(lcCompanies) << "Error fetching user-level VAT fallback:" << error.what();
        co_return false;
    }
}

QCoro::Task<> InvoiceService::createStorno(AuthedHttp api, QString invoiceId)
{
    Json body = Json::object();
    body["invoiceId"] = invoiceId.toStdString();
    body["reason"] = "Storno requested from desktop app";
    QCoro::Task<HttpResponse> posting = api.post(QStringLiteral("/invoice/storno"), std::move(body));
    const HttpResponse response = co_await std::move(posting);
    // The body is examined before the status: an HTML page from a failing gateway is reported with
    // its status number, as it has no error text to show.
    const std::optional<Json> answer = response.jsonBody();
    if (!answer || !answer->is_object()) {
        throw InvoiceStornoError("the answer is not a JSON object (status " + std::to_string(response.status) + ")");
    }
    const auto success = answer->find("success");
    // Needs status 200 and a boolean true together. A 200 with success false, with the text "true"
    // or without the field throws, and so does a 201.
    if (response.status == 200 && success != answer->end() && success->is_boolean() && success->get<bool>()) {
        co_return;
    }
    // Uses the answer's own error text where it has one, whatever the status was.
    throw InvoiceStornoError(jsonString(*answer, "error", "Unknown error"));
}

} // namespace merovin
