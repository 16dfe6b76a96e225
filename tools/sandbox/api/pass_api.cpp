/*
 * Creates, updates and resends passes for the account a caller acts in. Each handler settles
 * method, account, permission and input, then works inside a database transaction and commits near
 * its end. A create is tied to an idempotency key, whose first successful answer is kept in a
 * table beside the documents and replayed. Creating and resending share phoneDelivery, which picks
 * the channel and charges the account, while the caller writes the outbox entry. An update goes
 * either to the loyalty code or to update(), which also logs an event for some changes.
 */
#include "tools/sandbox/api/pass_api.h"

#include "tools/sandbox/api/pass_loyalty.h"

#include "platform/sqlite/sqlite_database.h"
#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/api/api_caller.h"
#include "tools/sandbox/api/body_values.h"
#include "tools/sandbox/core/secret_file.h"
#include "tools/sandbox/firestore/document_ids.h"
#include "tools/sandbox/firestore/document_service_error.h"
#include "tools/sandbox/firestore/stored_value_rules.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace merovin::sandbox {

namespace {

using firestore::Map;
using firestore::Value;

HttpResponse errorAnswer(int status, const char* message)
{
    return HttpResponse::json(status, {{"success", false}, {"error", message}});
}

// A stored count: a whole number, or its decimal text; none yet counts as 0. nullopt for anything else.
std::optional<int64_t> countOf(const Value* value)
{
    if (!value) {
        return 0;
    }
    if (value->isInteger()) {
        return value->asInteger();
    }
    if (!value->isString()) {
        return std::nullopt;
    }
    const std::string& text = value->asString();
    int64_t count = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    // The whole text must be used up: "12" gives 12, while "12a" stops early and "" or a number
    // beyond 64 bits fails.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return count;
}

// The first channel switched on in the account's messaging order (SMS alone when it keeps none), or empty.
std::string firstEnabledChannel(const Map& user)
{
    const Value* preferences = user.find("messagingPreferences");
    const Value* channels = preferences && preferences->isMap() ? preferences->asMap().find("channels") : nullptr;
    if (!channels || !channels->isArray()) {
        return "SMS";
    }
    for (const Value& entry : channels->asArray()) {
        const Value* id = entry.isMap() ? entry.asMap().find("id") : nullptr;
        const Value* enabled = entry.isMap() ? entry.asMap().find("enabled") : nullptr;
        if (id && id->isString() && enabled && enabled->isBoolean() && enabled->asBool()) {
            return id->asString();
        }
    }
    // Channels are kept but none is usable; phoneDelivery() reports this as no_channel and does
    // not fall back to SMS.
    return {};
}

// The seeded price of one text on the channel, in whole cents rounded up; 0 when none is seeded.
int64_t channelRateCents(DocumentStore& documents, const std::string& channel)
{
    const std::optional<StoredDocument> rates = documents.get("config/messagingRates");
    const Value* channels = rates ? rates->fields.find("channels") : nullptr;
    const Value* entry = channels && channels->isMap() ? channels->asMap().find(channel) : nullptr;
    const Value* cents = entry && entry->isMap() ? entry->asMap().find("cents") : nullptr;
    if (cents && cents->isInteger()) {
        return cents->asInteger();
    }
    if (cents && cents->isDouble()) {
        // A price of 7.2 cents is charged as 8.
        return static_cast<int64_t>(std::ceil(cents->asDouble()));
    }
    return 0;
}

// Whether the document at `path` exists and names `account` as its owner.
bool ownedBy(DocumentStore& documents, const std::string& path, const std::string& account)
{
    // A missing document and one without a text owner both count as not owned, so callers can't
    // tell these cases apart.
    const std::optional<StoredDocument> document = documents.get(path);
    const Value* owner = document ? document->fields.find("userId") : nullptr;
    return owner && owner->isString() && owner->asString() == account;
}

// A text member of a body that names a document: not empty and without "/".
std::optional<std::string> idOf(const Json& body, const char* key)
{
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
        return std::nullopt;
    }
    const std::string id = it->get<std::string>();
    // A slash would make the path built from the id point at another level of documents.
    if (id.empty() || id.find('/') != std::string::npos || !validIds({id})) {
        return std::nullopt;
    }
    return id;
}

