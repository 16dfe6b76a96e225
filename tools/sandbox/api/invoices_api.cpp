/*
 * Issues invoices and cancels them with a counter-invoice, the storno. Both issue and storno build
 * a full field map, number it with nextSequence and hand it to store, which writes the PDF and
 * then the documents. The next number is read from the stored invoices, so one invoice must be
 * stored before another number is drawn. Item sums are integer cents, whereas the invoice's amount
 * is in currency units.
 */
#include "tools/sandbox/api/invoices_api.h"

#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/api/api_caller.h"
#include "tools/sandbox/api/body_values.h"
#include "tools/sandbox/api/invoice_pdf.h"
#include "tools/sandbox/core/secret_file.h"

#include <QCryptographicHash>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace merovin::sandbox {

namespace {

using firestore::Array;
using firestore::Map;
using firestore::Timestamp;
using firestore::Value;

// Checked before an id from a request is joined to a collection name: a slash would make the path
// point at another level of the store.
bool isDocumentId(const std::string& id)
{
    return !id.empty() && id.find('/') == std::string::npos && id != "." && id != "..";
}

// The value with its sign turned, keeping integers integral.
Value negated(const Value* value)
{
    // A missing or non-numeric value becomes 0, so the storno holds a number under each negated
    // key.
    if (!value || !value->isNumber()) {
        return Value(int64_t{0});
    }
    return value->isInteger() ? Value(-value->asInteger()) : Value(-value->asDouble());
}

// Turns the sign of quantity and the sums but leaves unitPrice and vatRate, so a line still adds
// up: 2 x 250 = 500 becomes -2 x 250 = -500. Entries that are not maps are dropped, and a missing
// or non-array items field gives an empty array.
Array negatedItems(const Map& original)
{
    Array items;
    const Value* stored = original.find("items");
    if (!stored || !stored->isArray()) {
        return items;
    }
    for (const Value& item : stored->asArray()) {
        if (!item.isMap()) {
            continue;
        }
        Map line = item.asMap();
        for (const char* key : {"quantity", "basePrice", "vatAmount", "totalAmount"}) {
            line.set(key, negated(line.find(key)));
        }
        items.push_back(Value(std::move(line)));
    }
    return items;
}

// The tax authority stand-in's answer: a fresh unique invoice identifier.
std::string standInJir()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The issuer's protection code over the invoice's identifying values.
std::string protectionCode(const std::string& oib, qint64 nowMs, const std::string& number, double amount)
{
    // The parts are joined without separators and in this order, so changing either changes the
    // code. The amount is written with two decimals, 12.5 as "12.50", and the MD5 result is 32 hex
    // digits.
    const std::string line = oib + std::to_string(nowMs) + number + QString::number(amount, 'f', 2).toStdString();
    return QCryptographicHash::hash(QByteArray::fromStdString(line), QCryptographicHash::Md5).toHex().toStdString();
}

} // namespace

// Takes the highest number plus one, not a count, so a gap does not lead to a number being reused:
// 1, 2 and 5 give 6, and no invoices give 1. Stornos are stored as invoices too and share the
// series, which runs per account and not per company.
qint64 InvoicesApi::nextSequence(const std::string& account)
{
    const CandidateFilter filter{{{"userId", std::vector<std::string>{account}, std::nullopt, std::nullopt}}};
    qint64 highest = 0;
    for (const StoredDocument& invoice : documents_.candidates("invoices", filter)) {
        const Value* sequence = invoice.fields.find("sequentialNumber");
        if (sequence && sequence->isInteger()) {
            highest = std::max<qint64>(highest, sequence->asInteger());
        }
    }
    return highest + 1;
}

void InvoicesApi::store(const std::string& id, const Map& fields, qint64 nowMs,
                        const std::vector<StoredDocument>& alongside)
{
    // The PDF goes first, so a failure in the database part can leave a PDF without its invoice
    // but not an invoice without its PDF. The factor turns milliseconds into nanoseconds.
    objects_.put(bucket_, QString::fromStdString(fieldText(fields, "storagePath")),
                 QString::fromStdString(fieldText(fields, "userId")), QStringLiteral("application/pdf"),
                 invoicePdf(fields), nowMs * 1'000'000LL);
    SqliteTransaction transaction(documents_.database());
    documents_.put(
        StoredDocument{"invoices/" + id, fields, Timestamp::fromMillis(nowMs), Timestamp::fromMillis(nowMs)});
    // Written as they are, so the caller must have set their times. Sharing the transaction keeps
    // a storno, the link on its original and the refund from being stored apart.
    for (const StoredDocument& document : alongside) {
        documents_.put(document);
    }
    transaction.commit();
}

