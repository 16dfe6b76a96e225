/*
 * Turns a pass's stored fields and the chosen plan into the values a renewal compares and sends.
 * currentPassExpiry reduces the several stored forms of validUntil to a local midnight, which
 * renewalShortensPass compares with the new date. renewalCustomFields picks the keys that change
 * and renewedCustomFields lays them over the pass's own map. The functions keep no state; the time
 * and the zone are handed in where they are needed.
 */
#include "app/widgets/renew_pass/renew_pass_rules.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/plan_texts.h"
#include "app/models/pass_dates.h"
#include "app/utils/date_formatter.h"
#include "app/widgets/expiration_selector/expiration_rules.h"

#include <QStringList>

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

const Value* validUntilIn(const Map& pass, const char* mapKey)
{
    const Value* fields = pass.find(mapKey);
    return fields && fields->isMap() ? fields->asMap().find("validUntil") : nullptr;
}

// A text with a "T" is read as ISO only, without falling back to the split. "2025-03-09" gives the
// start of that day, "2025-02-30" fails as no valid date, and the "-" written for staff plans
// splits into two parts and so gives none.
std::optional<QDateTime> readText(const QString& text, const LocalZone& zone, QString* error)
{
    if (text.contains(QLatin1Char('T'))) {
        if (const auto parsed = parseIsoDateTime(text, zone)) {
            return parsed;
        }
    } else {
        const QStringList parts = text.split(QLatin1Char('-'));
        if (parts.size() >= 3) {
            bool yearOk = false;
            bool monthOk = false;
            bool dayOk = false;
            const QDate date(parts[0].toInt(&yearOk), parts[1].toInt(&monthOk), parts[2].toInt(&dayOk));
            if (yearOk && monthOk && dayOk && date.isValid()) {
                return zone.startOfDay(date);
            }
        }
    }
    if (error) {
        *error = QStringLiteral("unreadable date \"%1\"").arg(text);
    }
    return std::nullopt;
}

} // namespace

std::optional<QDateTime> currentPassExpiry(const Map& pass, const LocalZone& zone, QString* error)
{
    const Value* value = validUntilIn(pass, "customFields");
    // The template is asked only when customFields has no validUntil at all. A value there that is
    // null or unreadable gives none instead of falling back.
    if (!value) {
        value = validUntilIn(pass, "templateFields");
    }
    std::optional<QDateTime> read;
    if (value && value->isString()) {
        read = readText(QString::fromStdString(value->asString()), zone, error);
    } else if (value && value->isInteger()) {
        read = zone.toLocal(value->asInteger());
    }
    if (!read) {
        return std::nullopt;
    }
    // Drops the time of day: an expiry of 30 June 23:59 becomes 30 June 00:00, so a renewal ending
    // at any time that day does not count as shortening.
    return zone.startOfDay(zone.calendarDay(read->toMSecsSinceEpoch()));
}

Map renewalCustomFields(const std::optional<MembershipPlan>& plan, int initialArrivals, const QDateTime& expiry,
                        const Map& pass)
{
    const std::string date = DateFormatter::formatDateTimeWithLocalTimezone(expiry).toStdString();
    Map fields;
    if (plan) {
        const bool staff = plan->type == MembershipType::employee;
        const bool counted = plan->type == MembershipType::timeWithQuantity;
        fields.set("membershipType", plan->name.toStdString());
        // Only a plan with a quantity has counters: quantity 10 with 3 arrivals used sends "10"
        // and "3", and a missing quantity sends "0". Other plans send "-" for both.
        fields.set("membershipMaxArrivals",
                   counted ? QString::number(plan->quantity.value_or(0)).toStdString() : std::string("-"));
        fields.set("membershipArrivals", counted ? QString::number(initialArrivals).toStdString() : std::string("-"));
        fields.set("isEmployeePass", staff ? "true" : "false");
        fields.set("validUntil", staff ? std::string("-") : date);
        return fields;
    }
    const Value* custom = pass.find("customFields");
    const Value* type = custom && custom->isMap() ? custom->asMap().find("membershipType") : nullptr;
    if (type && !type->isNull()) {
        // Set to null instead of left out, because renewedCustomFields only sets the keys it is
        // given and the old type would otherwise survive.
        fields.set("membershipType", Value());
        fields.set("membershipMaxArrivals", "-");
        fields.set("membershipArrivals", "-");
        fields.set("isEmployeePass", "false");
        fields.set("validUntil", date);
        return fields;
    }
    fields.set("validUntil", date);
    fields.set("isEmployeePass", "false");
    return fields;
}

Map renewedCustomFields(const Map& pass, const Map& renewal)
{
    const Value* custom = pass.find("customFields");
    Map fields = custom && custom->isMap() ? custom->asMap() : Map();
    // Keys the renewal does not name keep the pass's values; a null in the renewal is set as a
    // null and does not remove the key.
    for (const auto& entry : renewal) {
        fields.set(entry.key, entry.value);
    }
    return fields;
}

Map compactRenewalCustomFields(const MembershipPlan& plan, const QDateTime& expiry)
{
    const std::string date = DateFormatter::formatDateTimeWithLocalTimezone(expiry).toStdString();
    const bool staff = plan.type == MembershipType::employee;
    const bool counted = plan.type == MembershipType::timeWithQuantity;
    // A missing quantity counts as 0 here, so the dereference is reached only with a quantity of
    // at least 1.
    const qint64 quantity = plan.quantity.value_or(0) < 1 ? 999 : *plan.quantity;
    Map fields;
    fields.set("membershipType", plan.name.toStdString());
    fields.set("isEmployeePass", staff ? "true" : "false");
    fields.set("membershipArrivals", counted ? std::string("0") : std::string("-"));
    fields.set("membershipMaxArrivals", counted ? QString::number(quantity).toStdString() : std::string("-"));
    fields.set("validUntil", staff ? std::string("-") : date);
    return fields;
}

QDateTime renewalExpiry(const std::optional<MembershipPlan>& plan, const QDateTime& expiry, qint64 nowMs,
                        const LocalZone& zone)
{
    if (plan && plan->type == MembershipType::employee) {
        // Any moment in 2025 gives 1 January 2125. The chosen expiry is ignored, while the custom
        // fields show "-" for the same plan.
        return zone.startOfDay(QDate(zone.calendarDay(nowMs).year() + 100, 1, 1));
    }
    return expiry;
}

QString compactPlanLabel(const AppLocalizations& texts, const MembershipPlan& plan)
{
    return texts::planDurationLabel(texts, plan.name, planDurationText(plan.durationUnit, plan.duration, texts));
}

bool renewalShortensPass(const std::optional<QDateTime>& current, const std::optional<QDateTime>& renewed)
{
    // Equal dates do not shorten the pass, and a missing or invalid date on either side gives
    // false.
    return current && renewed && current->isValid() && renewed->isValid() && *renewed < *current;
}

} // namespace merovin