// An absent member and one that is not text both read as empty.
std::string textMember(const Json& body, const char* key)
{
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only a real true counts; the text "true" or a number 1 reads as false.
bool flagMember(const Json& body, const char* key)
{
    const auto it = body.find(key);
    return it != body.end() && it->is_boolean() && it->get<bool>();
}

// Whether `body` is `stored` with only its arrival count raised by one (none yet counts as 0).
bool raisesArrivalsByOne(const Map& stored, const Json& body)
{
    Map given;
    try {
        given = valueOf(body).asMap();
    } catch (const DocumentServiceError&) {
        return false; // refused when it is applied
    }
    const std::optional<int64_t> before = countOf(stored.find("membershipArrivals"));
    const std::optional<int64_t> after = countOf(given.find("membershipArrivals"));
    int64_t raised = 0;
    // The field must be present because an absent one reads as 0: with -1 stored, leaving it out
    // would otherwise pass as a raise to 0. The checked addition turns a count at the 64-bit limit
    // into a refusal instead of an overflow.
    if (!before || !after || !given.contains("membershipArrivals") || __builtin_add_overflow(*before, 1, &raised) ||
        *after != raised) {
        return false;
    }
    // The same other fields, in whatever order they came.
    const auto holdsAllOf = [](const Map& map, const Map& of) {
        for (const auto& entry : of) {
            const Value* held = map.find(entry.key);
            if (entry.key != "membershipArrivals" && (!held || !(*held == entry.value))) {
                return false;
            }
        }
        return true;
    };
    // Both directions are needed: the first finds fields that were left out or changed, the second
    // finds fields that were added.
    return holdsAllOf(given, stored) && holdsAllOf(stored, given);
}

// The permissions, any one of which lets a team member make this change to a pass whose customFields are
// `stored`. A scan counts an arrival and may use up a one-time pass; stamps and points are given, claims and
// subtractions redeemed.
std::vector<std::string> updatePermissions(const Json& body, const Map& stored)
{
    const auto operationOf = [&body](const char* key) {
        const auto it = body.find(key);
        return it != body.end() && it->is_object() ? textMember(*it, "operation") : std::string();
    };
    if (PassLoyalty::isLoyaltyBody(body)) {
        // One redeeming operation is enough to ask for the redeem permission, even when the same
        // body also gives stamps.
        const bool redeems =
            operationOf("stampOperation") == "claimTier" || operationOf("balanceOperation") == "subtract";
        return {"passes.edit", redeems ? "scanning.redeem" : "scanning.stamp"};
    }
    // Starts true and falls with the first key that is no part of a scan. Setting isValid to false
    // keeps it, setting it to true does not, and one extra key such as validUntil makes the whole
    // body an edit.
    bool scanOnly = true;
    for (const auto& [key, value] : body.items()) {
        const bool usedUp = key == "isValid" && value.is_boolean() && !value.get<bool>();
        const bool arrival = key == "customFields" && value.is_object() && raisesArrivalsByOne(stored, value);
        scanOnly = scanOnly && (key == "id" || usedUp || arrival);
    }
    if (scanOnly) {
        return {"passes.edit", "scanning.validate"};
    }
    return {"passes.edit"};
}

// The customFields of the account's pass at `path`; empty when it has none or is not the account's.
Map storedCustomFields(DocumentStore& documents, const std::string& path, const std::string& account)
{
    const std::optional<StoredDocument> pass = documents.get(path);
    const Value* owner = pass ? pass->fields.find("userId") : nullptr;
    const Value* custom = pass ? pass->fields.find("customFields") : nullptr;
    // Another account's fields are withheld here, so they can't influence the permission asked
    // for; the refusal of the pass itself comes later.
    if (!owner || !owner->isString() || owner->asString() != account || !custom || !custom->isMap()) {
        return {};
    }
    return custom->asMap();
}

} // namespace

