/*
 * Builds the rule for stamping on a tap from two nullable maps, the template record and its
 * design. The type check and the design's counters gate the rule; after that both settings are
 * looked up template first and run through one positive-integer parser with a default.
 */
#include "app/models/loyalty_stamp_rule.h"

#include "app/models/loyalty_figures.h"
#include "app/models/loyalty_values.h"

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

// The template's value when present and not null, else the design's.
const Value* templateFirst(const Map* templateRecord, const Map* design, const char* key)
{
    const Value* value = templateRecord ? templateRecord->find(key) : nullptr;
    // A template value of 0 is returned here, hides a design value of 3 and ends as the fallback
    // in positiveIntOr.
    if (value && !value->isNull()) {
        return value;
    }
    return design ? design->find(key) : nullptr;
}

} // namespace

bool LoyaltyStampRule::isStampTemplate(const Map* templateRecord, const Map* design)
{
    const Value* type = templateRecord ? templateRecord->find("type") : nullptr;
    return type && type->isString() && type->asString() == "loyalty" &&
           loyalty_figures::loyaltyCountersOf(design).stamps;
}

LoyaltyStampRule LoyaltyStampRule::forTemplate(const Map* templateRecord, const Map* design)
{
    if (!isStampTemplate(templateRecord, design)) {
        // The default rule: `applies` false, 0 stamps per tap and a zero cooldown.
        return {};
    }
    return {.applies = true,
            .stampsPerTap = positiveIntOr(templateFirst(templateRecord, design, "stampsPerTap"), 1),
            .cooldown =
                std::chrono::seconds(positiveIntOr(templateFirst(templateRecord, design, "stampCooldownSeconds"), 8))};
}

int LoyaltyStampRule::capacityOf(const Map* design)
{
    return loyalty_values::integerOrText(design ? design->find("stampCount") : nullptr).value_or(0);
}

int LoyaltyStampRule::positiveIntOr(const Value* value, int fallback)
{
    const std::optional<int> number = loyalty_values::integerOrText(value);
    // 2.9 gives 2, while 0.5 truncates to 0 and so takes the fallback.
    return number && *number > 0 ? *number : fallback;
}

} // namespace merovin
