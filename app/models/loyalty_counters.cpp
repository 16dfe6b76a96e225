/*
 * Decides from the pass design alone which counters apply. Without a stamp flag that is a true
 * boolean the answer is points only; with it, points depend on a search for a field bound to
 * "balance".
 */
#include "app/models/loyalty_counters.h"

namespace merovin {

namespace {

using firestore::Value;

bool bindsBalance(const Value* value)
{
    if (value == nullptr) {
        return false;
    }
    // Arrays are searched to any depth, so rows holding lists of fields work too: [[{id: "name"}],
    // [{fieldValue: "balance"}]] is a match.
    if (value->isArray()) {
        for (const Value& item : value->asArray()) {
            if (bindsBalance(&item)) {
                return true;
            }
        }
        return false;
    }
    if (!value->isMap()) {
        return false;
    }
    // A map is judged by these two keys alone; maps nested inside it are not searched.
    for (const char* key : {"fieldValue", "id"}) {
        const Value* field = value->asMap().find(key);
        if (field != nullptr && field->isString() && field->asString() == "balance") {
            return true;
        }
    }
    return false;
}

} // namespace

LoyaltyCounters loyaltyCountersOf(const std::optional<firestore::Map>& design)
{
    const Value* stampFlag = design ? design->find("useStampCollection") : nullptr;
    const bool stamps = stampFlag != nullptr && stampFlag->isBoolean() && stampFlag->asBool();
    if (!stamps) {
        return {true, false};
    }
    // design is set here, because stamps can only be true when the flag was found in it.
    const bool points = bindsBalance(design->find("header")) || bindsBalance(design->find("topRow")) ||
                        bindsBalance(design->find("rows"));
    return {points, true};
}

} // namespace merovin
