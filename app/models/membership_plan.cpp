/*
 * Converts membership plans between stored document fields and typed values, and derives changed
 * copies and expiry dates from them. Reading goes through DocumentFields, which carries the
 * collection name, and fills gaps with defaults; writing builds the map again under the same keys.
 * Enumerations are stored by name through three tables that both directions share. Expiry
 * calculation adds the current zone and clock, then leaves the date arithmetic to
 * membershipExpiration.
 */
#include "app/models/membership_plan.h"

#include "app/models/document_fields.h"
#include "app/models/membership_expiration.h"
#include "platform/async/clock.h"
#include "platform/async/local_zone.h"

#include <array>
#include <cmath>

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

constexpr qint64 kMaxEpochMs = 8'640'000'000'000'000;

// The index of the matching name is cast straight to the enumeration, so a table has to list its
// names in declaration order, starting at zero. The comparison is case-sensitive: "Week" does not
// match "week" and gives the fallback.
template <typename Enum, std::size_t N>
Enum enumFromName(const std::optional<QString>& name, const std::array<const char*, N>& names, Enum fallback)
{
    if (name) {
        for (std::size_t i = 0; i < N; ++i) {
            if (*name == QLatin1String(names[i])) {
                return static_cast<Enum>(i);
            }
        }
    }
    return fallback;
}

// These tables serve reading and writing alike. Adding or reordering an enumerator needs the same
// change here, or stored names would map to a different member.
constexpr std::array<const char*, 3> kTypeNames{"timeOnly", "timeWithQuantity", "employee"};
constexpr std::array<const char*, 4> kUnitNames{"day", "week", "month", "year"};
constexpr std::array<const char*, 2> kBillingNames{"oneTime", "recurring"};

constexpr const char* kCollection = "membership_plans";

// A missing time stays none and leaves the default to the caller. Both limits are themselves
// accepted; a value beyond either one throws, so a plan is not built with a time outside the
// range.
std::optional<qint64> optionalTime(const DocumentFields& fields, const char* key)
{
    const auto ms = fields.integer(key);
    if (ms && (*ms > kMaxEpochMs || *ms < -kMaxEpochMs)) {
        throw DocumentFormatError(kCollection, key, "a time out of range");
    }
    return ms;
}

// The enumeration member named by a stored text; anything else is not a name.
std::optional<QString> enumName(const DocumentFields& fields, const char* key)
{
    // A value that is not a text becomes none instead of an error, so the caller's fallback
    // applies: a number stored under "type" reads as timeOnly.
    const Value* value = fields.present(key);
    return value && value->isString() ? std::optional<QString>(QString::fromStdString(value->asString()))
                                      : std::nullopt;
}

// A map of texts under `key`; a value of another kind anywhere in it fails for `key`.
TextMap textMap(const DocumentFields& fields, const Value& value, const char* key)
{
    if (!value.isMap()) {
        fields.wrongKind(key, value);
    }
    TextMap result;
    for (const auto& entry : value.asMap()) {
        if (!entry.value.isString()) {
            fields.wrongKind(key, entry.value);
        }
        result[QString::fromStdString(entry.key)] = QString::fromStdString(entry.value.asString());
    }
    return result;
}

// Keeps an absent map apart from an empty one. An empty stored map gives a set but empty TextMap,
// which toFirestore writes back as an empty map, while none leaves the key out.
std::optional<TextMap> optionalTextMap(const DocumentFields& fields, const char* key)
{
    const Value* value = fields.present(key);
    return value ? std::optional<TextMap>(textMap(fields, *value, key)) : std::nullopt;
}

Value textMapValue(const TextMap& map)
{
    Map result;
    for (const auto& [key, text] : map) {
        result.set(key.toStdString(), text.toStdString());
    }
    return result;
}

// An unset text becomes a null value, so its key still appears in the written document. That lets
// editedPlanFields notice a text that was set before and is now cleared.
Value optionalTextValue(const std::optional<QString>& text)
{
    return text ? Value(text->toStdString()) : Value();
}

Value optionalIntegerValue(const std::optional<qint64>& number)
{
    return number ? Value(*number) : Value();
}

// Serves plain fields such as name or price, where the change is optional but the field itself is
// not.
template <typename T>
void replace(T& field, const std::optional<T>& value)
{
    if (value) {
        field = *value;
    }
}