PassApi::PassApi(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock, AccountStore& outbox,
                 const std::atomic<int>& failure)
    : documents_(documents), callers_(callers), clock_(clock), outbox_(outbox), failure_(failure)
{
    // The table sits in the documents' database so that a pass and its remembered answer can be
    // written in one transaction. The key is unique per account, so two accounts may use the same
    // text.
    documents_.database().exec("CREATE TABLE IF NOT EXISTS pass_api_requests (account TEXT NOT NULL, key TEXT NOT "
                               "NULL, status INTEGER NOT NULL, body BLOB NOT NULL, created INTEGER NOT NULL, "
                               "PRIMARY KEY (account, key))");
}

std::optional<HttpResponse> PassApi::recallAnswer(const std::string& account, const QByteArray& key)
{
    if (key.isEmpty()) {
        return std::nullopt;
    }
    SqliteDatabase& db = documents_.database();
    // Old answers of all accounts are dropped before the lookup, so a key past its lifetime is
    // treated as new.
    auto forget = db.prepare("DELETE FROM pass_api_requests WHERE created < ?");
    forget.bind(1, static_cast<std::int64_t>(clock_.nowMs() - kKeyLifetimeMs));
    forget.step();
    auto seen = db.prepare("SELECT status, body FROM pass_api_requests WHERE account = ? AND key = ?");
    seen.bind(1, account);
    seen.bind(2, key.toStdString());
    if (!seen.step()) {
        return std::nullopt;
    }
    HttpResponse first;
    first.status = static_cast<int>(seen.columnInt(0));
    // The table holds just status and body, so the content type is set again for the replay.
    first.headers.set("Content-Type", "application/json");
    first.body = seen.columnBlob(1);
    return first;
}

void PassApi::rememberAnswer(const std::string& account, const QByteArray& key, const HttpResponse& answer)
{
    if (key.isEmpty()) {
        return;
    }
    // A plain insert: a second row for the same account and key would break the primary key. The
    // caller must first have got nothing from recallAnswer() in the same transaction.
    auto remember = documents_.database().prepare(
        "INSERT INTO pass_api_requests (account, key, status, body, created) VALUES (?, ?, ?, ?, ?)");
    remember.bind(1, account);
    remember.bind(2, key.toStdString());
    remember.bind(3, answer.status);
    remember.bindBlob(4, answer.body);
    remember.bind(5, static_cast<std::int64_t>(clock_.nowMs()));
    remember.step();
}

std::optional<std::string> PassApi::accountOf(const HttpRequest& request, HttpResponse& refusal)
{
    return actingAccountOf(request, documents_, callers_, refusal);
}

bool PassApi::callerMay(const HttpRequest& request, const std::string& account,
                        const std::vector<std::string>& permissions)
{
    return callerMayDo(request, account, callers_, permissions);
}

