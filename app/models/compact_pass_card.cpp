/*
 * Derives the display values of membership and loyalty cards, and their action menus, from a
 * stored pass map. Both card builders first turn the validity into text, and a "-" there means
 * that no date is shown. The nested-map readers treat an absent value, a null and a parent that is
 * not a map alike, so one fallback covers them. Nothing is kept between calls: the day and the
 * zone come from the caller.
 */
#include "app/models/compact_pass_card.h"

#include "app/models/pass_arrivals.h"
#include "app/models/pass_dates.h"
#include "app/models/pass_status.h"

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

const Map* mapIn(const Map& record, const char* key)
{
    const Value* value = record.find(key);
    return value && value->isMap() ? &value->asMap() : nullptr;
}

// A stored null comes back as nullptr, so the callers' value_or defaults apply to it as they do to
// an absent field.
const Value* valueIn(const Map& record, const char* mapKey, const char* key)
{
    const Map* fields = mapIn(record, mapKey);
    const Value* value = fields ? fields->find(key) : nullptr;
    return value && !value->isNull() ? value : nullptr;
}

QString dateText(qint64 number, const LocalZone& zone)
{
    // The length of the number tells seconds from milliseconds, and qAbs keeps a minus sign from
    // being counted. 1700000000 has 10 digits and becomes 1700000000000, which is 14.11.2023 in
    // UTC; 1700000000000 has 13 and is used as it is.
    const qint64 ms = QString::number(qAbs(number)).size() == 10 ? number * 1000 : number;
    return zone.toLocal(ms).toString(QStringLiteral("dd.MM.yyyy"));
}

// Reads a count stored as an integer, a double or a text. A double loses its fraction (4.9 gives
// 4) and " 7 " gives 7; anything else is none, so the caller picks the default.
std::optional<qint64> wholeNumber(const Value* value)
{
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->isInteger()) {
        return value->asInteger();
    }
    if (value->isDouble()) {
        return static_cast<qint64>(value->asDouble());
    }
    if (value->isString()) {
        bool ok = false;
        const qint64 number = QString::fromStdString(value->asString()).trimmed().toLongLong(&ok);
        if (ok) {
            return number;
        }
    }
    return std::nullopt;
}

// A missing or non-boolean isValid counts as not valid, so the menus then offer validate.
bool validFlag(const Map& pass)
{
    const Value* flag = pass.find("isValid");
    return flag && flag->isBoolean() && flag->asBool();
}

} // namespace

QString formatCompactValidUntil(const Value* value, const LocalZone& zone)
{
    if (value == nullptr || value->isNull()) {
        return QStringLiteral("-");
    }
    if (value->isInteger()) {
        return dateText(value->asInteger(), zone);
    }
    if (value->isString()) {
        const QString text = QString::fromStdString(value->asString());
        if (text.isEmpty() || text == QStringLiteral("-")) {
            return QStringLiteral("-");
        }
        // Digits are tried before ISO-8601, so "1700000000" is read as an epoch number and does
        // not reach the date parser.
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        if (ok) {
            return dateText(number, zone);
        }
        if (const auto parsed = parseIsoDateTime(text, zone)) {
            return parsed->toString(QStringLiteral("dd.MM.yyyy"));
        }
        return text;
    }
    return passValueText(value).value_or(QString());
}

bool isLoyaltyPass(const Map& pass, bool loyaltyTemplate)
{
    if (!loyaltyTemplate) {
        return false;
    }
    // The limit is compared as text. An absent or null one becomes the empty text and counts as no
    // limit, while "10" makes this a membership pass.
    const QString maximum = passValueText(valueIn(pass, "customFields", "membershipMaxArrivals")).value_or(QString());
    return maximum.isEmpty() || maximum == QStringLiteral("-") || maximum == QStringLiteral("0");
}

