/*
 * Builds two JSON reports from an account's passes and events: one on a loyalty programme with
 * stamps or points, one on memberships with plans and expiry. Both start the same way: periodsOf
 * fixes the current range and one of as many days before it, and compute sorts the events into
 * totals, daily buckets and visits per pass. Each report then walks the passes, combines them with
 * those results and assembles its JSON. Passes and events meet through the pass number, which
 * indexes the per-pass activity, so both must use the same numbering. The inputs are only read,
 * and nothing is kept between calls.
 */
#include "tools/sandbox/analytics/analytics_reports.h"

#include "platform/json/json.h"

#include <QDateTime>
#include <algorithm>
#include <span>

namespace merovin::sandbox {

namespace {

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// Whole days without a visit. The loyalty report tests the lost limit first, so at risk means 21
// to 59 idle days.
constexpr int kAtRiskAfterDays = 21;
constexpr int kLostAfterDays = 60;
// Caps the member lists only; the counts shown beside them keep rising past it.
constexpr std::size_t kListLimit = 50;
constexpr std::size_t kTopMembers = 5;

QDateTime localOf(std::int64_t ms, const QTimeZone& zone)
{
    return QDateTime::fromMSecsSinceEpoch(ms, zone);
}

Json kpi(double value, double previous)
{
    return Json{{"value", value}, {"previous", previous}};
}

// A rejected scan is not a visit. compute applies this test both when it reserves room for visits
// and when it writes them, so the two passes over the events agree.
bool isVisit(const AnalyticsEvent& event)
{
    return event.type == AnalyticsEventType::scan && event.valid;
}

// Rounds towards negative infinity, where plain division rounds towards zero. One millisecond
// before the epoch is -1 / 86400000 = 0 with remainder -1; the signs differ, so the result is -1,
// the day before 1970-01-01, and not day 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Local days and hours of instants between two bounds, from the zone's offsets and transitions read once.
class LocalClock {
public:
    // Splits the span into stretches of constant offset, so that later lookups need no time zone
    // calls. The two vectors run in parallel: offsets_[i] holds from starts_[i] until the next
    // start.
    LocalClock(const QTimeZone& zone, std::int64_t fromMs, std::int64_t toMs)
    {
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(fromMs, QTimeZone::utc());
        starts_.push_back(fromMs);
        offsets_.push_back(std::int64_t(zone.offsetFromUtc(from)) * 1000);
        if (zone.hasTransitions()) {
            const QDateTime to = QDateTime::fromMSecsSinceEpoch(toMs, QTimeZone::utc());
            for (const QTimeZone::OffsetData& transition : zone.transitions(from, to)) {
                const std::int64_t at = transition.atUtc.toMSecsSinceEpoch();
                // Keeps the starts strictly ascending, which the binary search in local() relies
                // on. A transition exactly at the lower bound is already covered by the offset
                // read there.
                if (at > starts_.back()) {
                    starts_.push_back(at);
                    offsets_.push_back(std::int64_t(transition.offsetFromUtc) * 1000);
                }
            }
        }
    }
    // Days since 1970-01-01 of the local date.
    std::int64_t day(std::int64_t ms) const { return floorDiv(local(ms), kDayMs); }
    // What is left after the floored day is never negative, so the hour stays within 0 to 23 for
    // times before 1970 too.
    int hour(std::int64_t ms) const { return int((local(ms) - day(ms) * kDayMs) / 3'600'000); }

private:
    std::int64_t local(std::int64_t ms) const
    {
        // Finds the first stretch that starts after the instant and steps back one. With starts
        // 100 and 200, instant 150 finds 200 and uses index 0, while instant 200 uses index 1. An
        // instant before the first start takes the first offset.
        const auto at = std::upper_bound(starts_.begin(), starts_.end(), ms);
        const std::size_t index = at == starts_.begin() ? 0 : std::size_t(at - starts_.begin()) - 1;
        return ms + offsets_[index];
    }
    std::vector<std::int64_t> starts_;
    std::vector<std::int64_t> offsets_;
};

// The Julian day number of 1970-01-01 in QDate's counting. Subtracting it puts QDate days on the
// same scale as LocalClock::day.
constexpr std::int64_t kJulianDayOfEpoch = 2440588;

// What one period counts.
struct PeriodCounts {
    std::int64_t visits = 0;
    std::int64_t rejected = 0;
    std::int64_t stampsAdded = 0;
    std::int64_t rewardsRedeemed = 0;
    double pointsEarned = 0;
    double pointsSpent = 0;
    std::int64_t installs = 0;
    std::int64_t removals = 0;
    std::vector<std::int32_t> active; // pass numbers, each once
};

// Per pass: its visits in order, and what it did in the range.
struct PassActivity {
    std::span<const std::int64_t> visits; // every visit known, oldest first (in Computed::visitTimes)
    std::int64_t visitsInRange = 0;
    bool redeemedInRange = false;
    bool earnedInRange = false;
    bool activeNow = false;
    bool activeBefore = false;
};

// The sums of one day of the range.
struct DayCounts {
    std::int64_t visits = 0;
    std::int64_t newMembers = 0;
    std::int64_t stampsAdded = 0;
    std::int64_t rewardsRedeemed = 0;
    double pointsEarned = 0;
};

// All that compute hands to the reports. The spans in activity point into visitTimes, so that
// vector must not grow or be reassigned once they are set. Moving the struct keeps its buffer and
// the spans with it; a copy's spans would still point into the source.
struct Computed {
    AnalyticsPeriods periods;
    PeriodCounts current;
    PeriodCounts previous;
    std::vector<Json> buckets;
    // Seven rows for the weekdays, Monday first, each with 24 local hours.
    std::vector<std::vector<int>> peak = std::vector<std::vector<int>>(7, std::vector<int>(24, 0));
    std::vector<PassActivity> activity;   // by pass number
    std::vector<std::int64_t> visitTimes; // the visits of every pass, pass after pass
    std::map<std::string, std::int64_t> locationVisits;
};

std::string dayKey(const QDate& date)
{
    return date.toString(Qt::ISODate).toStdString();
}

// Goes over the events twice: first to count each pass's visits, then to tally everything and
// write the visit times into the room reserved. visitsName is the key the visit count gets in the
// daily buckets, as the two reports name it differently.
Computed compute(const AnalyticsInputs& inputs, const char* visitsName)
{
    Computed c;
    c.periods = periodsOf(inputs);
    // Pass numbers index this list unchecked, so every event's pass and every pass's key must lie
    // in 0 to passKeys - 1.
    c.activity.resize(inputs.passKeys);
    const QDate first = localOf(c.periods.start, inputs.zone).date();
    const std::int64_t firstDay = first.toJulianDay() - kJulianDayOfEpoch;
    // A day of margin on both sides keeps the offsets right around the edges. The smaller of the
    // two bounds matters when the range starts after now: with 0 days it would begin at tomorrow's
    // midnight.
    const LocalClock clock(inputs.zone, std::min(c.periods.start, inputs.nowMs) - kDayMs, inputs.nowMs + kDayMs);
    std::vector<DayCounts> days(std::size_t(std::max(inputs.days, 0)));
    // Gives null for a day outside the range, so callers must check. The pointers stay valid
    // because days is never resized.
    const auto dayOf = [&](std::int64_t ms) -> DayCounts* {
        const std::int64_t index = clock.day(ms) - firstDay;
        return index >= 0 && index < std::int64_t(days.size()) ? &days[std::size_t(index)] : nullptr;
    };
    // New members are counted over all the passes given, even when the report is scoped to one
    // location, since that scope is applied to events alone.
    for (const AnalyticsPass* each : inputs.passes) {
        const AnalyticsPass& pass = *each;
        if (pass.createdMs >= c.periods.start && pass.createdMs <= inputs.nowMs) {
            if (DayCounts* day = dayOf(pass.createdMs)) {
                ++day->newMembers;
            }
        }
    }
    // The location a scoped report keeps, by number: none matches a location no event names.
    std::int32_t onlyLocation = -1;
    if (inputs.location) {
        // One past the last location number serves as the value that matches nothing, so a scope
        // on an unknown location gives empty event figures instead of unfiltered ones.
        onlyLocation = std::int32_t(inputs.locationIds.size());
        for (std::size_t i = 0; i < inputs.locationIds.size(); ++i) {
            if (inputs.locationIds[i] == *inputs.location) {
                onlyLocation = std::int32_t(i);
            }
        }
    }
    std::vector<std::int64_t> locationVisits(inputs.locationIds.size(), 0);
    // Both passes over the events must use this same filter; otherwise the room reserved for
    // visits would not fit those written.
    const auto counted = [&](const AnalyticsEvent& event) {
        return event.ms <= inputs.nowMs && (!inputs.location || event.location == onlyLocation);
    };
    // Where each pass's visits go in visitTimes: counted first, so that they are written in place.
    std::vector<std::size_t> visitStarts(inputs.passKeys + 1, 0);
    for (const AnalyticsEvent& event : inputs.events) {
        if (counted(event) && isVisit(event)) {
            // Counts are stored one slot further on, so that the running sum turns them into start
            // positions. Passes with 2, 0 and 3 visits give 0, 2, 0, 3 and then 0, 2, 2, 5: pass 2
            // owns positions 2 to 4, and the last entry is the total.
            ++visitStarts[std::size_t(event.pass) + 1];
        }
    }
    for (std::size_t i = 1; i < visitStarts.size(); ++i) {
        visitStarts[i] += visitStarts[i - 1];
    }
    c.visitTimes.resize(visitStarts.back());
    // Write positions that move as visits are placed. They are a copy because visitStarts is
    // needed unchanged to cut the slices afterwards.
    std::vector<std::size_t> visitEnds(visitStarts.begin(), visitStarts.end() - 1);
    const auto addVisit = [&](const AnalyticsEvent& event) {
        c.visitTimes[visitEnds[std::size_t(event.pass)]++] = event.ms;
    };
    // Adds a pass to a period's active list the first time only, so the size of that list is the
    // number of distinct active members. The flag also remains for returningShare to read.
    const auto markActive = [&c](PeriodCounts& period, bool inRange, std::int32_t pass) {
        bool& flag = inRange ? c.activity[std::size_t(pass)].activeNow : c.activity[std::size_t(pass)].activeBefore;
        if (!flag) {
            flag = true;
            period.active.push_back(pass);
        }
    };
    for (const AnalyticsEvent& event : inputs.events) {
        if (!counted(event)) {
            continue;
        }
        PassActivity& pass = c.activity[std::size_t(event.pass)];
        const bool inRange = event.ms >= c.periods.start;
        // Events before both periods enter no totals, but their visits are kept: the previous
        // returning share, the last visit and the segments look further back than the two periods.
        if (!inRange && event.ms < c.periods.previousStart) {
            if (isVisit(event)) {
                addVisit(event);
            }
            continue;
        }
        // The bounds are half open: an event exactly at the start of the current range belongs to
        // it and not to the previous one.
        PeriodCounts& period = inRange ? c.current : c.previous;
        DayCounts* day = inRange ? dayOf(event.ms) : nullptr;
        switch (event.type) {
        case AnalyticsEventType::scan:
            // A rejected scan only raises the rejected count; it makes the member neither active
            // nor a visitor.
            if (!event.valid) {
                ++period.rejected;
                break;
            }
            ++period.visits;
            markActive(period, inRange, event.pass);
            addVisit(event);
            if (inRange) {
                ++pass.visitsInRange;
                if (day != nullptr) {
                    ++day->visits;
                }
                const std::int64_t local = clock.day(event.ms);
                // Day 0 was a Thursday, so adding 3 makes Monday row 0: day 0 gives 3, and day 4,
                // a Monday, gives 7 % 7 = 0. The correction by 7 is for days before 1970, where %
                // yields a negative remainder: day -4 gives -1 and becomes 6, Sunday.
                c.peak[std::size_t((local + 3) % 7 + ((local + 3) % 7 < 0 ? 7 : 0))]
                      [std::size_t(clock.hour(event.ms))] += 1;
                ++locationVisits[std::size_t(event.location)];
            }
            break;
        case AnalyticsEventType::stamp:
            period.stampsAdded += event.stampsAdded;
            markActive(period, inRange, event.pass);
            if (day != nullptr) {
                day->stampsAdded += event.stampsAdded;
            }
            break;
        case AnalyticsEventType::redeem:
            ++period.rewardsRedeemed;
            markActive(period, inRange, event.pass);
            if (inRange) {
                pass.redeemedInRange = true;
                // A redemption proves that the reward was earned, so the funnel's earned step is
                // never below its redeemed step.
                pass.earnedInRange = true;
                if (day != nullptr) {
                    ++day->rewardsRedeemed;
                }
            }
            break;
        case AnalyticsEventType::balance:
            if (event.pointsDelta >= 0) {
                period.pointsEarned += event.pointsDelta;
                if (day != nullptr) {
                    day->pointsEarned += event.pointsDelta;
                }
            } else {
                // The delta is negative here, so subtracting it makes the spent total a positive
                // amount: a change of -30 adds 30.
                period.pointsSpent -= event.pointsDelta;
            }
            markActive(period, inRange, event.pass);
            break;
        case AnalyticsEventType::walletRegistered:
            // Wallet events count as installs or removals without making the member active. They
            // are counted per event, so one pass installed twice counts twice.
            ++period.installs;
            break;
        case AnalyticsEventType::walletUnregistered:
            ++period.removals;
            break;
        case AnalyticsEventType::other:
            break;
        }
    }
    for (std::size_t i = 0; i < c.activity.size(); ++i) {
        const auto begin = c.visitTimes.begin() + std::ptrdiff_t(visitStarts[i]);
        const auto end = c.visitTimes.begin() + std::ptrdiff_t(visitStarts[i + 1]);
        // Visits are written in event order, which is often already by time; the sort runs only
        // for a slice that is not. Taking the last element as the latest visit and measuring gaps
        // between neighbours both depend on this order.
        if (!std::is_sorted(begin, end)) {
            std::sort(begin, end);
        }
        c.activity[i].visits = std::span<const std::int64_t>(c.visitTimes.data() + visitStarts[i], end - begin);
    }
    for (std::size_t i = 0; i < locationVisits.size(); ++i) {
        // Locations without visits in the range are left out. Strings come in only here; during
        // the event loop the tally runs on location numbers.
        if (locationVisits[i] > 0) {
            c.locationVisits[inputs.locationIds[i]] += locationVisits[i];
        }
    }
    // Each day of the range gets a bucket, with zeros when nothing happened, so the trend has no
    // holes. Points lose their fraction here, while the totals keep it.
    for (std::size_t i = 0; i < days.size(); ++i) {
        const DayCounts& day = days[i];
        Json bucket{{"t", dayKey(first.addDays(qint64(i)))}, {visitsName, day.visits}, {"newMembers", day.newMembers}};
        if (inputs.stamps) {
            bucket["stampsAdded"] = day.stampsAdded;
            bucket["rewardsRedeemed"] = day.rewardsRedeemed;
        }
        if (inputs.points) {
            bucket["pointsEarned"] = static_cast<std::int64_t>(day.pointsEarned);
        }
        c.buckets.push_back(std::move(bucket));
    }
    return c;
}

// Of the members active in the range, the share that also came in the period before it.
double returningShare(const Computed& c)
{
    if (c.current.active.empty()) {
        return 0;
    }
    std::size_t returning = 0;
    for (const std::int32_t pass : c.current.active) {
        returning += c.activity[std::size_t(pass)].activeBefore ? 1 : 0;
    }
    return static_cast<double>(returning) / static_cast<double>(c.current.active.size());
}

double previousReturningShare(const Computed& c, const AnalyticsInputs& inputs)
{
    if (c.previous.active.empty()) {
        return 0;
    }
    // Looks one more period back, in days of exactly 24 hours. The activity flags reach only the
    // two periods, so this share goes by the visits, the one thing compute keeps from earlier.
    const std::int64_t before = c.periods.previousStart - static_cast<std::int64_t>(inputs.days) * kDayMs;
    std::size_t returning = 0;
    for (const std::int32_t pass : c.previous.active) {
        const std::span<const std::int64_t> visits = c.activity[std::size_t(pass)].visits;
        if (std::any_of(visits.begin(), visits.end(),
                        [&](std::int64_t ms) { return ms >= before && ms < c.periods.previousStart; })) {
            ++returning;
        }
    }
    return static_cast<double>(returning) / static_cast<double>(c.previous.active.size());
}

// A pass without a recorded wallet is in the wallet its latest event came from.
const std::string& walletTypeOf(const AnalyticsInputs& inputs, const AnalyticsPass& pass)
{
    // The list of scanned wallets may be shorter than the pass numbers, and an entry may be null;
    // both mean that no wallet is known from events. The result refers into the inputs or the
    // pass, so it must not outlive them.
    const std::string* scanned =
        std::size_t(pass.key) < inputs.scannedWallets.size() ? inputs.scannedWallets[std::size_t(pass.key)] : nullptr;
    return pass.walletType.empty() && scanned != nullptr ? *scanned : pass.walletType;
}

Json walletOf(const AnalyticsInputs& inputs, const Computed& c)
{
    std::int64_t apple = 0;
    std::int64_t google = 0;
    std::int64_t other = 0;
    std::int64_t none = 0;
    // Each pass falls into exactly one of the four groups, so inWallet and notInWallet add up to
    // the number of passes. Installs and removals are events of the current range instead.
    for (const AnalyticsPass* each : inputs.passes) {
        const AnalyticsPass& pass = *each;
        const std::string& wallet = walletTypeOf(inputs, pass);
        if (wallet == "apple") {
            ++apple;
        } else if (wallet == "google") {
            ++google;
        } else if (!wallet.empty()) {
            ++other;
        } else {
            ++none;
        }
    }
    return Json{{"apple", apple},
                {"google", google},
                {"other", other},
                {"notInWallet", none},
                {"inWallet", apple + google + other},
                {"installs", c.current.installs},
                {"removals", c.current.removals}};
}

Json peakOf(const Computed& c)
{
    Json rows = Json::array();
    for (const auto& row : c.peak) {
        rows.push_back(row);
    }
    return rows;
}

std::optional<std::int64_t> lastVisitOf(const Computed& c, std::int32_t pass)
{
    const std::span<const std::int64_t> visits = c.activity[std::size_t(pass)].visits;
    if (visits.empty()) {
        return std::nullopt;
    }
    // The last element is the latest visit because compute leaves each slice in ascending order.
    return visits.back();
}

Json summaryOf(const AnalyticsPass& pass, const Computed& c)
{
    // Unknown values are left out of the object instead of being sent empty.
    Json summary{{"passId", pass.id}};
    if (!pass.memberId.empty()) {
        summary["memberId"] = pass.memberId;
    }
    if (!pass.name.empty()) {
        summary["name"] = pass.name;
    }
    if (pass.stamps) {
        summary["stamps"] = *pass.stamps;
    }
    if (pass.points) {
        summary["points"] = *pass.points;
    }
    const PassActivity& activity = c.activity[std::size_t(pass.key)];
    // The events given may cover only part of a pass's history, so its own scan count wins when it
    // is higher: 4 known visits and a count of 9 show 9.
    summary["visits"] = std::max(static_cast<std::int64_t>(activity.visits.size()), pass.scanCount);
    summary["visitsInRange"] = activity.visitsInRange;
    if (const auto last = lastVisitOf(c, pass.key)) {
        summary["lastVisitAt"] = *last;
    }
    return summary;
}

// The list must not be empty, as n / 2 - 1 would wrap around; the caller checks that. It is taken
// by value so that sorting leaves the caller's order alone. 1, 2, 7 gives 2, and 1, 4 gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Json locationsOf(const AnalyticsInputs& inputs, const Computed& c, const char* countName)
{
    Json locations = Json::array();
    std::vector<std::pair<std::string, std::int64_t>> sorted(c.locationVisits.begin(), c.locationVisits.end());
    // Most visited first. The map delivers ids in ascending order and the stable sort keeps it for
    // equal counts, so the output does not vary between runs.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [id, count] : sorted) {
        Json location{{"id", id}, {countName, count}};
        if (const auto name = inputs.locationNames.find(id); name != inputs.locationNames.end()) {
            location["name"] = name->second;
        }
        locations.push_back(location);
    }
    return locations;
}

Json rangeOf(const AnalyticsInputs& inputs, const std::string& rangeKey)
{
    return Json{
        {"key", rangeKey}, {"granularity", "day"}, {"today", dayKey(localOf(inputs.nowMs, inputs.zone).date())}};
}

} // namespace

