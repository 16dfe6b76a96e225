/*
 * Derives the status of a pass from its document fields and a calendar day. The tests run in a
 * fixed precedence: frozen first, then expired or used up, then the isValid flag. The freeze test
 * and the desktop staff test read customFields alone, while the expiry date and the compact staff
 * test go through passMembershipValue. Nothing is cached here, so the same pass can change status
 * when the day changes.
 */
#include "app/models/pass_status.h"

#include "app/log/log_categories.h"
#include "app/models/pass_arrivals.h"
#include "app/models/pass_dates.h"
#include "platform/async/clock.h"

#include <QDebug>

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

const Map* customFieldsOf(const Map& pass)
{
    const Value* custom = pass.find("customFields");
    return custom && custom->isMap() ? &custom->asMap() : nullptr;
}

// A stored null counts as a missing key, so callers need a single null test.
const Value* customValue(const Map& pass, const char* key)
{
    const Map* custom = customFieldsOf(pass);
    if (!custom) {
        return nullptr;
    }
    const Value* value = custom->find(key);
    return value && !value->isNull() ? value : nullptr;
}

// Only a stored boolean true counts; a missing flag or the string "true" reads as false.
bool validFlag(const Map& pass)
{
    const Value* flag = pass.find("isValid");
    return flag && flag->isBoolean() && flag->asBool();
}

} // namespace

bool isPassExpiredValue(const Value* validUntil, QDate today, const LocalZone& zone)
{
    const auto date = readPassExpiryDate(validUntil, zone);
    // Strictly before, so the last day still counts: a pass valid until 10 May expires on 11 May.
    // A value that yields no date does not expire.
    return date && date->date() < today;
}

std::optional<QDateTime> passFreezeEndDate(const Map& pass, const LocalZone& zone)
{
    const Value* validFrom = customValue(pass, "validFrom");
    if (!validFrom) {
        return std::nullopt;
    }
    QString error;
    auto date = readPassStartDate(validFrom, zone, &error);
    if (!date) {
        qCDebug(lcPasses).noquote() << "Error parsing freeze end date:" << error;
    }
    return date;
}

bool isPassFrozenOn(const Map& pass, QDate today, const LocalZone& zone)
{
    const Value* validFrom = customValue(pass, "validFrom");
    if (!validFrom) {
        return false;
    }
    QString error;
    const auto date = readPassStartDate(validFrom, zone, &error);
    // An unreadable start date is logged and leaves the pass unfrozen, so the later status tests
    // decide.
    if (!date) {
        qCDebug(lcPasses).noquote() << "Error checking if pass is frozen:" << error;
        return false;
    }
    return date->date() > today;
}

bool isCompactEmployeePass(const Map& pass)
{
    return passValueText(passMembershipValue(pass, "isEmployeePass")) == QStringLiteral("true");
}

bool isDesktopStaffPass(const Map& pass)
{
    const Value* flag = customValue(pass, "isEmployeePass");
    if (flag && flag->isString() && flag->asString() == "true") {
        return true;
    }
    const Value* validUntil = customValue(pass, "validUntil");
    if (validUntil && validUntil->isString() && validUntil->asString() == "-") {
        return true;
    }
    const Value* type = customValue(pass, "membershipType");
    return type && type->isString() &&
           QString::fromStdString(type->asString()).contains(QLatin1String("employee"), Qt::CaseInsensitive);
}

MerovinStatus passStatusOf(const Map& pass, PassStatusLayout layout, QDate today, const LocalZone& zone)
{
    if (isPassFrozenOn(pass, today, zone)) {
        return MerovinStatus::frozen;
    }
    // Declared at this level because validUntil may point at it until the expiry test below.
    const Value dash("-");
    const Value* validUntil = passMembershipValue(pass, "validUntil");
    // Replaces only the date; a compact staff pass can still expire through its arrivals.
    if (layout == PassStatusLayout::compact && isCompactEmployeePass(pass)) {
        validUntil = &dash;
    }
    if (isPassExpiredValue(validUntil, today, zone) || arrivalsUsedUp(pass)) {
        return MerovinStatus::expired;
    }
    return validFlag(pass) ? MerovinStatus::valid : MerovinStatus::invalid;
}

MerovinStatus passStatusOf(const Map& pass, PassStatusLayout layout)
{
    // The day comes from the same zone that reads the pass dates, so both sides of each comparison
    // match.
    const LocalZone& zone = LocalZone::current();
    return passStatusOf(pass, layout, zone.calendarDay(Clock::instance().nowMs()), zone);
}

// Overrides even frozen or expired for a staff pass, provided isValid is true.
MerovinStatus desktopPassLabelStatus(const Map& pass, MerovinStatus status)
{
    return isDesktopStaffPass(pass) && validFlag(pass) ? MerovinStatus::valid : status;
}

} // namespace merovin