HttpResponse PassApi::handleUpdate(const HttpRequest& request)
{
    if (request.method != "PATCH") {
        return errorAnswer(405, "Method not allowed");
    }
    HttpResponse refusal;
    const std::optional<std::string> account = actingAccountOf(request, documents_, callers_, refusal);
    if (!account) {
        return refusal;
    }
    const auto body = request.jsonBody();
    if (!body || !body->is_object() || !body->contains("id") || !(*body)["id"].is_string() ||
        (*body)["id"].get<std::string>().empty() || (*body)["id"].get<std::string>().find('/') != std::string::npos) {
        return errorAnswer(400, "A pass id is required");
    }
    // Opened before the stored fields are read, because the permission depends on them: whether a
    // body is a plain arrival is judged against the count that the same transaction then changes.
    SqliteTransaction transaction(documents_.database());
    const Map stored = storedCustomFields(documents_, "passes/" + (*body)["id"].get<std::string>(), *account);
    if (!callerMayDo(request, *account, callers_, updatePermissions(*body, stored))) {
        return missingPermission();
    }
    HttpResponse answer;
    try {
        answer = PassLoyalty::isLoyaltyBody(*body) ? PassLoyalty::apply(documents_, *body, *account, clock_.nowMs())
                                                   : update(*body, *account);
    } catch (const DocumentServiceError& error) {
        // A value the document rules refuse: nothing is stored.
        answer = HttpResponse::json(error.httpCode(), {{"success", false}, {"error", error.what()}});
    }
    // The commit comes before the fault, so a dropped or garbled answer belongs to a change that
    // was stored; the caller sees a failure although the pass has moved on.
    transaction.commit();
    // The exchange disarms the fault as it reads it, so it spoils one answer. Requests refused
    // above return earlier and leave it armed.
    const Fault fault = nextFault_.exchange(Fault::none);
    if (fault == Fault::drop) {
        answer.dropConnection = true;
    } else if (fault == Fault::garble) {
        answer.body = "{\"success\": tr";
    }
    return answer;
}

HttpResponse PassApi::handleCreate(const HttpRequest& request)
{
    if (request.method != "POST") {
        return errorAnswer(405, "Method not allowed");
    }
    HttpResponse refusal;
    const std::optional<std::string> account = actingAccountOf(request, documents_, callers_, refusal);
    if (!account) {
        return refusal;
    }
    if (!callerMayDo(request, *account, callers_, {"passes.create"})) {
        return missingPermission();
    }
    // Stops before the key is looked up or anything is written, so the same request can be sent
    // again later with its key.
    if (const int status = failure_.load(); status != 0) {
        return errorAnswer(status, "The pass service is unavailable");
    }
    const QByteArray key = request.header("Idempotency-Key");
    if (key.size() > kMaxKeyLength) {
        return errorAnswer(400, "The Idempotency-Key is too long");
    }
    const auto body = request.jsonBody();
    if (!body || !body->is_object() || !body->contains("passes") || !(*body)["passes"].is_array() ||
        (*body)["passes"].size() != 1 || !(*body)["passes"][0].is_object()) {
        return errorAnswer(400, "One pass is required");
    }
    SqliteTransaction transaction(documents_.database());
    // A repeat ends here, before create() could make a second pass, charge for a text or fill the
    // outbox again. The key alone decides, and without a key each request is new.
    if (std::optional<HttpResponse> first = recallAnswer(*account, key)) {
        return *first;
    }
    HttpResponse answer;
    try {
        answer = create(*body, *account);
    } catch (const DocumentServiceError& error) {
        // Leaves without a commit and without remembering the key.
        return HttpResponse::json(error.httpCode(), {{"success", false}, {"error", error.what()}});
    }
    // Only a pass made is remembered: a refused create may be corrected and sent again with its key.
    if (answer.isSuccess()) {
        // Written before the outer commit, so the pass and the answer that stands for it are kept
        // together.
        rememberAnswer(*account, key, answer);
    }
    transaction.commit();
    return answer;
}

