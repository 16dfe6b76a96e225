/*
 * Turns expiration keys, start choices and plans into dates, a count of used arrivals and option
 * texts. The functions keep no state: the present comes in as nowMs and the calendar as a
 * LocalZone. Keys and options are compared as plain text, and one that matches nothing gives no
 * date or the present moment, not an error. The plan texts build on each other, from the duration
 * to the terms to the label.
 */
#include "app/widgets/expiration_selector/expiration_rules.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/valid_texts.h"
#include "app/l10n/texts/visit_texts.h"
#include "app/models/membership_expiration.h"

namespace merovin {

namespace {

// A fixed 86,400,000 ms, not a calendar day: across a clock change the local time of day shifts.
constexpr qint64 kDayMs = 24 * 3'600'000LL;

QDateTime monthsOn(qint64 nowMs, int months, const LocalZone& zone)
{
    // The sum may pass 12, so normalizedDate has to carry it into the next year: November plus 3
    // is handed over as month 14. With one month added, 31 January becomes 31 February, which
    // carries on into early March.
    const QDate today = zone.calendarDay(nowMs);
    return zone.startOfDay(normalizedDate(today.year(), today.month() + months, today.day()));
}

QString visitsPeriodText(DurationUnit unit, qint64 duration, const AppLocalizations& texts)
{
    switch (unit) {
    case DurationUnit::day:
        return texts::visitsPeriodDays(texts, duration);
    case DurationUnit::week:
        return texts::visitsPeriodWeeks(texts, duration);
    case DurationUnit::month:
        return texts::visitsPeriodMonths(texts, duration);
    case DurationUnit::year:
        return texts::visitsPeriodYears(texts, duration);
    }
    return {};
}

} // namespace

std::optional<QDateTime> presetExpirationDate(const std::optional<QString>& key,
                                              const std::optional<QDateTime>& customDate, qint64 nowMs,
                                              const LocalZone& zone)
{
    if (!key) {
        return std::nullopt;
    }
    if (*key == kStartCustomDate) {
        return customDate;
    }
    if (*key == QLatin1String("oneWeek")) {
        return zone.toLocal(nowMs + 7 * kDayMs);
    }
    if (*key == QLatin1String("oneMonth")) {
        return monthsOn(nowMs, 1, zone);
    }
    if (*key == QLatin1String("threeMonths")) {
        return monthsOn(nowMs, 3, zone);
    }
    if (*key == QLatin1String("sixMonths")) {
        return monthsOn(nowMs, 6, zone);
    }
    if (*key == QLatin1String("oneYear")) {
        return monthsOn(nowMs, 12, zone);
    }
    return std::nullopt;
}

QDateTime effectiveMembershipStart(const QString& option, const std::optional<QDateTime>& customStart,
                                   const std::optional<QDateTime>& currentExpiry, qint64 nowMs, const LocalZone& zone)
{
    // A custom choice without a date falls through both tests and starts now.
    if (option == kStartCustomDate && customStart) {
        return *customStart;
    }
    if (option == kStartAfterExpiry && currentExpiry) {
        // Adds elapsed time and keeps the time of day: an expiry on 10 March at 18:00 gives 11
        // March at 18:00 when no clock change lies between.
        return zone.toLocal(currentExpiry->toMSecsSinceEpoch() + kDayMs);
    }
    return zone.toLocal(nowMs);
}

QDateTime staffPlanExpiry(qint64 nowMs, const LocalZone& zone)
{
    const QDate today = zone.calendarDay(nowMs);
    return zone.startOfDay(normalizedDate(today.year() + 100, today.month(), today.day()));
}

std::optional<MembershipPlan> initialPlanOf(const std::vector<MembershipPlan>& plans,
                                            const std::optional<QString>& initialPlanId,
                                            const std::optional<QString>& initialPlanName)
{
    // All plans are searched by id before any name is looked at, so an id that is no longer in the
    // list still leaves the name a chance.
    if (initialPlanId && !initialPlanId->isEmpty()) {
        for (const MembershipPlan& plan : plans) {
            if (plan.id == *initialPlanId) {
                return plan;
            }
        }
    }
    if (initialPlanName && !initialPlanName->isEmpty()) {
        for (const MembershipPlan& plan : plans) {
            if (plan.name == *initialPlanName) {
                return plan;
            }
        }
    }
    return std::nullopt;
}

int clampedInitialArrivals(std::optional<qint64> entered, const MembershipPlan& plan)
{
    // std::clamp needs an upper bound that is not below the lower one, so a negative quantity is
    // raised to 0. A plan without a quantity therefore gives 0 for whatever was entered.
    const qint64 maximum = std::max<qint64>(0, plan.quantity.value_or(0));
    // Clamped in 64 bits before the cast, so a huge entry is cut to the quantity first. With a
    // quantity of 10, 12 gives 10 and -3 gives 0.
    return static_cast<int>(std::clamp<qint64>(entered.value_or(0), 0, maximum));
}

QString planDurationText(DurationUnit unit, qint64 duration, const AppLocalizations& texts)
{
    switch (unit) {
    case DurationUnit::day:
        return texts::validForDays(texts, duration);
    case DurationUnit::week:
        return texts::validForWeeks(texts, duration);
    case DurationUnit::month:
        return texts::validForMonths(texts, duration);
    case DurationUnit::year:
        return texts::validForYears(texts, duration);
    }
    return {};
}

QString planTermsText(const MembershipPlan& plan, const AppLocalizations& texts)
{
    switch (plan.type) {
    case MembershipType::employee:
        return {};
    case MembershipType::timeWithQuantity:
        if (!plan.quantity) {
            return {};
        }
        return texts::visitsIn(texts, *plan.quantity, visitsPeriodText(plan.durationUnit, plan.duration, texts));
    case MembershipType::timeOnly:
        break;
    }
    return planDurationText(plan.durationUnit, plan.duration, texts);
}

QString planOptionLabel(const MembershipPlan& plan, const AppLocalizations& texts)
{
    const QString terms = planTermsText(plan, texts);
    // Also true for a quantity plan that has no quantity; it shows its bare name instead of empty
    // brackets.
    if (terms.isEmpty()) {
        return plan.name;
    }
    return plan.name + QStringLiteral(" (") + terms + QStringLiteral(")");
}

} // namespace merovin