// Needed for fields that are optional themselves: with the overload above, T would be deduced as
// both optional<X> and X, and the call would not compile. An unset change leaves the field alone,
// so copyWith can set such a field but cannot clear it.
template <typename T>
void replace(std::optional<T>& field, const std::optional<T>& value)
{
    if (value) {
        field = value;
    }
}

} // namespace

QString membershipTypeName(MembershipType type)
{
    // The enumerator's value is the table index, with no bounds check, so the argument has to be a
    // declared enumerator. The two functions below rely on the same rule.
    return QLatin1String(kTypeNames[static_cast<std::size_t>(type)]);
}

QString durationUnitName(DurationUnit unit)
{
    return QLatin1String(kUnitNames[static_cast<std::size_t>(unit)]);
}

QString stripeBillingTypeName(StripeBillingType type)
{
    return QLatin1String(kBillingNames[static_cast<std::size_t>(type)]);
}

MembershipType membershipTypeFromName(const std::optional<QString>& name)
{
    return enumFromName(name, kTypeNames, MembershipType::timeOnly);
}

DurationUnit durationUnitFromName(const std::optional<QString>& name)
{
    return enumFromName(name, kUnitNames, DurationUnit::month);
}

StripeBillingType stripeBillingTypeFromName(const std::optional<QString>& name)
{
    return enumFromName(name, kBillingNames, StripeBillingType::oneTime);
}

MembershipPlan MembershipPlan::fromFirestore(const Map& data, const QString& documentId)
{
    const DocumentFields fields(kCollection, data);
    const auto text = [&fields](const char* key) { return fields.text(key).value_or(QString()); };
    MembershipPlan plan;
    plan.id = documentId;
    plan.name = text("name");
    plan.description = text("description");
    plan.type = membershipTypeFromName(enumName(fields, "type"));
    // Together with the fallback unit, a document that has neither duration nor unit describes a
    // plan of one month.
    plan.duration = fields.integer("duration").value_or(1);
    plan.durationUnit = durationUnitFromName(enumName(fields, "durationUnit"));
    plan.quantity = fields.integer("quantity");
    plan.price = fields.number("price").value_or(0.0);
    plan.dailyEntranceLimit = fields.integer("dailyEntranceLimit");
    // A document without a creation time reads as 0, and toFirestore then writes that 0. A missing
    // "updated" stays none and is written as null.
    plan.createdMs = optionalTime(fields, "created").value_or(0);
    plan.updatedMs = optionalTime(fields, "updated");
    plan.isActive = fields.flag("isActive").value_or(true);
    plan.userId = text("userId");
    plan.templateId = text("templateId");
    plan.stripePriceId = fields.text("stripePriceId");
    plan.stripeTestPriceId = fields.text("stripeTestPriceId");
    plan.stripeLivePriceId = fields.text("stripeLivePriceId");
    // The map has two levels: an account key leads to a map of texts. An inner value of the wrong
    // kind is reported under "stripePriceIds", not under the account's key.
    if (const Map* ids = fields.map("stripePriceIds")) {
        PriceIdsByAccount byAccount;
        for (const auto& entry : *ids) {
            byAccount[QString::fromStdString(entry.key)] = textMap(fields, entry.value, "stripePriceIds");
        }
        // Set even when the stored map has no accounts, so an empty map remains distinguishable
        // from an absent one.
        plan.stripePriceIds = std::move(byAccount);
    }
    plan.isPublic = fields.flag("isPublic").value_or(true);
    plan.stripeBillingType = stripeBillingTypeFromName(enumName(fields, "stripeBillingType"));
    // The fallbacks for VAT and the flags repeat the member initialisers in the struct; change
    // both together, or a plan read from a sparse document would differ from a default-constructed
    // one.
    plan.vatPercentage = fields.number("vatPercentage").value_or(25.0);
    plan.priceIncludesVat = fields.flag("priceIncludesVat").value_or(true);
    plan.requiresVerification = fields.flag("requiresVerification").value_or(false);
    plan.localizedNames = optionalTextMap(fields, "localizedNames");
    plan.localizedDescriptions = optionalTextMap(fields, "localizedDescriptions");
    return plan;
}