HttpResponse PassApi::create(const Json& body, const std::string& account)
{
    const Json& entry = body["passes"][0];
    const std::optional<std::string> templateId = idOf(entry, "templateId");
    if (!templateId) {
        return errorAnswer(400, "A template id is required");
    }
    SqliteTransaction transaction(documents_.database());
    const std::optional<StoredDocument> templateDocument = documents_.get("templates/" + *templateId);
    // This is false for a missing template too, which then also gets 403. It is what guarantees
    // that templateDocument holds a value when its name is read below.
    if (!ownedBy(documents_, "templates/" + *templateId, account)) {
        return errorAnswer(403, "The template belongs to another account");
    }
    const std::optional<std::string> memberId = idOf(entry, "memberId");
    // The member is optional, but a key that is present must name an owned member; null or a
    // number is refused and not ignored.
    if (entry.contains("memberId") && (!memberId || !ownedBy(documents_, "members/" + *memberId, account))) {
        return errorAnswer(403, "The member belongs to another account");
    }
    for (const char* key : {"templateFields", "customFields"}) {
        if (entry.contains(key) && !entry[key].is_object()) {
            return errorAnswer(400, "pass fields must be objects");
        }
    }
    // Only an absent passType means digital. One that is not text reads as empty and fails the
    // test below.
    const std::string passType = entry.contains("passType") ? textMember(entry, "passType") : "digital";
    if (passType != "digital" && passType != "physical") {
        return errorAnswer(400, "passType must be digital or physical");
    }
    // The same random id names the document, serves as the serial number and ends the link.
    const std::string id = randomAlphanumeric(20).toStdString();
    const int64_t now = static_cast<int64_t>(clock_.nowMs());
    Map fields;
    fields.set("userId", account);
    if (memberId) {
        fields.set("memberId", *memberId);
    }
    fields.set("templateId", *templateId);
    if (const Value* name = templateDocument->fields.find("name"); name && name->isString()) {
        fields.set("templateName", name->asString());
    }
    fields.set("created", now);
    fields.set("updated", now);
    fields.set("isValid", true);
    fields.set("passType", passType);
    fields.set("serialNumber", id);
    // Optional texts are copied only when not empty, so an empty or wrongly typed one leaves no
    // field behind.
    for (const char* key : {"redemptionValue", "membershipPlanId"}) {
        if (const std::string value = textMember(entry, key); !value.empty()) {
            fields.set(key, value);
        }
    }
    // Both maps are present on each new pass, empty when the body has none. valueOf may throw for
    // a value it can't store, which handleCreate() turns into an error answer.
    fields.set("templateFields", entry.contains("templateFields") ? valueOf(entry["templateFields"]) : Value(Map()));
    fields.set("customFields", entry.contains("customFields") ? valueOf(entry["customFields"]) : Value(Map()));
    if (const auto stamps = entry.find("collectedStamps"); stamps != entry.end()) {
        const std::optional<int64_t> count = wholeNumberOf(*stamps);
        if (!count) {
            return errorAnswer(400, "collectedStamps must be a whole number");
        }
        fields.set("collectedStamps", *count);
    }
    // Tested on the finished fields, just before they are moved into the document, so a refusal
    // leaves no pass.
    if (const std::optional<std::string> problem = refusedFieldsProblem(fields)) {
        return errorAnswer(400, problem->c_str());
    }
    StoredDocument pass;
    pass.path = "passes/" + id;
    pass.fields = std::move(fields);
    pass.createTime = firestore::Timestamp::fromMillis(now);
    pass.updateTime = pass.createTime;
    documents_.put(pass);

    Json answer = {{"success", true}, {"id", id}, {"passes", Json::array({{{"id", id}}})}};
    const std::string link = "https://pass.sandbox.merovin.test/" + id;
    const std::string email = textMember(body, "email");
    // The flag and an address are both required; one without the other sends nothing and is no
    // error.
    if (flagMember(body, "sendToEmail") && !email.empty()) {
        outbox_.addToOutbox({0, QString::fromStdString(email), QStringLiteral("PASS_EMAIL"), QString(),
                             QString::fromStdString(link), now});
    }
    const std::string phone = textMember(body, "phone");
    if (flagMember(body, "sendToPhone") && !phone.empty()) {
        // Runs after the pass is stored and may change the account's credit. A text that can't go
        // out doesn't undo the pass: the answer stays 201 and the delivery status says why.
        const PhoneDeliveryOutcome delivery = phoneDelivery(account, phone);
        if (!delivery.channel.empty()) {
            outbox_.addToOutbox({0, QString::fromStdString(phone), QString::fromStdString("PASS_" + delivery.channel),
                                 QString(), QString::fromStdString(link), now});
        }
        answer["delivery"] = {{"phone", delivery.answer}};
    }
    transaction.commit();
    return HttpResponse::json(201, answer);
}