CompactPassCard compactPassCardOf(const Map& pass, QDate today, const LocalZone& zone)
{
    CompactPassCard card;
    card.title = passValueText(valueIn(pass, "customFields", "membershipType")).value_or(QString());
    // `dash` must be a named local because `validity` may point to it until the end of the
    // function. It makes an employee pass show no expiry, whatever validUntil it holds.
    const Value dash("-");
    const Value* validity = isCompactEmployeePass(pass) ? &dash : passMembershipValue(pass, "validUntil");
    const QString shown = formatCompactValidUntil(validity, zone);
    card.status = passStatusOf(pass, PassStatusLayout::compact, today, zone);
    card.frozen = isPassFrozenOn(pass, today, zone);
    // The order of the branches sets the priority: a frozen pass shows its freeze line even when
    // its status is expired. Its date comes from customFields.validFrom, not from the validity.
    if (card.frozen) {
        card.line = CompactPassLine::frozenUntil;
        card.lineDate = formatCompactValidUntil(valueIn(pass, "customFields", "validFrom"), zone);
    } else if (card.status == MerovinStatus::expired) {
        // A pass can have the expired status without its validity being the cause. The date is
        // shown only if there is one and it has itself passed; otherwise the line is the plain
        // expired one with no date.
        const bool byDate = shown != QStringLiteral("-") && isPassExpiredValue(validity, today, zone);
        card.line = byDate ? CompactPassLine::expiredOn : CompactPassLine::expired;
        card.lineDate = byDate ? shown : QString();
    } else if (shown == QStringLiteral("-")) {
        card.line = CompactPassLine::noExpiry;
    } else {
        card.line = CompactPassLine::expiresOn;
        card.lineDate = shown;
    }
    const QString used =
        passValueText(valueIn(pass, "customFields", "membershipArrivals")).value_or(QStringLiteral("-"));
    const QString maximum =
        passValueText(valueIn(pass, "customFields", "membershipMaxArrivals")).value_or(QStringLiteral("-"));
    // One known side is enough: 3 arrivals without a maximum give ("3", "-"). With both at "-" the
    // pair stays unset.
    if (used != QStringLiteral("-") || maximum != QStringLiteral("-")) {
        card.arrivals = std::make_pair(used, maximum);
    }
    return card;
}

CompactLoyaltyCard compactLoyaltyCardOf(const Map& pass, bool designCountsStamps, qint64 templateStampCount,
                                        QDate today, const LocalZone& zone)
{
    CompactLoyaltyCard card;
    card.stamps = designCountsStamps;
    const Map* collection = mapIn(pass, "stampCollection");
    const Value* collected = collection ? collection->find("totalCollected") : nullptr;
    // The presence of totalCollected decides the source, not whether it reads as a number: a null
    // there gives 0 and collectedStamps is not consulted.
    card.collected = wholeNumber(collected ? collected : pass.find("collectedStamps")).value_or(0);
    const std::optional<qint64> total = collection ? wholeNumber(collection->find("totalStamps")) : std::nullopt;
    // The pass's own total wins, then the template's count, then 5 when that count is below 1. A
    // total stored on the pass is taken unchanged, even 0.
    card.total = total.value_or(templateStampCount < 1 ? 5 : templateStampCount);
    card.balance = passValueText(valueIn(pass, "templateFields", "balance")).value_or(QStringLiteral("0"));
    const Value* validity = passMembershipValue(pass, "validUntil");
    const QString shown = formatCompactValidUntil(validity, zone);
    if (shown != QStringLiteral("-")) {
        const bool expired = passStatusOf(pass, PassStatusLayout::compact, today, zone) == MerovinStatus::expired;
        card.line = expired ? CompactPassLine::expiredOn : CompactPassLine::expiresOn;
        card.lineDate = shown;
    }
    card.valid = validFlag(pass);
    // Without the check for a positive total, 0 of 0 would count as full. 5 of 5 is complete, and
    // so is 6 of 5.
    card.complete = designCountsStamps && card.total > 0 && card.collected >= card.total;
    return card;
}

QList<CompactPassAction> compactMembershipMenu(const Map& pass, bool frozen)
{
    using enum CompactPassAction;
    // `frozen` is passed in because the pass alone does not settle it; compactPassCardOf needs the
    // day and the zone to work it out.
    return {renew, resend, frozen ? unfreeze : freeze, validFlag(pass) ? invalidate : validate};
}

QList<CompactPassAction> compactLoyaltyMenu(const Map& pass, bool designCountsStamps)
{
    using enum CompactPassAction;
    QList<CompactPassAction> menu;
    // The collectedStamps key is enough even with a null value, whereas the points entry below
    // needs a balance that is not null.
    if (designCountsStamps || mapIn(pass, "stampCollection") || pass.find("collectedStamps")) {
        menu.append(updateStamps);
    }
    if (valueIn(pass, "templateFields", "balance")) {
        menu.append(updatePoints);
    }
    menu.append(resend);
    menu.append(validFlag(pass) ? invalidate : validate);
    return menu;
}

} // namespace merovin
