#include "app/services/loyalty/stamp_requests.h"

#include "app/models/loyalty_figures.h"
#include "app/models/loyalty_values.h"
#include "app/models/present_field.h"
#include "app/models/template_serialization.h"
#include "app/services/scan/card_scanning.h"
#include "platform/json/json.h"

#include <cmath>

namespace merovin::stamp_requests {

using firestore::Map;
using firestore::Value;
using loyalty_values::truncatedNumber;

namespace {

void copyWhenPresent(Json& body, const Map& pass, const char* key)
{
    if (const Value* value = presentField(pass, key)) {
        body[key] = plainJsonOfValue(*value);
    }
}

// deviceId, then the pass's identity: templateId .. serialNumber (locationId between when given).
Json headOf(const Map& pass, const QString& deviceId, const std::optional<QString>& locationId)
{
    Json body = Json::object();
    if (!deviceId.isEmpty()) {
        body["deviceId"] = deviceId.toStdString();
    }
    if (locationId && !locationId->isEmpty()) {
        body["locationId"] = locationId->toStdString();
    }
    const Value* templateId = pass.find("templateId");
    body["templateId"] = templateId ? plainJsonOfValue(*templateId) : Json();
    const Value* id = pass.find("id");
    body["id"] = id ? plainJsonOfValue(*id) : Json();
    copyWhenPresent(body, pass, "redemptionValue");
    const Value* valid = presentField(pass, "isValid");
    body["isValid"] = valid ? plainJsonOfValue(*valid) : Json(true);
    const Value* serial = presentField(pass, "serialNumber");
    body["serialNumber"] = serial ? plainJsonOfValue(*serial) : body["id"];
    return body;
}

std::optional<Json> answerObject(const QByteArray& answer)
{
    std::optional<Json> json = parseJson(answer);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    return json;
}

int ownCollected(const Map& pass)
{
    return truncatedNumber(pass.find("collectedStamps")).value_or(0);
}

int capacityOf(const Map* design)
{
    return loyalty_figures::stampCapacityOf(design);
}

// The tiers the card's stampCollection lists as claimed.
std::vector<int> claimedTiersOf(const Map& pass)
{
    std::vector<int> claimed;
    const Value* collection = pass.find("stampCollection");
    const Value* tiers = collection && collection->isMap() ? collection->asMap().find("claimedTiers") : nullptr;
    if (tiers && tiers->isArray()) {
        for (const Value& tier : tiers->asArray()) {
            if (const auto threshold = truncatedNumber(&tier)) {
                claimed.push_back(*threshold);
            }
        }
    }
    return claimed;
}

// The answer's stampCollection over the card's: tiers the answer leaves out stay those of the card.
Value mergedCollection(const Map& pass, Value answered)
{
    const Value* own = pass.find("stampCollection");
    const Value* tiers = own && own->isMap() ? own->asMap().find("claimedTiers") : nullptr;
    if (answered.isMap() && tiers && !answered.asMap().contains("claimedTiers")) {
        Map merged = answered.asMap();
        merged.set("claimedTiers", *tiers);
        return merged;
    }
    return answered;
}

// The counters of the updated card; its claimed tiers come from the card itself.
StampApplyResult resultOf(int collected, const Map* design, Map pass)
{
    const int capacity = capacityOf(design);
    StampApplyResult result;
    result.collected = collected;
    result.stampCount = capacity;
    result.complete = capacity >= 1 && collected >= capacity;
    result.claimedTiers = claimedTiersOf(pass);
    result.pass = std::move(pass);
    return result;
}

} // namespace

Json stampBody(const Map& pass, const QString& operation, int count, bool isTotal, const QString& deviceId,
               const std::optional<QString>& locationId, const QString& ownerId)
{
    Json body = headOf(pass, deviceId, locationId);
    Json operationBody = Json::object();
    operationBody["operation"] = operation.toStdString();
    operationBody["count"] = count;
    operationBody["isTotal"] = isTotal;
    operationBody["userId"] = ownerId.toStdString();
    body["stampOperation"] = std::move(operationBody);
    body["userId"] = ownerId.toStdString();
    for (const char* key : {"templateFields", "customFields", "deviceCount", "stampCollectionBanner"}) {
        copyWhenPresent(body, pass, key);
    }
    return body;
}

Json balanceBody(const Map& pass, const QString& operation, double amount, const QString& deviceId,
                 const QString& ownerId)
{
    Json body = headOf(pass, deviceId, std::nullopt);
    body["userId"] = ownerId.toStdString();
    const Value* fields = pass.find("templateFields");
    Json templateFields = fields && fields->isMap() ? plainJsonOf(fields->asMap()) : Json::object();
    const Value* balance = fields && fields->isMap() ? fields->asMap().find("balance") : nullptr;
    templateFields["balance"] = balance && !balance->isNull() ? plainJsonOfValue(*balance) : Json("0");
    body["templateFields"] = std::move(templateFields);
    Json operationBody = Json::object();
    operationBody["operation"] = operation.toStdString();
    if (amount == std::trunc(amount) && std::abs(amount) < 1e15) {
        operationBody["amount"] = static_cast<int64_t>(amount);
    } else {
        operationBody["amount"] = amount;
    }
    operationBody["isTotal"] = false;
    body["balanceOperation"] = std::move(operationBody);
    return body;
}

Json claimTierBody(const Map& pass, int threshold, const QString& deviceId, const QString& ownerId)
{
    Json body = headOf(pass, deviceId, std::nullopt);
    body["userId"] = ownerId.toStdString();
    Json operationBody = Json::object();
    operationBody["operation"] = "claimTier";
    operationBody["threshold"] = threshold;
    operationBody["userId"] = ownerId.toStdString();
    body["stampOperation"] = std::move(operationBody);
    return body;
}

double fallbackBalance(double amount, double current, const QString& operation)
{
    if (operation == QLatin1String("set")) {
        return amount < 0 ? 0 : amount;
    }
    if (operation == QLatin1String("subtract")) {
        const double left = current - amount;
        return left < 0 ? 0 : left;
    }
    return current + amount;
}

std::optional<StampApplyResult> stampResultOf(const QByteArray& answer, const Map& pass, const Map* design)
{
    const std::optional<Json> json = answerObject(answer);
    if (!json) {
        return std::nullopt;
    }
    Map copy = pass;
    int collected = ownCollected(pass);
    if (const auto it = json->find("stampCollection"); it != json->end()) {
        const Value collection = documentValueFromJson(*it);
        const auto total =
            collection.isMap() ? truncatedNumber(collection.asMap().find("totalCollected")) : std::optional<int>();
        if (!total) {
            return std::nullopt;
        }
        collected = *total;
        copy.set("stampCollection", mergedCollection(pass, collection));
    } else if (const auto stamps = json->find("collectedStamps"); stamps != json->end()) {
        const Value value = documentValueFromJson(*stamps);
        collected = truncatedNumber(&value).value_or(collected);
    }
    copy.set("collectedStamps", collected);
    if (const auto banner = json->find("stampCollectionBanner"); banner != json->end()) {
        copy.set("stampCollectionBanner", documentValueFromJson(*banner));
    }
    return resultOf(collected, design, std::move(copy));
}

std::optional<StampApplyResult> claimResultOf(const QByteArray& answer, const Map& pass, const Map* design)
{
    const std::optional<Json> json = answerObject(answer);
    if (!json) {
        return std::nullopt;
    }
    Map copy = pass;
    std::optional<Value> collection;
    if (const auto it = json->find("stampCollection"); it != json->end() && it->is_object()) {
        collection = documentValueFromJson(*it);
    }
    const Map* collectionMap = collection ? &collection->asMap() : nullptr;
    const int collected =
        truncatedNumber(collectionMap ? collectionMap->find("totalCollected") : nullptr).value_or(ownCollected(pass));
    if (collection) {
        copy.set("stampCollection", mergedCollection(pass, *collection));
    }
    return resultOf(collected, design, std::move(copy));
}

StampApplyResult unreadResultOf(const Map& pass, const Map* design)
{
    StampApplyResult result = resultOf(loyalty_figures::collectedStampsOf(&pass), design, pass);
    result.countersKnown = false;
    return result;
}

double balanceResultOf(const QByteArray& answer, const Map& pass, double amount, const QString& operation)
{
    if (const std::optional<Json> json = answerObject(answer)) {
        const auto passIt = json->find("pass");
        const Json& holder = passIt != json->end() ? *passIt : *json;
        const Json* fields = holder.is_object() ? jsonObject(holder, "templateFields") : nullptr;
        if (fields && fields->is_object()) {
            if (const auto balance = fields->find("balance"); balance != fields->end()) {
                const Value value = documentValueFromJson(*balance);
                const auto text = loyalty_values::textForm(&value);
                if (const auto number = text ? loyalty_values::parseNumber(*text) : std::nullopt) {
                    return *number;
                }
            }
        }
    }
    return fallbackBalance(amount, loyalty_figures::pointsBalanceOf(&pass), operation);
}

} // namespace merovin::stamp_requests