// Decides whether a text may go to the number and takes its cost from the users document. It
// writes no outbox entry: a channel in the result tells the caller to do that, an empty one that
// nothing is to be sent. Callers hold a transaction around it, so the charge belongs to their unit
// of work.
PhoneDeliveryOutcome PassApi::phoneDelivery(const std::string& account, const std::string& phone)
{
    static const QRegularExpression shape(QStringLiteral("^\\+[0-9]{7,15}$"));
    // Only spaces are taken out: "+1 555 0100" becomes "+15550100" and fits the shape of a plus
    // and 7 to 15 digits, while dashes or a missing plus make it invalid.
    const std::string number = QString::fromStdString(phone).remove(QLatin1Char(' ')).toStdString();
    if (!shape.match(QString::fromStdString(number)).hasMatch()) {
        return {{{"status", "invalid_number"}}, {}};
    }
    std::optional<StoredDocument> user = documents_.get("users/" + account);
    // An account without a users document has nothing to charge and is texted by SMS.
    if (!user) {
        return {{{"status", "sent"}}, "SMS"};
    }
    const std::string channel = firstEnabledChannel(user->fields);
    if (channel.empty()) {
        return {{{"status", "no_channel"}}, {}};
    }
    // Credit pays for the text at the channel's rate; without it, only free tests to verified numbers go.
    // An account that keeps neither is texted freely.
    const Value* credit = user->fields.find("messageCredit");
    const Value* messages = user->fields.find("testMessages");
    if (!credit && !messages) {
        return {{{"status", "sent"}}, channel};
    }
    Map creditMap = credit && credit->isMap() ? credit->asMap() : Map{};
    // Credit that is missing or unreadable counts as 0 and leads on to the free tests.
    const int64_t cents = countOf(creditMap.find("cents")).value_or(0);
    // At least one cent, because with a price of 0 an account with no credit would pass the test
    // below and never reach the free tests. At 7.2 cents the price is 8, so 20 cents leave 12 and
    // 7 are not enough.
    const int64_t price = std::max<int64_t>(1, channelRateCents(documents_, channel));
    if (cents >= price) {
        creditMap.set("cents", cents - price);
        // The map was copied from the stored one, so its other members survive the change of
        // cents.
        user->fields.set("messageCredit", creditMap);
        user->updateTime = firestore::Timestamp::fromMillis(clock_.nowMs());
        documents_.put(*user);
        return {{{"status", "sent"}}, channel};
    }
    if (!messages || !messages->isMap()) {
        return {{{"status", "no_credit"}}, {}};
    }
    Map free = messages->asMap();
    // A negative or unreadable count is treated as none left.
    const int64_t left = std::max<int64_t>(0, countOf(free.find("freeLeft")).value_or(0));
    bool verified = false;
    if (const Value* phones = free.find("phones"); phones && phones->isArray()) {
        for (const Value& listed : phones->asArray()) {
            // Compared with the number without spaces, so a listed number written with spaces does
            // not match.
            verified = verified || (listed.isString() && listed.asString() == number);
        }
    }
    // Comes before the count, so an unlisted number answers not_verified even when no tests are
    // left.
    if (!verified) {
        return {{{"status", "not_verified"}, {"testMessagesLeft", left}}, {}};
    }
    if (left == 0) {
        return {{{"status", "used_up"}, {"testMessagesLeft", 0}}, {}};
    }
    // At least one is left at this point, so the count can't fall below 0; with 3 left, 2 are
    // stored and reported.
    free.set("freeLeft", left - 1);
    user->fields.set("testMessages", free);
    user->updateTime = firestore::Timestamp::fromMillis(clock_.nowMs());
    documents_.put(*user);
    return {{{"status", "test"}, {"testMessagesLeft", left - 1}}, channel};
}