HttpResponse InvoicesApi::issue(const Json& body)
{
    const std::string account = jsonString(body, "accountId", "");
    const std::string companyId = jsonString(body, "companyId", "");
    const std::optional<StoredDocument> company =
        isDocumentId(companyId) ? documents_.get("companies/" + companyId) : std::nullopt;
    // The empty account is refused on its own, as it would otherwise equal an empty userId. A
    // missing company and another account's get the same answer.
    if (account.empty() || !company || fieldText(company->fields, "userId") != account) {
        return apiError(404, "Company not found");
    }
    const qint64 now = clock_.nowMs();
    const qint64 sequence = nextSequence(account);
    // The two labels are repeated below as fields of their own, so they must be changed together.
    // Sequence 7 gives "7/DESK1/1".
    const std::string number = std::to_string(sequence) + "/DESK1/1";
    Array items;
    int64_t totalCents = 0;
    const Json* lines = jsonArray(body, "items");
    // Without an items array the loop runs over an empty one, and the invoice is issued with no
    // lines and an amount of 0.
    for (const Json& line : lines ? *lines : Json::array()) {
        const int64_t quantity = jsonInt(line, "quantity", 1);
        const int64_t unit = jsonInt(line, "unitPrice", 0);
        const double rate = line.is_object() && line.contains("vatRate") && line["vatRate"].is_number()
                                ? line["vatRate"].get<double>()
                                : 0;
        const int64_t total = quantity * unit;
        // The price includes VAT, so the tax is taken out of the total: 2 x 500 cents at 25 % is
        // 1000 * 25 / 125 = 200, leaving a base of 800. Only the tax is rounded and the base is
        // the remainder, so the two add up to the total: 999 cents split into 200 and 799.
        const auto vat = static_cast<int64_t>(std::llround(total * rate / (100 + rate)));
        totalCents += total;
        items.push_back(Value(Map{{"description", jsonString(line, "description", "")},
                                  {"quantity", quantity},
                                  {"unitPrice", unit},
                                  {"basePrice", total - vat},
                                  {"vatAmount", vat},
                                  {"vatRate", rate},
                                  {"priceIncludesVat", true},
                                  {"totalAmount", total}}));
    }
    const std::string id = "inv-" + randomAlphanumeric(16).toLower().toStdString();
    // Converted once, after the cents are summed as integers, so no rounding error builds up over
    // the lines.
    const double amount = static_cast<double>(totalCents) / 100.0;
    Map fields{{"userId", account},
               {"companyId", companyId},
               {"invoiceNumber", number},
               {"sequentialNumber", sequence},
               {"businessLocationLabel", "DESK1"},
               {"cashRegisterLabel", "1"},
               {"amount", amount},
               {"currency", jsonString(body, "currency", "eur")},
               {"storagePath", "invoices/" + account + "/" + id + ".pdf"},
               {"createdAt", Timestamp::fromMillis(now)},
               {"created", static_cast<int64_t>(now)},
               {"isStorno", false},
               {"items", Value(std::move(items))}};
    // Without a certificate map the field is left out altogether, and the PDF then has no JIR and
    // ZKI lines.
    const Value* certificate = company->fields.find("fiscalization");
    if (certificate && certificate->isMap()) {
        const std::string oib = fieldText(certificate->asMap(), "oib");
        fields.set("fiscalization", Map{{"jir", standInJir()}, {"zki", protectionCode(oib, now, number, amount)}});
    }
    store(id, fields, now);
    return HttpResponse::json(200, {{"success", true}, {"invoiceId", id}});
}

std::optional<HttpResponse> InvoicesApi::handle(const HttpRequest& request, const QStringList& segments)
{
    // A wrong method on this path is answered here with 405; any other path gives no answer,
    // leaving it to the caller.
    if (segments.size() == 3 && segments[0] == QLatin1String("api") && segments[1] == QLatin1String("invoice") &&
        segments[2] == QLatin1String("storno")) {
        return request.method == "POST" ? storno(request) : apiError(405, "Method not allowed");
    }
    return std::nullopt;
}

