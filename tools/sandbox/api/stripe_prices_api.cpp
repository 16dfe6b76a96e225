/*
 * Keeps prices as documents in the stripe_prices collection: creates them, marks them archived and
 * lists them. handle runs the shared checks in a fixed order, from method and caller through
 * permission, prepared fault and body to the company and its connected account. create and archive
 * rely on those checks and receive the account and connected account already settled. Both write
 * inside a database transaction. prices reads the documents back in the order given by the
 * sequence number that create stamps on them.
 */
#include "tools/sandbox/api/stripe_prices_api.h"

#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/api/api_caller.h"
#include "tools/sandbox/api/body_values.h"
#include "tools/sandbox/core/secret_file.h"

#include <algorithm>

namespace merovin::sandbox {

namespace {

using firestore::Map;
using firestore::Value;

const std::string kPrices = "stripe_prices";

// Strings, integers and booleans keep their value. Any other kind, such as a double or a map, is
// listed as null.
Json jsonOf(const Value& value)
{
    if (value.isString()) {
        return value.asString();
    }
    if (value.isInteger()) {
        return value.asInteger();
    }
    if (value.isBoolean()) {
        return value.asBool();
    }
    return nullptr;
}

// A whole number of the body, `fallback` when missing or not whole.
int64_t wholeOr(const Json& body, const char* key, int64_t fallback)
{
    const auto it = body.find(key);
    return it == body.end() ? fallback : wholeNumberOf(*it).value_or(fallback);
}

// The connected account of `mode` of a company whose charges are enabled, else empty.
std::string payingAccount(const Map& company, const std::string& mode)
{
    // Walks from stripeConnect to the entry of the mode and on to its chargesEnabled. A missing
    // level, a wrong type or a false flag gives empty text, which handle answers with 400.
    const Value* connect = company.find("stripeConnect");
    const Value* entry = connect && connect->isMap() ? connect->asMap().find(mode) : nullptr;
    if (!entry || !entry->isMap()) {
        return {};
    }
    const Value* charges = entry->asMap().find("chargesEnabled");
    if (!charges || !charges->isBoolean() || !charges->asBool()) {
        return {};
    }
    return fieldText(entry->asMap(), "connectedAccountId");
}

} // namespace

HttpResponse StripePricesApi::handle(const HttpRequest& request, const QString& operation)
{
    if (request.method != "POST") {
        return apiError(405, "Method not allowed");
    }
    if (operation != QLatin1String("create") && operation != QLatin1String("archive")) {
        return apiError(404, "Not found");
    }
    HttpResponse refusal;
    const std::optional<std::string> account = actingAccountOf(request, documents_, callers_, refusal);
    if (!account) {
        return refusal;
    }
    // The permission is asked for the acting account, so that account has to be settled first.
    if (!callerMayDo(request, *account, callers_, {"plans.edit"})) {
        return missingPermission();
    }
    // Stands after the caller checks, so a refused call never reaches a prepared fault, and before
    // the body is read, so the fault also answers a malformed body.
    if (std::optional<HttpResponse> fault = faults_.take("/api/stripe/prices/" + operation.toStdString())) {
        return *fault;
    }
    const auto body = request.jsonBody();
    if (!body || !body->is_object()) {
        return apiError(400, "A JSON object is required");
    }
    const std::string companyId = jsonString(*body, "companyId", "");
    const std::string mode = jsonString(*body, "mode", "");
    // A slash in the id would add path segments and make the lookup below address a different
    // document.
    if (companyId.empty() || companyId.find('/') != std::string::npos || (mode != "test" && mode != "live")) {
        return apiError(400, "companyId and a mode of test or live are required");
    }
    const std::optional<StoredDocument> company = documents_.get("companies/" + companyId);
    if (!company || fieldText(company->fields, "userId") != *account) {
        // Another account's company answers as a missing one.
        return apiError(404, "Company not found");
    }
    const std::string connected = payingAccount(company->fields, mode);
    if (connected.empty()) {
        return apiError(400, "Stripe Connect is not set up for this mode");
    }
    return operation == QLatin1String("create") ? create(*body, *account, connected)
                                                : archive(*body, *account, connected);
}

HttpResponse StripePricesApi::create(const Json& body, const std::string& account, const std::string& connected)
{
    // With -1 as fallback, a missing or fractional amount fails the same test as a negative one.
    // An amount of 0 is accepted.
    const int64_t amount = wholeOr(body, "amount", -1);
    const std::string type = jsonString(body, "type", "");
    if (amount < 0 || (type != "one_time" && type != "recurring") || jsonString(body, "currency", "") != "eur") {
        return apiError(400, "amount, currency and type are required");
    }
    Map fields;
    const std::string mode = jsonString(body, "mode", "");
    fields.set("userId", account);
    fields.set("companyId", jsonString(body, "companyId", ""));
    fields.set("connectedAccountId", connected);
    fields.set("mode", mode);
    fields.set("amount", amount);
    fields.set("type", type);
    if (type == "recurring") {
        // The fallback 0 makes a missing count fail the test for at least 1. A one_time price
        // skips this block, so an interval sent with it is not stored.
        const int64_t count = wholeOr(body, "intervalCount", 0);
        const std::string interval = jsonString(body, "interval", "");
        if (count < 1 || (interval != "day" && interval != "week" && interval != "month" && interval != "year")) {
            return apiError(400, "a recurring price needs an interval and its count");
        }
        fields.set("interval", interval);
        fields.set("intervalCount", count);
    }
    fields.set("name", jsonString(body, "name", ""));
    fields.set("active", true);
    fields.set("created", static_cast<int64_t>(clock_.nowMs()));
    // Milliseconds times 1000 plus a running count, so prices made within the same millisecond
    // still get rising numbers. At clock 5000, with made_ going from 2 to 3, the result is
    // 5000003.
    fields.set("sequence", ++made_ + static_cast<int64_t>(clock_.nowMs()) * 1000);
    const std::string priceId = "price_" + mode + "_" + randomAlphanumeric(14).toStdString();
    // Opened only after the input has passed its checks, so the refusals above never start a
    // transaction.
    SqliteTransaction transaction(documents_.database());
    StoredDocument document;
    document.path = kPrices + "/" + priceId;
    document.fields = std::move(fields);
    document.createTime = firestore::Timestamp::fromMillis(clock_.nowMs());
    document.updateTime = document.createTime;
    documents_.put(document);
    transaction.commit();
    return HttpResponse::json(200, {{"priceId", priceId}, {"connectedAccountId", connected}, {"mode", mode}});
}

HttpResponse StripePricesApi::archive(const Json& body, const std::string& account, const std::string& connected)
{
    const std::string priceId = jsonString(body, "priceId", "");
    if (priceId.empty() || priceId.find('/') != std::string::npos) {
        return apiError(400, "priceId is required");
    }
    // The price is read inside the transaction too, so the document that is checked is the one
    // that is written back.
    SqliteTransaction transaction(documents_.database());
    std::optional<StoredDocument> price = documents_.get(kPrices + "/" + priceId);
    // A missing price and one of another account, connected account or mode share one answer, so a
    // caller learns nothing about prices that are not theirs. A test price cannot be archived with
    // mode live.
    if (!price || fieldText(price->fields, "userId") != account ||
        fieldText(price->fields, "connectedAccountId") != connected ||
        fieldText(price->fields, "mode") != jsonString(body, "mode", "")) {
        return apiError(404, "No such price on this account");
    }
    // The document stays and is only flagged, so prices still lists it. Archiving it again
    // succeeds and renews the archived time.
    price->fields.set("active", false);
    price->fields.set("archived", static_cast<int64_t>(clock_.nowMs()));
    price->updateTime = firestore::Timestamp::fromMillis(clock_.nowMs());
    documents_.put(*price);
    transaction.commit();
    return HttpResponse::json(200, {{"success", true}});
}

HttpResponse StripePricesApi::prices()
{
    std::vector<StoredDocument> stored = documents_.candidates(kPrices, {});
    // A document without a whole sequence counts as 0 and so sorts ahead of those that create
    // stamped.
    const auto sequence = [](const StoredDocument& document) {
        const Value* value = document.fields.find("sequence");
        return value && value->isInteger() ? value->asInteger() : 0;
    };
    // The stable sort leaves documents with equal numbers in the order in which the store returned
    // them.
    std::stable_sort(stored.begin(), stored.end(),
                     [&](const StoredDocument& a, const StoredDocument& b) { return sequence(a) < sequence(b); });
    Json list = Json::array();
    for (const StoredDocument& document : stored) {
        Json entry = Json::object();
        // Cuts the collection name and the slash: "stripe_prices/price_test_x" loses its first 14
        // characters and leaves "price_test_x".
        entry["priceId"] = document.path.substr(kPrices.size() + 1);
        for (const auto& [key, value] : document.fields) {
            // The sequence only serves the ordering and is kept out of the answer.
            if (key != "sequence") {
                entry[key] = jsonOf(value);
            }
        }
        list.push_back(entry);
    }
    return HttpResponse::json(200, {{"prices", list}});
}

} // namespace merovin::sandbox