// Sets what handleUpdate() does to its next completed answer. A new kind replaces one still
// waiting, "none" clears it, and an unknown kind returns false and changes nothing.
bool PassApi::armFault(const std::string& kind)
{
    if (kind == "drop") {
        nextFault_ = Fault::drop;
    } else if (kind == "garble") {
        nextFault_ = Fault::garble;
    } else if (kind == "none") {
        nextFault_ = Fault::none;
    } else {
        return false;
    }
    return true;
}

HttpResponse PassApi::update(const Json& body, const std::string& account)
{
    const std::string path = "passes/" + body["id"].get<std::string>();
    // Opened inside the one handleUpdate() holds. The early returns below all come before the put,
    // so changes to `fields` up to there exist only in memory.
    SqliteTransaction transaction(documents_.database());
    std::optional<StoredDocument> pass = documents_.get(path);
    const Value* owner = pass ? pass->fields.find("userId") : nullptr;
    if (!pass || !owner || !owner->isString() || owner->asString() != account) {
        // Another account's pass answers as a missing one.
        return errorAnswer(404, "Pass not found");
    }
    Map& fields = pass->fields;
    Map custom;
    if (const Value* stored = fields.find("customFields"); stored && stored->isMap()) {
        custom = stored->asMap();
    }
    // Kept for the event, which shows the dates on both sides of the change.
    const Map before = custom;
    const Value* wasValid = fields.find("isValid");
    // Read into a bool now, because setting isValid below may overwrite the value that wasValid
    // points to. A missing flag counts as false.
    const bool validBefore = wasValid && wasValid->isBoolean() && wasValid->asBool();
    bool validityChanged = false;
    if (body.contains("isValid")) {
        if (!body["isValid"].is_boolean()) {
            return errorAnswer(400, "isValid must be a boolean");
        }
        fields.set("isValid", body["isValid"].get<bool>());
        // Sending the value the pass already has is no change: true on a valid pass logs no
        // validity event.
        validityChanged = body["isValid"].get<bool>() != validBefore;
    }
    if (const auto it = body.find("customFields"); it != body.end()) {
        if (!it->is_object()) {
            return errorAnswer(400, "customFields must be an object");
        }
        // The map given is the pass's whole customFields: what it leaves out is gone.
        custom = valueOf(*it).asMap();
    }
    // Applied after the map was replaced, so this date wins over a validUntil inside customFields.
    if (const auto it = body.find("validUntil"); it != body.end() && it->is_string()) {
        custom.set("validUntil", it->get<std::string>());
    }
    if (const auto it = body.find("membershipPlanId"); it != body.end() && it->is_string()) {
        fields.set("membershipPlanId", it->get<std::string>());
    }
    // Written even when the body brought no map, so a pass without customFields gains an empty
    // one.
    fields.set("customFields", custom);
    fields.set("updated", static_cast<int64_t>(clock_.nowMs()));
    pass->updateTime = firestore::Timestamp::fromMillis(clock_.nowMs());
    documents_.put(*pass);
    // Gets the fields as changed, and runs before the commit so that pass and event are stored
    // together.
    recordActivity(body, account, fields, before, custom, validityChanged);
    transaction.commit();
    return HttpResponse::json(200, {{"success", true}, {"id", body["id"]}});
}