HttpResponse InvoicesApi::storno(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<std::string> account = signedInOwnerOf(request, documents_, callers_, refusal);
    if (!account) {
        return refusal;
    }
    const auto body = request.jsonBody();
    // A body that is missing or no object gives an empty id, which the check below turns into a
    // 400.
    const std::string invoiceId = body && body->is_object() ? jsonString(*body, "invoiceId", "") : std::string();
    const std::string reason = body && body->is_object() ? jsonString(*body, "reason", "") : std::string();
    if (!isDocumentId(invoiceId)) {
        return apiError(400, "An invoiceId is required");
    }
    std::optional<StoredDocument> original = documents_.get("invoices/" + invoiceId);
    if (!original || fieldText(original->fields, "userId") != *account) {
        return apiError(404, "Invoice not found");
    }
    const Value* isStorno = original->fields.find("isStorno");
    // Refuses both ends of a pair: a storno by its flag, and a cancelled invoice by the link that
    // an earlier call stored on it.
    if ((isStorno && isStorno->boolOr(false)) || !fieldText(original->fields, "stornoInvoiceId").empty()) {
        return apiError(409, "This invoice cannot be cancelled again");
    }

    const qint64 now = clock_.nowMs();
    const std::string id = "inv-" + randomAlphanumeric(16).toLower().toStdString();
    const std::string storagePath = "invoices/" + *account + "/" + id + ".pdf";
    // Starting from a copy carries over what is not set below, such as companyId, currency and the
    // two labels. A field that belongs to one invoice alone must therefore be overwritten or
    // erased here.
    Map fields = original->fields;
    const std::string number = fieldText(original->fields, "invoiceNumber");
    const qint64 sequence = nextSequence(*account);
    fields.set("invoiceNumber", std::to_string(sequence) + "/DESK1/1");
    fields.set("sequentialNumber", sequence);
    fields.set("amount", negated(original->fields.find("amount")));
    fields.set("items", Value(negatedItems(original->fields)));
    fields.set("isStorno", true);
    fields.set("originalInvoiceId", invoiceId);
    fields.set("originalInvoiceNumber", number);
    // This link belongs on the cancelled invoice, so the copy must not keep even an empty one.
    fields.erase("stornoInvoiceId");
    fields.set("stornoReason", reason);
    fields.set("storagePath", storagePath);
    fields.set("createdAt", Timestamp::fromMillis(now));
    fields.set("created", static_cast<int64_t>(now));
    const Value* fiscal = original->fields.find("fiscalization");
    // Only an original that holds a jir gets a fiscalised storno, with fresh codes instead of the
    // copied ones.
    if (fiscal && fiscal->isMap() && !fieldText(fiscal->asMap(), "jir").empty()) {
        // Read from the new fields, so the code covers the negated amount: -12.50 for an original
        // of 12.50.
        const Value* amount = fields.find("amount");
        fields.set("fiscalization",
                   Map{{"jir", standInJir()},
                       {"zki", protectionCode(*account, now, fieldText(fields, "invoiceNumber"),
                                              amount && amount->isNumber() ? amount->asNumber() : 0)}});
    } else {
        // Drops what the copy brought along, so the storno does not show the original's
        // fiscalization as its own.
        fields.erase("fiscalization");
    }

    // The original keeps its sums and its creation time; only the link and the update time change.
    StoredDocument cancelled = *original;
    cancelled.fields.set("stornoInvoiceId", id);
    cancelled.updateTime = Timestamp::fromMillis(now);
    const Value* amount = original->fields.find("amount");
    // The refund has the storno's id in its own collection, so either leads to the other. Its
    // amount keeps the original's sign, unlike the storno's.
    StoredDocument refund{"refunds/" + id,
                          Map{{"userId", *account},
                              {"invoiceId", invoiceId},
                              {"stornoInvoiceId", id},
                              {"amount", amount && amount->isNumber() ? *amount : Value(int64_t{0})},
                              {"currency", fieldText(original->fields, "currency")},
                              {"createdAt", Timestamp::fromMillis(now)}},
                          Timestamp::fromMillis(now), Timestamp::fromMillis(now)};

    store(id, fields, now, {cancelled, refund});
    return HttpResponse::json(200, {{"success", true}, {"stornoInvoiceId", id}});
}

} // namespace merovin::sandbox
