/*
 * Reads a pass's arrival limit and count and decides whether the limit is reached. Both numbers
 * take the same path: passMembershipValue picks the stored value, and wholeNumber turns it into an
 * integer.
 */
#include "app/models/pass_arrivals.h"

#include "app/models/pass_dates.h"

#include <QRegularExpression>
#include <cmath>

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

// A stored null counts as absent, which is what lets passMembershipValue fall back to
// templateFields.
const Value* inMap(const Map& pass, const char* mapKey, const char* key)
{
    const Value* map = pass.find(mapKey);
    if (!map || !map->isMap()) {
        return nullptr;
    }
    const Value* value = map->asMap().find(key);
    return value && !value->isNull() ? value : nullptr;
}

// A number cut to a whole number; any other value as trimmed integer text.
std::optional<qint64> wholeNumber(const Value* value)
{
    if (!value) {
        return std::nullopt;
    }
    if (value->isInteger()) {
        return value->asInteger();
    }
    if (value->isDouble()) {
        const double number = value->asDouble();
        return std::isfinite(number) ? std::optional<qint64>(static_cast<qint64>(std::trunc(number))) : std::nullopt;
    }
    const auto text = passValueText(value);
    if (!text) {
        return std::nullopt;
    }
    // The pattern rejects "-" and "true", and toLongLong then rejects digits beyond 64 bits.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text->trimmed();
    if (!integer.match(trimmed).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 parsed = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

} // namespace

const Value* passMembershipValue(const Map& pass, const char* key)
{
    // Any non-null custom value wins, even an unreadable one: "-" here hides a template limit of
    // 10, so the pass has no limit.
    if (const Value* custom = inMap(pass, "customFields", key)) {
        return custom;
    }
    return inMap(pass, "templateFields", key);
}

std::optional<PassArrivals> passArrivals(const Map& pass)
{
    const auto limit = wholeNumber(passMembershipValue(pass, "membershipMaxArrivals"));
    if (!limit || *limit < 1) {
        return std::nullopt;
    }
    // A count that does not read also becomes 0.
    return PassArrivals{*limit, wholeNumber(passMembershipValue(pass, "membershipArrivals")).value_or(0)};
}

bool arrivalsUsedUp(const Map& pass)
{
    const auto arrivals = passArrivals(pass);
    // Reaching the limit is enough: with limit 10, a count of 9 is false and 10 is true. A pass
    // without a limit is never used up.
    return arrivals && arrivals->used >= arrivals->limit;
}

} // namespace merovin
