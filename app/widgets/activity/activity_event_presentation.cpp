/*
 * Turns a scan event into what an activity row displays: icon, colour, title, subtitle, headline
 * and platform. The event type first selects a look with an optional detail, taken from the
 * payload or the wallet type; the detail is then joined with the location, and the headline is
 * chosen by row style. Absent payloads and fields are tolerated along the way and leave the detail
 * empty or partly dashed. The functions keep no state, so the same event, texts, flags and time
 * zone give the same row.
 */
#include "app/widgets/activity/activity_event_presentation.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/activity_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/membership_texts.h"
#include "app/l10n/texts/pass_texts.h"
#include "app/l10n/texts/scan_texts.h"
#include "app/l10n/texts/stamp_texts.h"
#include "app/models/pass_dates.h"
#include "platform/async/local_zone.h"

#include <QDateTime>

namespace merovin {

namespace {

using firestore::Map;

// Intermediate result of lookOf: the part that depends on the event type, before the row style
// adds location and headline. The colour stays a plain QRgb until of() converts it.
struct EventLook {
    MerovinIcon icon;
    QRgb color;
    QString title;
    std::optional<QString> detail;
};

// Accepts a null map so that callers can pass on a missing payload without checking it first.
std::optional<QString> mapText(const Map* map, const char* key)
{
    return map != nullptr ? passValueText(map->find(key)) : std::nullopt;
}

// Describes a change of one payload field. Texts "3" and "4" give "3 → 4"; with no earlier value
// the result is "— → 4". When both sides are missing there is no detail at all, rather than two
// dashes.
std::optional<QString> beforeAfter(const std::optional<ActivityPayload>& payload, const char* key)
{
    const auto before = payload ? mapText(&payload->before, key) : std::nullopt;
    const auto after = payload ? mapText(&payload->after, key) : std::nullopt;
    if (!before && !after) {
        return std::nullopt;
    }
    return before.value_or(QStringLiteral("—")) + QStringLiteral(" → ") + after.value_or(QStringLiteral("—"));
}

// The calendar date the value was written with; the text itself when it is no date.
std::optional<QString> dateDetail(const std::optional<QString>& value)
{
    if (!value) {
        return std::nullopt;
    }
    // Takes the date straight from the parsed value without converting to local time: a value
    // ending in T23:30:00Z keeps its written day even where the local day is already the next one.
    QDate date = QDateTime::fromString(*value, Qt::ISODateWithMs).date();
    if (!date.isValid()) {
        // Second attempt for text that does not parse as a date with time. If this fails too, the
        // text is shown unchanged.
        date = QDate::fromString(*value, Qt::ISODate);
    }
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : *value;
}

// Matches the exact lower-case ids. An empty optional equals none of them, so a missing wallet
// type and an unknown one both leave the row without a detail.
std::optional<QString> walletName(const std::optional<QString>& walletType)
{
    if (walletType == QLatin1String("apple")) {
        return QStringLiteral("Apple Wallet");
    }
    if (walletType == QLatin1String("google")) {
        return QStringLiteral("Google Wallet");
    }
    if (walletType == QLatin1String("huawei")) {
        return QStringLiteral("Huawei Wallet");
    }
    return std::nullopt;
}

// Shared by scans of non-loyalty templates and by the platform fallback of lookOf, so that both
// show accepted and refused entries alike.
EventLook entryLook(const ScanEvent& event, const AppLocalizations& texts)
{
    return {MerovinIcon::filled(QStringLiteral("login")),
            event.isValid ? ActivityEventPresentation::kPositive : ActivityEventPresentation::kNegative,
            event.isValid ? texts::activityEntry(texts) : texts::activityEntryRefused(texts), std::nullopt};
}

// The checks run from top to bottom and the first match returns. A specific type therefore wins
// over the platform fallback near the end, and a new type has to be placed before that fallback.
EventLook lookOf(const ScanEvent& event, const AppLocalizations& texts, bool isLoyalty)
{
    using P = ActivityEventPresentation;
    const QString& type = event.eventType;
    const std::optional<ActivityPayload>& payload = event.payload;
    // Points into the event's own payload, so it is valid as long as the event is; mapText handles
    // the null of a missing payload.
    const Map* after = payload ? &payload->after : nullptr;
    const QString op = payload ? payload->op : QString();
    if (type == QLatin1String("scan")) {
        // The event's own flag wins over the caller's. An event marked false gets the entry look
        // even when isLoyalty is true; the argument counts when the event carries no flag.
        if (event.isLoyalty.value_or(isLoyalty)) {
            return {MerovinIcon::filled(QStringLiteral("qr_code_scanner")), event.isValid ? P::kPositive : P::kNegative,
                    event.isValid ? texts::scan(texts) : texts::invalidScan(texts), std::nullopt};
        }
        return entryLook(event, texts);
    }
    if (type == QLatin1String("stamp")) {
        // The completed flag changes the title alone; the stamp counts are shown as the detail
        // either way.
        return {MerovinIcon::outlined(QStringLiteral("loyalty")), P::kChange,
                payload && payload->completed ? texts::stampCardCompleted(texts) : texts::stamps(texts),
                beforeAfter(payload, "collectedStamps")};
    }
    if (type == QLatin1String("balance")) {
        return {MerovinIcon::outlined(QStringLiteral("stars")), P::kChange, texts::points(texts),
                beforeAfter(payload, "balance")};
    }
    if (type == QLatin1String("redeem")) {
        return {MerovinIcon::filled(QStringLiteral("redeem")), P::kChange, texts::activityRewardRedeemed(texts),
                payload ? payload->reward : std::nullopt};
    }
    if (type == QLatin1String("validity")) {
        // Any op other than "activate", including the empty one of a missing payload, takes the
        // deactivated look.
        const bool activated = op == QLatin1String("activate");
        return {activated ? MerovinIcon::outlined(QStringLiteral("check_circle")) : MerovinIcon::filled("block"),
                activated ? P::kPositive : P::kNegative,
                activated ? texts::passActivatedEvent(texts) : texts::passDeactivatedEvent(texts), std::nullopt};
    }
    if (type == QLatin1String("freeze")) {
        return {MerovinIcon::filled(QStringLiteral("ac_unit")), P::kNegative, texts::passFrozen(texts), std::nullopt};
    }
    if (type == QLatin1String("unfreeze")) {
        return {MerovinIcon::outlined(QStringLiteral("play_circle")), P::kPositive, texts::passUnfrozen(texts),
                std::nullopt};
    }
    if (type == QLatin1String("renewal")) {
        // The title is worded to be continued by this date. Without a validUntil value the title
        // stands alone.
        return {MerovinIcon::filled(QStringLiteral("autorenew")), P::kPositive, texts::renewedUntil(texts),
                dateDetail(mapText(after, "validUntil"))};
    }
    if (type == QLatin1String("membership")) {
        const auto before = payload ? mapText(&payload->before, "membershipType") : std::nullopt;
        const auto afterType = mapText(after, "membershipType");
        std::optional<QString> detail;
        // Unlike beforeAfter, this shows no dash for a missing side. "Basic" and "Plus" give
        // "Basic → Plus", a new type alone gives "Plus", and an old type alone gives no detail.
        if (before && afterType) {
            detail = *before + QStringLiteral(" → ") + *afterType;
        } else if (afterType) {
            detail = afterType;
        }
        return {MerovinIcon::filled(QStringLiteral("swap_horiz")), P::kChange, texts::membershipUpdated(texts), detail};
    }
    if (type == QLatin1String("purchase")) {
        return {MerovinIcon::outlined(QStringLiteral("shopping_bag")), P::kPositive,
                texts::activityMembershipPurchased(texts), mapText(after, "membershipType")};
    }
    if (type == QLatin1String("update")) {
        return {MerovinIcon::outlined(QStringLiteral("edit")), P::kNeutral, texts::detailsUpdated(texts), std::nullopt};
    }
    if (type == QLatin1String("wallet_registered")) {
        return {MerovinIcon::filled(QStringLiteral("add_card")), P::kNeutral, texts::activityAddedToWallet(texts),
                walletName(event.walletType)};
    }
    if (type == QLatin1String("wallet_unregistered")) {
        return {MerovinIcon::outlined(QStringLiteral("credit_card_off")), P::kNeutral,
                texts::activityRemovedFromWallet(texts), walletName(event.walletType)};
    }
    if (type == QLatin1String("enrolled")) {
        return {MerovinIcon::outlined(QStringLiteral("badge")), P::kNeutral,
                op == QLatin1String("signup") ? texts::activitySignedUp(texts) : texts::passCreated(texts),
                std::nullopt};
    }
    if (type == QLatin1String("resent")) {
        return {MerovinIcon::outlined(QStringLiteral("send")), P::kNeutral, texts::passResent(texts), std::nullopt};
    }
    if (type == QLatin1String("member_added")) {
        return {MerovinIcon::outlined(QStringLiteral("person_add")), P::kNeutral, texts::activityMemberAdded(texts),
                std::nullopt};
    }
    if (type == QLatin1String("member_deleted")) {
        return {MerovinIcon::outlined(QStringLiteral("person_remove")), P::kNegative,
                texts::activityMemberDeleted(texts), std::nullopt};
    }
    if (type == QLatin1String("card_deleted")) {
        return {MerovinIcon::outlined(QStringLiteral("delete")), P::kNegative, texts::activityCardDeleted(texts),
                std::nullopt};
    }
    // Reached by types without a branch above. If the event belongs to a known platform it is
    // shown as an entry, with the platform's name appended to the title after a dot.
    if (const EntryPlatform* platform = EntryPlatform::of(event)) {
        EventLook look = entryLook(event, texts);
        look.title += QStringLiteral(" · ") + platform->name;
        return look;
    }
    // Last resort for an unknown type without a platform: a neutral row, so the event still
    // appears in the list.
    return {MerovinIcon::filled(QStringLiteral("history")), P::kNeutral, texts::activity(texts), std::nullopt};
}

// Joins the trimmed, non-blank parts, detail first. "3 → 4" at "Front desk" gives "3 → 4 · Front
// desk"; in the deviceHistory style the location is left out and "3 → 4" remains. With no parts
// the result is empty, so that no blank line is laid out.
std::optional<QString> joinedSubtitle(const std::optional<QString>& detail, const ScanEvent& event,
                                      ActivityRowStyle style)
{
    QStringList parts;
    if (detail && !detail->trimmed().isEmpty()) {
        parts << detail->trimmed();
    }
    if (style != ActivityRowStyle::deviceHistory) {
        const QString location = event.locationName.value_or(QString()).trimmed();
        if (!location.isEmpty()) {
            parts << location;
        }
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace

ActivityEventPresentation ActivityEventPresentation::of(const ScanEvent& event, const AppLocalizations& texts,
                                                        bool isLoyalty, ActivityRowStyle style)
{
    const EventLook look = lookOf(event, texts, isLoyalty);
    ActivityEventPresentation presentation;
    presentation.icon = look.icon;
    // fromRgba also takes the alpha byte, which is 0xFF in kChange; the QColor constructor from a
    // QRgb would ignore it.
    presentation.color = QColor::fromRgba(look.color);
    presentation.title = look.title;
    presentation.subtitle = joinedSubtitle(look.detail, event, style);
    presentation.platform = EntryPlatform::of(event);
    // Member rows lead with the time. The other styles use the first of these that exists: the
    // trimmed member name, the platform's name, the text for unknown. A name of spaces counts as
    // missing.
    if (style == ActivityRowStyle::memberDetails) {
        presentation.headline = formatTime(event);
    } else if (const QString name = event.memberName.value_or(QString()).trimmed(); !name.isEmpty()) {
        presentation.headline = name;
    } else if (presentation.platform != nullptr) {
        presentation.headline = presentation.platform->name;
    } else {
        presentation.headline = texts::unknown(texts);
    }
    return presentation;
}

QString ActivityEventPresentation::formatTime(const ScanEvent& event)
{
    // Converted to the current local zone before formatting, as the pattern prints no zone that
    // would tell the reader otherwise.
    return LocalZone::current().toLocal(event.scanTime).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace merovin