// Today is the last day of the range. With 7 days and today 30 June, the range starts on 24 June
// and the previous one on 17 June, each at local midnight. Stepping by calendar days instead of 24
// hours keeps the starts at midnight across clock changes.
AnalyticsPeriods periodsOf(const AnalyticsInputs& inputs)
{
    const QDate today = localOf(inputs.nowMs, inputs.zone).date();
    const QDate first = today.addDays(1 - inputs.days);
    const QDate previousFirst = first.addDays(-inputs.days);
    return {QDateTime(first, QTime(0, 0), inputs.zone).toMSecsSinceEpoch(),
            QDateTime(previousFirst, QTime(0, 0), inputs.zone).toMSecsSinceEpoch()};
}

Json loyaltyReport(const AnalyticsInputs& inputs, const std::string& rangeKey)
{
    const Computed c = compute(inputs, "visits");
    std::int64_t members = 0;
    std::int64_t membersBefore = 0;
    std::int64_t joined = 0;
    std::int64_t joinedBefore = 0;
    for (const AnalyticsPass* each : inputs.passes) {
        const AnalyticsPass& pass = *each;
        // Members are counted as of now against those there before the range began. Passes created
        // after now count in neither.
        members += pass.createdMs <= inputs.nowMs ? 1 : 0;
        membersBefore += pass.createdMs < c.periods.start ? 1 : 0;
        joined += pass.createdMs >= c.periods.start && pass.createdMs <= inputs.nowMs ? 1 : 0;
        joinedBefore += pass.createdMs >= c.periods.previousStart && pass.createdMs < c.periods.start ? 1 : 0;
    }
    Json kpis{{"members", kpi(members, membersBefore)},
              {"newMembers", kpi(joined, joinedBefore)},
              {"activeMembers", kpi(c.current.active.size(), c.previous.active.size())},
              {"visits", kpi(c.current.visits, c.previous.visits)},
              {"returningRate", kpi(returningShare(c), previousReturningShare(c, inputs))}};
    if (inputs.stamps) {
        kpis["rewardsRedeemed"] = kpi(c.current.rewardsRedeemed, c.previous.rewardsRedeemed);
        kpis["stampsAdded"] = kpi(c.current.stampsAdded, c.previous.stampsAdded);
    }
    if (inputs.points) {
        kpis["pointsEarned"] = kpi(c.current.pointsEarned, c.previous.pointsEarned);
    }

    // Funnel, segments and lists over the passes.
    std::int64_t inWallet = 0;
    std::int64_t cameBack = 0;
    std::int64_t earned = 0;
    std::int64_t redeemed = 0;
    std::int64_t ready = 0;
    std::int64_t near = 0;
    double outstanding = 0;
    Json readyList = Json::array();
    Json nearList = Json::array();
    Json atRiskList = Json::array();
    std::int64_t segNew = 0, segRegular = 0, segVip = 0, segOccasional = 0, segAtRisk = 0, segLost = 0;
    std::vector<double> gaps;
    std::int64_t newCameBack = 0;
    std::vector<const AnalyticsPass*> ranked;
    for (const AnalyticsPass* each : inputs.passes) {
        const AnalyticsPass& pass = *each;
        if (pass.createdMs > inputs.nowMs) {
            continue;
        }
        const PassActivity* activity = &c.activity[std::size_t(pass.key)];
        const bool isNew = pass.createdMs >= c.periods.start;
        const std::size_t visits = activity ? activity->visits.size() : 0;
        // The funnel follows only the members who joined in the range, so its later steps compare
        // with joined. Coming back takes a second visit within the range.
        if (isNew) {
            inWallet += walletTypeOf(inputs, pass).empty() ? 0 : 1;
            const bool back = activity && activity->visitsInRange >= 2;
            cameBack += back ? 1 : 0;
            newCameBack += back ? 1 : 0;
            earned += activity && activity->earnedInRange ? 1 : 0;
            redeemed += activity && activity->redeemedInRange ? 1 : 0;
        }
        if (activity) {
            for (std::size_t i = 1; i < activity->visits.size(); ++i) {
                // Visits are in order, so when the earlier one lies in the range the later one
                // does too. Visits on days 1, 4 and 9 of the range add gaps of 3 and 5 days. The
                // gaps of all members go into one pool.
                if (activity->visits[i - 1] >= c.periods.start) {
                    gaps.push_back(static_cast<double>(activity->visits[i] - activity->visits[i - 1]) / kDayMs);
                }
            }
            if (activity->visitsInRange > 0) {
                ranked.push_back(&pass);
            }
        }
        if (inputs.stamps && inputs.cardSize && pass.stamps) {
            if (*pass.stamps >= *inputs.cardSize) {
                ++ready;
                if (readyList.size() < kListLimit) {
                    readyList.push_back(summaryOf(pass, c));
                }
            } else if (*inputs.cardSize - *pass.stamps <= 2) {
                ++near;
                if (nearList.size() < kListLimit) {
                    nearList.push_back(summaryOf(pass, c));
                }
            }
        }
        outstanding += pass.points.value_or(0);
        const std::optional<std::int64_t> last = lastVisitOf(c, pass.key);
        // A member who never visited is idle since joining. The division drops the part day, so 20
        // days and 23 hours count as 20 and are not yet at risk.
        const std::int64_t idle = (inputs.nowMs - last.value_or(pass.createdMs)) / kDayMs;
        // The order of these tests decides the segment, and each member lands in exactly one.
        // Idleness goes first: someone who joined 25 days ago and never came is at risk, not new.
        // Age goes before visits: someone who joined 10 days ago with 15 visits is new, not vip.
        if (idle >= kLostAfterDays) {
            ++segLost;
        } else if (idle >= kAtRiskAfterDays) {
            ++segAtRisk;
            if (atRiskList.size() < kListLimit) {
                atRiskList.push_back(summaryOf(pass, c));
            }
        } else if (inputs.nowMs - pass.createdMs < 30 * kDayMs) {
            ++segNew;
        } else if (visits >= 12) {
            ++segVip;
        } else if (visits >= 4) {
            ++segRegular;
        } else {
            ++segOccasional;
        }
    }
    // Members with equal visits keep the order of the passes, so the top list is stable for the
    // same inputs.
    std::stable_sort(ranked.begin(), ranked.end(), [&](const AnalyticsPass* a, const AnalyticsPass* b) {
        return c.activity[std::size_t(a->key)].visitsInRange > c.activity[std::size_t(b->key)].visitsInRange;
    });
    Json top = Json::array();
    for (std::size_t i = 0; i < ranked.size() && i < kTopMembers; ++i) {
        top.push_back(summaryOf(*ranked[i], c));
    }

    Json retention{{"returningRate", returningShare(c)},
                   {"cameBackRate", joined > 0 ? static_cast<double>(newCameBack) / joined : 0.0}};
    if (!gaps.empty()) {
        retention["medianDaysBetweenVisits"] = median(gaps);
    }
    Json programme{{"stamps", inputs.stamps}, {"points", inputs.points}};
    if (inputs.cardSize) {
        programme["cardSize"] = *inputs.cardSize;
    }
    // Rewards earned are those redeemed in the range plus the cards full right now: 5 redeemed and
    // 2 ready make 7. Ready stays 0 when there are no stamps or no card size.
    Json rewards{{"rewardsEarned", c.current.rewardsRedeemed + ready},
                 {"rewardsRedeemed", c.current.rewardsRedeemed},
                 {"stampsAdded", c.current.stampsAdded}};
    if (inputs.stamps) {
        rewards["readyToRedeem"] = ready;
        rewards["nearReward"] = near;
    }
    if (inputs.points) {
        rewards["pointsEarned"] = c.current.pointsEarned;
        rewards["pointsSpent"] = c.current.pointsSpent;
        rewards["pointsOutstanding"] = outstanding;
    }
    Json report{{"range", rangeOf(inputs, rangeKey)},
                {"template", {{"programme", programme}}},
                {"kpis", kpis},
                {"trend", {{"buckets", c.buckets}}},
                {"peakTimes", peakOf(c)},
                {"retention", retention},
                {"funnel",
                 {{"joined", joined},
                  {"inWallet", inWallet},
                  {"cameBack", cameBack},
                  {"earnedReward", earned},
                  {"redeemedReward", redeemed},
                  {"rewardSteps", inputs.stamps}}},
                {"wallet", walletOf(inputs, c)},
                {"rewards", rewards},
                {"segments",
                 {{"new", segNew},
                  {"regular", segRegular},
                  {"vip", segVip},
                  {"occasional", segOccasional},
                  {"atRisk", segAtRisk},
                  {"lost", segLost},
                  {"atRiskAfterDays", kAtRiskAfterDays}}},
                {"lists", {{"readyToRedeem", readyList}, {"nearReward", nearList}, {"atRisk", atRiskList}}},
                {"topMembers", top},
                {"locations", locationsOf(inputs, c, "visits")},
                {"generatedAt", inputs.nowMs}};
    if (inputs.location) {
        report["scope"] = "location";
    }
    return report;
}