void PassApi::recordActivity(const Json& body, const std::string& account, const Map& pass, const Map& before,
                             const Map& after, bool validityChanged)
{
    const std::string hint = textMember(body, "activityHint");
    std::string type;
    std::string op;
    // A freeze hint comes first, since such a request may also change validity or dates and would
    // otherwise be logged under those. Other hints are ignored.
    if (hint == "freeze" || hint == "unfreeze") {
        type = hint;
    } else if (validityChanged) {
        type = "validity";
        op = flagMember(body, "isValid") ? "activate" : "deactivate";
    } else if (body.contains("validUntil") || body.contains("membershipPlanId")) {
        type = "renewal";
    } else {
        // Changes to customFields alone, such as a counted arrival, log nothing here.
        return;
    }
    // Only these three members go into the event, and one that the pass lacks is left out of its
    // side.
    const auto datesOf = [](const Map& custom) {
        Map dates;
        for (const char* key : {"validFrom", "validUntil", "membershipType"}) {
            if (const Value* value = custom.find(key)) {
                dates.set(key, *value);
            }
        }
        return dates;
    };
    const int64_t now = static_cast<int64_t>(clock_.nowMs());
    Map event;
    event.set("userId", account);
    event.set("passId", body["id"].get<std::string>());
    if (const Value* templateId = pass.find("templateId")) {
        event.set("templateId", *templateId);
    }
    const Value* member = pass.find("memberId");
    // Unlike templateId, this key is set even without a member, then with an empty Value.
    event.set("memberId", member && member->isString() ? *member : Value());
    event.set("eventType", type);
    const Value* valid = pass.find("isValid");
    event.set("isValid", valid && valid->isBoolean() && valid->asBool());
    event.set("scanTime", now);
    event.set("scanMode", "desktop");
    Map payload;
    // op is filled for validity events alone.
    if (!op.empty()) {
        payload.set("op", op);
    }
    payload.set("before", datesOf(before));
    payload.set("after", datesOf(after));
    event.set("payload", payload);
    const auto time = firestore::Timestamp::fromMillis(now);
    documents_.put({"scan_events/" + randomAlphanumeric(20).toStdString(), std::move(event), time, time});
}

// Sends the link of an existing pass by text. No idempotency key is read, so each accepted call
// goes through phoneDelivery() again and may charge again.
HttpResponse PassApi::handleResend(const HttpRequest& request, const std::string& passId)
{
    if (request.method != "POST") {
        return errorAnswer(405, "Method not allowed");
    }
    HttpResponse refusal;
    const std::optional<std::string> account = actingAccountOf(request, documents_, callers_, refusal);
    if (!account) {
        return refusal;
    }
    if (!callerMayDo(request, *account, callers_, {"passes.create"})) {
        return missingPermission();
    }
    if (const int status = failure_.load(); status != 0) {
        return errorAnswer(status, "The pass service is unavailable");
    }
    // A malformed id, a missing pass and another account's pass give the same answer, so a caller
    // can't learn which ids exist elsewhere.
    if (passId.empty() || !validIds({passId}) || !ownedBy(documents_, "passes/" + passId, *account)) {
        return errorAnswer(404, "Pass not found");
    }
    const auto body = request.jsonBody();
    // A body that is missing or no object reads as an empty phone and gets the 400 below.
    const std::string phone = body && body->is_object() ? textMember(*body, "phone") : std::string();
    if (phone.empty()) {
        return errorAnswer(400, "A phone number is required");
    }
    SqliteTransaction transaction(documents_.database());
    const int64_t now = static_cast<int64_t>(clock_.nowMs());
    const PhoneDeliveryOutcome delivery = phoneDelivery(*account, phone);
    // As in create(), an empty channel means no outbox entry. The answer is still 200, and the
    // status in delivery tells whether the text went out.
    if (!delivery.channel.empty()) {
        outbox_.addToOutbox({0, QString::fromStdString(phone), QString::fromStdString("PASS_" + delivery.channel),
                             QString(), QString::fromStdString("https://pass.sandbox.merovin.test/" + passId), now});
    }
    transaction.commit();
    return HttpResponse::json(200, {{"success", true}, {"id", passId}, {"delivery", {{"phone", delivery.answer}}}});
}

} // namespace merovin::sandbox