Map MembershipPlan::toFirestore() const
{
    // These keys are written whatever the plan holds, with null for an unset optional. The id is
    // left out because fromFirestore receives it separately.
    Map map{{"name", name.toStdString()},
            {"description", description.toStdString()},
            {"type", membershipTypeName(type).toStdString()},
            {"duration", duration},
            {"durationUnit", durationUnitName(durationUnit).toStdString()},
            {"quantity", optionalIntegerValue(quantity)},
            {"price", price},
            {"dailyEntranceLimit", optionalIntegerValue(dailyEntranceLimit)},
            {"created", createdMs},
            {"updated", optionalIntegerValue(updatedMs)},
            {"isActive", isActive},
            {"userId", userId.toStdString()},
            {"templateId", templateId.toStdString()},
            {"stripePriceId", optionalTextValue(stripePriceId)},
            {"stripeTestPriceId", optionalTextValue(stripeTestPriceId)},
            {"stripeLivePriceId", optionalTextValue(stripeLivePriceId)}};
    // Unlike the optionals above, the three text maps (this one and the localized ones below) are
    // written only when set. A plan without them produces no key, not a null.
    if (stripePriceIds) {
        Map byAccount;
        for (const auto& [account, modes] : *stripePriceIds) {
            byAccount.set(account.toStdString(), textMapValue(modes));
        }
        map.set("stripePriceIds", std::move(byAccount));
    }
    map.set("isPublic", isPublic);
    map.set("stripeBillingType", stripeBillingTypeName(stripeBillingType).toStdString());
    map.set("vatPercentage", vatPercentage);
    map.set("priceIncludesVat", priceIncludesVat);
    map.set("requiresVerification", requiresVerification);
    if (localizedNames) {
        map.set("localizedNames", textMapValue(*localizedNames));
    }
    if (localizedDescriptions) {
        map.set("localizedDescriptions", textMapValue(*localizedDescriptions));
    }
    return map;
}

MembershipPlan MembershipPlan::copyWith(const MembershipPlanChanges& changes) const
{
    // Starting from a full copy carries over what MembershipPlanChanges has no field for: id,
    // creation time, active flag, owner, template and stripePriceId. As equality compares ids
    // alone, the copy equals the original whatever was changed. The update time is not refreshed
    // here; it changes only when the caller supplies updatedMs.
    MembershipPlan copy = *this;
    replace(copy.name, changes.name);
    replace(copy.description, changes.description);
    replace(copy.type, changes.type);
    replace(copy.duration, changes.duration);
    replace(copy.durationUnit, changes.durationUnit);
    replace(copy.quantity, changes.quantity);
    replace(copy.price, changes.price);
    replace(copy.dailyEntranceLimit, changes.dailyEntranceLimit);
    replace(copy.updatedMs, changes.updatedMs);
    replace(copy.stripeTestPriceId, changes.stripeTestPriceId);
    replace(copy.stripeLivePriceId, changes.stripeLivePriceId);
    replace(copy.stripePriceIds, changes.stripePriceIds);
    replace(copy.isPublic, changes.isPublic);
    replace(copy.stripeBillingType, changes.stripeBillingType);
    replace(copy.vatPercentage, changes.vatPercentage);
    replace(copy.priceIncludesVat, changes.priceIncludesVat);
    replace(copy.requiresVerification, changes.requiresVerification);
    replace(copy.localizedNames, changes.localizedNames);
    replace(copy.localizedDescriptions, changes.localizedDescriptions);
    return copy;
}

QDateTime MembershipPlan::calculateExpirationDate(const std::optional<QDateTime>& start) const
{
    const LocalZone& zone = LocalZone::current();
    // Without a start the period runs from the moment of the call, so two such calls can give
    // slightly different expiries.
    const QDateTime from = start ? *start : zone.toLocal(Clock::instance().nowMs());
    return membershipExpiration(type, duration, durationUnit, from, zone);
}

QDateTime MembershipPlan::calculateExpirationDate(const std::optional<QDateTime>& start, bool endOfDay) const
{
    // The end of day is applied to the finished expiry, not to the start. A one-month plan begun
    // on 10 March at 14:30 expires on 10 April at 14:30, or at 23:59:59.999 that day with
    // endOfDay.
    const QDateTime expiry = calculateExpirationDate(start);
    return endOfDay ? endOfLocalDay(expiry, LocalZone::current()) : expiry;
}

} // namespace merovin
