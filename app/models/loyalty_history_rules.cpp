/*
 * Decides from `eventType` alone whether an activity document counts as history, by an exact,
 * case-sensitive match.
 */
#include "app/models/loyalty_history_rules.h"

#include <QString>

namespace merovin::loyalty_history {

bool isListed(const firestore::Map& data)
{
    const firestore::Value* type = data.find("eventType");
    // A stored null is treated like a missing key.
    if (type == nullptr || type->isNull()) {
        return true;
    }
    if (!type->isString()) {
        return false;
    }
    const std::string& text = type->asString();
    return text == "scan" || text == "stamp" || text == "balance" || text == "redeem";
}

} // namespace merovin::loyalty_history
