/*
 * Condenses one pass document into the row shown for it: flags, expiry, status, plan line and
 * menu. The order inside memberPassRowOf matters: the frozen and valid flags and the expiry are
 * settled first, because the status, the renew flag and parts of the menu derive from them. Custom
 * fields are read through fieldOf, which accepts a null map, so a pass without them needs no
 * branch of its own.
 */
#include "app/models/member_pass_row.h"

#include "app/models/pass_dates.h"
#include "app/models/pass_status.h"

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

const Map* customFieldsOf(const Map& pass)
{
    const Value* custom = pass.find("customFields");
    return custom && custom->isMap() ? &custom->asMap() : nullptr;
}

const Value* fieldOf(const Map* map, const char* key)
{
    return map ? map->find(key) : nullptr;
}

std::optional<qint64> wholeNumberOf(const QString& text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// The line shows only when both counts are given (not blank, not "-") and the maximum is at least 1.
std::optional<PassArrivalsLine> arrivalsLineOf(const Map* custom)
{
    const Value* maximumValue = fieldOf(custom, "membershipMaxArrivals");
    if (maximumValue == nullptr) {
        return std::nullopt;
    }
    const QString maximumText = passValueText(maximumValue).value_or(QString()).trimmed();
    const QString usedText = passValueText(fieldOf(custom, "membershipArrivals")).value_or(QString()).trimmed();
    if (maximumText.isEmpty() || usedText.isEmpty() || maximumText == QLatin1String("-") ||
        usedText == QLatin1String("-")) {
        return std::nullopt;
    }
    PassArrivalsLine line;
    // Text that is no whole number counts as 0, so a maximum of "ten" fails the test below and
    // hides the line.
    line.maximum = wholeNumberOf(maximumText).value_or(0);
    line.used = wholeNumberOf(usedText).value_or(0);
    if (line.maximum < 1) {
        return std::nullopt;
    }
    // 10 of 10 is used up, 9 of 10 is not.
    line.usedUp = line.used >= line.maximum;
    return line;
}

} // namespace

MemberPassRow memberPassRowOf(const Map& pass, const PassRowContext& context)
{
    // One zone serves both the frozen and the expiry check, so the two judge `today` alike.
    const LocalZone& zone = context.zone ? *context.zone : LocalZone::current();
    const Map* custom = customFieldsOf(pass);
    MemberPassRow row;
    row.id = passValueText(pass.find("id")).value_or(QString());
    const Value* type = pass.find("passType");
    row.physical = type && type->isString() && type->asString() == "physical";
    const Value* valid = pass.find("isValid");
    // Only a boolean true sets the flag; a missing value or the text "true" leaves it false.
    row.validFlag = valid && valid->isBoolean() && valid->asBool();
    row.frozen = isPassFrozenOn(pass, context.today, zone);
    row.openEnded = isDesktopStaffPass(pass);

    const Value* expiry = fieldOf(custom, "validUntil");
    // The template's date steps in only when the pass has no validUntil of its own.
    if (expiry == nullptr) {
        const Value* templateFields = pass.find("templateFields");
        expiry = templateFields && templateFields->isMap() ? templateFields->asMap().find("validUntil") : nullptr;
    }
    if (expiry != nullptr) {
        row.expiry = *expiry;
    }
    // A pass without an expiry is judged as one with an empty text; the named local keeps that
    // value alive for the pointer passed below.
    const Value empty("");
    const bool expired = isPassExpiredValue(expiry ? expiry : &empty, context.today, zone);
    row.runOut = expired || arrivalsUsedUp(pass);
    // Frozen outranks run out, and both outrank the valid flag: a frozen pass past its date has
    // status frozen, while runOut still records that it ran out.
    if (row.frozen) {
        row.status = MerovinStatus::frozen;
    } else if (row.runOut) {
        row.status = MerovinStatus::expired;
    } else {
        row.status = row.validFlag ? MerovinStatus::valid : MerovinStatus::invalid;
    }
    // Takes the final status, so it must follow the choice above.
    row.labelStatus = desktopPassLabelStatus(pass, row.status);

    // The arrivals line hangs on the plan: without a membershipType the counts are not read for
    // it, even when both are stored.
    if (const Value* plan = fieldOf(custom, "membershipType"); plan != nullptr && !plan->isNull()) {
        row.planName = passValueText(plan).value_or(QString());
        row.arrivals = arrivalsLineOf(custom);
    }
    if (const std::optional<QString> url = passValueText(pass.find("verificationDocumentUrl"))) {
        // Trimming serves only the test for blankness; a text that is not blank is kept as stored,
        // outer spaces included.
        row.documentUrl = url->trimmed().isEmpty() ? QString() : *url;
    }
    row.renewEnabled = !row.frozen;

    if (context.loyalty.stamps) {
        row.menu << PassMenuItem::updateStamps;
    }
    if (context.loyalty.points) {
        row.menu << PassMenuItem::updatePoints;
    }
    // Entries appear in the order they are appended, and the freeze entry offers the opposite of
    // the current state.
    row.menu << (row.frozen ? PassMenuItem::unfreeze : PassMenuItem::freeze) << PassMenuItem::resend;
    if (context.canEmulate && row.validFlag && !row.id.isEmpty()) {
        row.menu << PassMenuItem::emulate;
    }
    if (!row.id.isEmpty()) {
        row.menu << PassMenuItem::copyPassId;
    }
    // Follows the stored flag, not the status, so an expired pass still flagged valid offers
    // invalidate.
    row.menu << (row.validFlag ? PassMenuItem::invalidate : PassMenuItem::validate);
    return row;
}

} // namespace merovin