// Works on the same computed figures as the loyalty report, but its own pass loop looks at
// validity and plans instead of rewards and segments.
Json templateReport(const AnalyticsInputs& inputs, const std::string& rangeKey)
{
    const Computed c = compute(inputs, "checkIns");
    std::int64_t members = 0;
    std::int64_t membersBefore = 0;
    std::int64_t joined = 0;
    std::int64_t joinedBefore = 0;
    std::int64_t current = 0;
    std::int64_t currentBefore = 0;
    std::int64_t expiring7 = 0;
    std::int64_t expiring30 = 0;
    std::map<std::string, std::int64_t> plans;
    for (const AnalyticsPass* each : inputs.passes) {
        const AnalyticsPass& pass = *each;
        // Passes created after now are dropped here, so the checks below need only a lower bound.
        if (pass.createdMs > inputs.nowMs) {
            continue;
        }
        ++members;
        membersBefore += pass.createdMs < c.periods.start ? 1 : 0;
        joined += pass.createdMs >= c.periods.start ? 1 : 0;
        joinedBefore += pass.createdMs >= c.periods.previousStart && pass.createdMs < c.periods.start ? 1 : 0;
        if (pass.validUntilMs) {
            const std::int64_t until = *pass.validUntilMs;
            current += until >= inputs.nowMs ? 1 : 0;
            // Counts the memberships that already existed when the range began and had not expired
            // by then, whatever became of them since.
            currentBefore += until >= c.periods.start && pass.createdMs < c.periods.start ? 1 : 0;
            const std::int64_t left = until - inputs.nowMs;
            // Both limits are inclusive and the groups overlap: 5 days left counts in both, 20
            // days only in the 30-day figure, and an expired pass in neither.
            expiring7 += left >= 0 && left <= 7 * kDayMs ? 1 : 0;
            expiring30 += left >= 0 && left <= 30 * kDayMs ? 1 : 0;
        }
        if (!pass.planId.empty()) {
            ++plans[pass.planId];
        }
    }
    Json kpis{{"members", kpi(members, membersBefore)},
              {"currentMemberships", kpi(current, currentBefore)},
              {"newMembers", kpi(joined, joinedBefore)},
              {"activeMembers", kpi(c.current.active.size(), c.previous.active.size())},
              {"checkIns", kpi(c.current.visits, c.previous.visits)},
              {"rejected", kpi(c.current.rejected, c.previous.rejected)},
              {"expiring7", {{"value", expiring7}}},
              {"expiring30", {{"value", expiring30}}}};
    Json byPlan = Json::array();
    // The map lists plans by ascending id. Passes without a plan appear in no row, so the rows can
    // add up to less than members.
    for (const auto& [id, count] : plans) {
        Json plan{{"id", id}, {"members", count}};
        if (const auto name = inputs.planNames.find(id); name != inputs.planNames.end()) {
            plan["name"] = name->second;
        }
        byPlan.push_back(plan);
    }
    Json report{{"range", rangeOf(inputs, rangeKey)},
                {"kpis", kpis},
                {"trend", {{"buckets", c.buckets}}},
                {"peakTimes", peakOf(c)},
                {"byPlan", byPlan},
                {"wallet", walletOf(inputs, c)},
                {"locations", locationsOf(inputs, c, "checkIns")}};
    // Tells the reader that event figures cover one location; the member and plan counts still
    // cover all passes given.
    if (inputs.location) {
        report["scope"] = "location";
    }
    return report;
}

} // namespace merovin::sandbox
