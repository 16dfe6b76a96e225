/*
 * Changes the loyalty counters of one stored pass, its stamps or its balance, and logs each change
 * as a scan event. apply() loads the pass, checks that the account owns it, works out the new
 * counter, has recordEvent() store the event and then writes the pass back. Each refusal returns
 * before the first write, so a refused body leaves neither an event nor a changed pass. The
 * helpers above it read loosely typed fields and turn missing or mistyped values into fallbacks
 * instead of errors. No state is kept between calls; everything lives in the document store.
 */
#include "tools/sandbox/api/pass_loyalty.h"

#include "platform/json/json.h"

#include <QString>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace merovin::sandbox {

namespace {

using firestore::Array;
using firestore::Map;
using firestore::Value;

HttpResponse refused(int status, const char* message)
{
    return HttpResponse::json(status, {{"success", false}, {"error", message}});
}

// Null both for a missing key and for a value that is not a map. The pointer refers into `map`, so
// it must not be used after that map is changed.
const Map* mapAt(const Map& map, const char* key)
{
    const Value* value = map.find(key);
    return value && value->isMap() ? &value->asMap() : nullptr;
}

// Reads a whole number from a field that may be stored as a number or as text. Fractions are cut
// towards zero, so 7.9 gives 7, and the text "12" gives 12. A null pointer, another type, or text
// that does not parse or fit gives `fallback`.
int64_t wholeOf(const Value* value, int64_t fallback)
{
    if (value && value->isNumber()) {
        return static_cast<int64_t>(std::trunc(value->asNumber()));
    }
    if (value && value->isString()) {
        try {
            return std::stoll(value->asString());
        } catch (const std::exception&) {
        }
    }
    return fallback;
}

// The template's pass design: a map, or a JSON object text.
Map designOf(DocumentStore& documents, const Map& pass)
{
    const Value* templateId = pass.find("templateId");
    // The id becomes part of a document path, so one with a slash would point somewhere other than
    // a direct entry of templates. Such an id gives an empty design, which apply() treats as a
    // card without capacity or reward tiers.
    if (!templateId || !templateId->isString() || templateId->asString().find('/') != std::string::npos) {
        return {};
    }
    const std::optional<StoredDocument> stored = documents.get("templates/" + templateId->asString());
    const Value* design = stored ? stored->fields.find("pass") : nullptr;
    if (design && design->isMap()) {
        return design->asMap();
    }
    // From a design kept as text only numbers, booleans and `rewardTiers` are carried over, which
    // covers the `stampCount` and `rewardTiers` that apply() reads. Text that is not a JSON object
    // leaves the map empty.
    if (design && design->isString()) {
        const std::optional<Json> json = parseJson(std::string_view(design->asString()));
        Map map;
        if (json && json->is_object()) {
            for (const auto& [key, value] : json->items()) {
                if (value.is_number()) {
                    map.set(key, value.get<double>());
                } else if (value.is_boolean()) {
                    map.set(key, value.get<bool>());
                } else if (key == "rewardTiers" && value.is_array()) {
                    Array tiers;
                    for (const Json& tier : value) {
                        // Tiers without a numeric threshold are dropped, and the others are
                        // reduced to that threshold.
                        if (tier.is_object() && tier.contains("threshold") && tier["threshold"].is_number()) {
                            tiers.push_back(Map{{"threshold", tier["threshold"].get<double>()}});
                        }
                    }
                    map.set(key, tiers);
                }
            }
        }
        return map;
    }
    return {};
}

// An empty string counts as absent, so recordEvent() leaves the field out instead of storing a
// blank.
std::optional<std::string> textAt(const Json& body, const char* key)
{
    const auto it = body.find(key);
    return it != body.end() && it->is_string() && !it->get<std::string>().empty()
               ? std::optional(it->get<std::string>())
               : std::nullopt;
}

// Accepts a null map, because holderNameOf() passes the results of mapAt() on unchecked. A name of
// spaces only counts as missing, which lets the search go on to the next place.
std::optional<std::string> nameAt(const Map* map, const char* key)
{
    const Value* value = map ? map->find(key) : nullptr;
    if (!value || !value->isString()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(value->asString()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
}

// The holder's name as the back end knows it: the pass's own fields, else its member's record.
std::optional<std::string> holderNameOf(DocumentStore& documents, const Map& pass)
{
    const Map* custom = mapAt(pass, "customFields");
    const Map* fields = mapAt(pass, "templateFields");
    for (const auto& [map, key] : {std::pair{&pass, "memberName"},
                                   {custom, "name"},
                                   {custom, "fullName"},
                                   {fields, "holderName"},
                                   {fields, "accountName"},
                                   {fields, "memberName"}}) {
        if (auto name = nameAt(map, key)) {
            return name;
        }
    }
    const Value* member = pass.find("memberId");
    if (!member || !member->isString() || member->asString().empty() ||
        member->asString().find('/') != std::string::npos) {
        return std::nullopt;
    }
    const std::optional<StoredDocument> record = documents.get("members/" + member->asString());
    return record ? nameAt(&record->fields, "name") : std::nullopt;
}

// Stores one scan_events entry for a change to `pass`. `body` must hold a string `id`. `details`
// carries the fields that differ between balance and stamp events.
void recordEvent(DocumentStore& documents, const Json& body, const Map& pass, const std::string& account,
                 const char* type, qint64 nowMs, Map details)
{
    Map event;
    event.set("userId", account);
    event.set("passId", body["id"].get<std::string>());
    if (const Value* templateId = pass.find("templateId")) {
        event.set("templateId", *templateId);
    }
    const Value* member = pass.find("memberId");
    // The key is written even for a pass without a member, then with an empty Value, whereas
    // `memberName` is left out when no name is found.
    event.set("memberId", member && member->isString() ? *member : Value());
    if (const std::optional<std::string> name = holderNameOf(documents, pass)) {
        event.set("memberName", *name);
    }
    event.set("eventType", type);
    event.set("isValid", true);
    event.set("isLoyalty", true);
    event.set("scanTime", static_cast<int64_t>(nowMs));
    event.set("scanMode", "desktop");
    if (const auto device = textAt(body, "deviceId")) {
        event.set("deviceId", *device);
    }
    if (const auto location = textAt(body, "locationId")) {
        event.set("locationId", *location);
    }
    for (const auto& entry : details) {
        event.set(entry.key, entry.value);
    }
    const auto time = firestore::Timestamp::fromMillis(nowMs);
    // The first 20 of the 32 hex digits of a random UUID serve as the document id.
    const std::string id = QUuid::createUuid().toString(QUuid::Id128).left(20).toStdString();
    documents.put({"scan_events/" + id, std::move(event), time, time});
}

// The balance may be a number or text such as "12.50". A missing or unreadable one counts as 0, so
// a first "add" starts from zero.
double balanceOf(const Map& pass)
{
    const Map* fields = mapAt(pass, "templateFields");
    const Value* balance = fields ? fields->find("balance") : nullptr;
    if (balance && balance->isNumber()) {
        return balance->asNumber();
    }
    if (balance && balance->isString()) {
        try {
            return std::stod(balance->asString());
        } catch (const std::exception&) {
        }
    }
    return 0;
}

// Stores whole amounts as integers and others as doubles: 12.0 becomes 12, while 12.5 stays as it
// is. The size limit keeps the cast well inside the integer range, so infinity stays a double too.
Value numberValue(double number)
{
    if (number == std::trunc(number) && std::abs(number) < 1e15) {
        return static_cast<int64_t>(number);
    }
    return number;
}

} // namespace

// Tells by the presence of either key alone; the shape of the operation is checked in apply().
bool PassLoyalty::isLoyaltyBody(const Json& body)
{
    return body.contains("stampOperation") || body.contains("balanceOperation");
}

// Expects a body that isLoyaltyBody() accepts and that has a string `id`: without
// `balanceOperation`, the code goes straight to `stampOperation`.
HttpResponse PassLoyalty::apply(DocumentStore& documents, const Json& body, const std::string& account, qint64 nowMs)
{
    const std::string id = body["id"].get<std::string>();
    std::optional<StoredDocument> stored = documents.get("passes/" + id);
    if (!stored) {
        return refused(404, "Pass not found");
    }
    const Value* owner = stored->fields.find("userId");
    if (!owner || !owner->isString() || owner->asString() != account) {
        return refused(403, "The pass belongs to another account");
    }
    // A reference into `stored`, so the fields set below are what the final put writes, together
    // with the untouched rest of the document.
    Map& pass = stored->fields;
    Json answer = {{"success", true}, {"id", id}};
    // When a body carries both operations, only the balance one is applied.
    if (const auto balanceIt = body.find("balanceOperation"); balanceIt != body.end()) {
        const Json& operation = *balanceIt;
        if (!operation.is_object() || !operation.contains("amount") || !operation["amount"].is_number() ||
            !operation.contains("operation") || !operation["operation"].is_string()) {
            return refused(400, "balanceOperation needs an operation and an amount");
        }
        const std::string kind = operation["operation"].get<std::string>();
        const double amount = operation["amount"].get<double>();
        const double current = balanceOf(pass);
        double next = 0;
        if (kind == "set") {
            next = std::max(0.0, amount);
        } else if (kind == "subtract") {
            // Taking off more than is there stops at zero: 5 less 8 leaves 0. The event still
            // records the requested amount, 8.
            next = std::max(0.0, current - amount);
        } else if (kind == "add") {
            // A negative amount adds nothing.
            next = current + std::max(0.0, amount);
        } else {
            return refused(400, "Unknown balance operation");
        }
        Map fields = mapAt(pass, "templateFields") ? *mapAt(pass, "templateFields") : Map();
        fields.set("balance", numberValue(next));
        pass.set("templateFields", fields);
        recordEvent(documents, body, pass, account, "balance", nowMs,
                    Map{{"balanceOperation", kind}, {"amount", numberValue(amount)}, {"balance", numberValue(next)}});
        answer["pass"] = {{"id", id}, {"templateFields", {{"balance", next}}}};
    } else {
        const Json& operation = body["stampOperation"];
        if (!operation.is_object() || !operation.contains("operation") || !operation["operation"].is_string()) {
            return refused(400, "stampOperation needs an operation");
        }
        const std::string kind = operation["operation"].get<std::string>();
        const Map design = designOf(documents, pass);
        // A capacity of 0 means no upper limit on stamps.
        const int64_t capacity = wholeOf(design.find("stampCount"), 0);
        const Map* collection = mapAt(pass, "stampCollection");
        // The count in `stampCollection` wins over the top-level `collectedStamps`, which serves
        // passes without a usable one. Both are rewritten together below, so they agree after a
        // stamp change.
        const int64_t current = wholeOf(collection ? collection->find("totalCollected") : nullptr,
                                        wholeOf(pass.find("collectedStamps"), 0));
        Array claimed;
        if (const Value* tiers = collection ? collection->find("claimedTiers") : nullptr; tiers && tiers->isArray()) {
            claimed = tiers->asArray();
        }
        int64_t next = current;
        const char* type = "stamp";
        if (kind == "claimTier") {
            const int64_t threshold = operation.contains("threshold") && operation["threshold"].is_number_integer()
                                          ? operation["threshold"].get<int64_t>()
                                          : -1;
            const Value* tiers = design.find("rewardTiers");
            // The fallback here is -2 while a missing request threshold is -1, so a tier without a
            // readable threshold cannot match a request without one.
            const bool known = tiers && tiers->isArray() && std::ranges::any_of(tiers->asArray(), [&](const Value& t) {
                                   return t.isMap() && wholeOf(t.asMap().find("threshold"), -2) == threshold;
                               });
            const bool already =
                std::ranges::any_of(claimed, [&](const Value& t) { return wholeOf(&t, -2) == threshold; });
            // With 7 stamps and tiers at 5 and 10, claiming 5 works once, and a second claim of 5
            // or a claim of 10 is refused. A claim spends no stamps, as `next` keeps the current
            // count.
            if (!known || threshold > current || already) {
                return refused(400, "The tier is not reached or already claimed");
            }
            claimed.push_back(threshold);
            type = "redeem";
        } else if (kind == "add" || kind == "set") {
            // A missing or fractional count becomes -1 and is refused by the check below; 0 is
            // accepted.
            const int64_t count = operation.contains("count") && operation["count"].is_number_integer()
                                      ? operation["count"].get<int64_t>()
                                      : -1;
            if (count < 0) {
                return refused(400, "count must be a whole number of at least 0");
            }
            next = kind == "add" ? current + count : count;
            // Stamps beyond a full card are cut off: with a capacity of 10, adding 5 to 8 gives
            // 10.
            if (capacity > 0) {
                next = std::min(next, capacity);
            }
            // Setting a full card back to 0 is logged as a redemption. With a capacity of 10,
            // going from 10 to 0 is "redeem", but from 9 to 0 is a plain "stamp".
            if (kind == "set" && next == 0 && capacity > 0 && current >= capacity) {
                type = "redeem";
            }
        } else {
            return refused(400, "Unknown stamp operation");
        }
        Map newCollection{{"totalCollected", next}, {"claimedTiers", claimed}};
        if (capacity > 0) {
            newCollection.set("totalStamps", capacity);
        }
        pass.set("collectedStamps", next);
        pass.set("stampCollection", newCollection);
        recordEvent(documents, body, pass, account, type, nowMs,
                    Map{{"stampOperation", kind}, {"collectedStamps", next}, {"previousStamps", current}});
        Json claimedJson = Json::array();
        for (const Value& tier : claimed) {
            // Claimed tiers read from the store may be doubles or text; the answer gives them all
            // as whole numbers.
            claimedJson.push_back(wholeOf(&tier, 0));
        }
        answer["collectedStamps"] = next;
        answer["stampCollection"] = {{"totalCollected", next}, {"claimedTiers", claimedJson}};
        if (capacity > 0) {
            answer["stampCollection"]["totalStamps"] = capacity;
        }
    }
    pass.set("updated", static_cast<int64_t>(nowMs));
    stored->updateTime = firestore::Timestamp::fromMillis(nowMs);
    documents.put(*stored);
    return HttpResponse::json(200, answer);
}

} // namespace merovin::sandbox
