#include "tools/sandbox/analytics/analytics_reports.h"

#include <QDateTime>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace merovin::sandbox {

namespace {

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
constexpr int kAtRiskAfterDays = 21;
constexpr int kLostAfterDays = 60;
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

bool isVisit(const AnalyticsEvent& event)
{
    return event.type == "scan" && event.valid;
}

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
    std::unordered_set<std::string> active;
};

// Per pass: its visits in order, and what it did in the range.
struct PassActivity {
    std::vector<std::int64_t> visits; // every visit known, oldest first
    std::int64_t visitsInRange = 0;
    bool redeemedInRange = false;
    bool earnedInRange = false;
};

struct Computed {
    AnalyticsPeriods periods;
    PeriodCounts current;
    PeriodCounts previous;
    std::vector<std::string> dayKeys;
    std::map<std::string, std::size_t> dayIndex;
    std::vector<Json> buckets;
    std::vector<std::vector<int>> peak = std::vector<std::vector<int>>(7, std::vector<int>(24, 0));
    std::unordered_map<std::string, PassActivity> activity;
    std::map<std::string, std::int64_t> locationVisits;
};

std::string dayKey(const QDate& date)
{
    return date.toString(Qt::ISODate).toStdString();
}

Computed compute(const AnalyticsInputs& inputs, const char* visitsName)
{
    Computed c;
    c.periods = periodsOf(inputs);
    const QDate first = localOf(c.periods.start, inputs.zone).date();
    for (int i = 0; i < inputs.days; ++i) {
        const std::string key = dayKey(first.addDays(i));
        c.dayIndex[key] = c.buckets.size();
        c.buckets.push_back(Json{{"t", key}, {visitsName, 0}, {"newMembers", 0}});
        if (inputs.stamps) {
            c.buckets.back()["stampsAdded"] = 0;
            c.buckets.back()["rewardsRedeemed"] = 0;
        }
        if (inputs.points) {
            c.buckets.back()["pointsEarned"] = 0;
        }
    }
    for (const AnalyticsPass& pass : inputs.passes) {
        if (pass.createdMs >= c.periods.start && pass.createdMs <= inputs.nowMs) {
            const auto at = c.dayIndex.find(dayKey(localOf(pass.createdMs, inputs.zone).date()));
            if (at != c.dayIndex.end()) {
                c.buckets[at->second]["newMembers"] = c.buckets[at->second]["newMembers"].get<std::int64_t>() + 1;
            }
        }
    }
    for (const AnalyticsEvent& event : inputs.events) {
        if (event.ms > inputs.nowMs || (inputs.location && event.locationId != *inputs.location)) {
            continue;
        }
        const bool inRange = event.ms >= c.periods.start;
        if (!inRange && event.ms < c.periods.previousStart) {
            if (isVisit(event)) {
                c.activity[event.passId].visits.push_back(event.ms);
            }
            continue;
        }
        PeriodCounts& period = inRange ? c.current : c.previous;
        PassActivity& pass = c.activity[event.passId];
        Json* bucket = nullptr;
        QDateTime local;
        if (inRange) {
            local = localOf(event.ms, inputs.zone);
            const auto at = c.dayIndex.find(dayKey(local.date()));
            bucket = at != c.dayIndex.end() ? &c.buckets[at->second] : nullptr;
        }
        auto add = [bucket](const char* name, double amount) {
            if (bucket != nullptr && bucket->contains(name)) {
                (*bucket)[name] = (*bucket)[name].get<double>() + amount;
            }
        };
        if (event.type == "scan") {
            if (!event.valid) {
                ++period.rejected;
                continue;
            }
            ++period.visits;
            period.active.insert(event.passId);
            pass.visits.push_back(event.ms);
            if (inRange) {
                ++pass.visitsInRange;
                add(visitsName, 1);
                c.peak[local.date().dayOfWeek() - 1][local.time().hour()] += 1;
                ++c.locationVisits[event.locationId];
            }
        } else if (event.type == "stamp") {
            period.stampsAdded += event.stampsAdded;
            period.active.insert(event.passId);
            if (inRange) {
                add("stampsAdded", static_cast<double>(event.stampsAdded));
            }
        } else if (event.type == "redeem") {
            ++period.rewardsRedeemed;
            period.active.insert(event.passId);
            if (inRange) {
                pass.redeemedInRange = true;
                pass.earnedInRange = true;
                add("rewardsRedeemed", 1);
            }
        } else if (event.type == "balance") {
            if (event.pointsDelta >= 0) {
                period.pointsEarned += event.pointsDelta;
                if (inRange) {
                    add("pointsEarned", event.pointsDelta);
                }
            } else {
                period.pointsSpent -= event.pointsDelta;
            }
            period.active.insert(event.passId);
        } else if (event.type == "wallet_registered") {
            ++period.installs;
        } else if (event.type == "wallet_unregistered") {
            ++period.removals;
        }
    }
    for (auto& [id, pass] : c.activity) {
        std::sort(pass.visits.begin(), pass.visits.end());
    }
    for (Json& bucket : c.buckets) {
        for (auto& [name, value] : bucket.items()) {
            if (value.is_number_float()) {
                value = static_cast<std::int64_t>(value.get<double>());
            }
        }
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
    for (const std::string& pass : c.current.active) {
        returning += c.previous.active.count(pass);
    }
    return static_cast<double>(returning) / static_cast<double>(c.current.active.size());
}

double previousReturningShare(const Computed& c, const AnalyticsInputs& inputs)
{
    if (c.previous.active.empty()) {
        return 0;
    }
    const std::int64_t before = c.periods.previousStart - static_cast<std::int64_t>(inputs.days) * kDayMs;
    std::size_t returning = 0;
    for (const std::string& pass : c.previous.active) {
        const auto found = c.activity.find(pass);
        if (found != c.activity.end() &&
            std::any_of(found->second.visits.begin(), found->second.visits.end(),
                        [&](std::int64_t ms) { return ms >= before && ms < c.periods.previousStart; })) {
            ++returning;
        }
    }
    return static_cast<double>(returning) / static_cast<double>(c.previous.active.size());
}

Json walletOf(const AnalyticsInputs& inputs, const Computed& c)
{
    std::int64_t apple = 0;
    std::int64_t google = 0;
    std::int64_t other = 0;
    std::int64_t none = 0;
    for (const AnalyticsPass& pass : inputs.passes) {
        if (pass.walletType == "apple") {
            ++apple;
        } else if (pass.walletType == "google") {
            ++google;
        } else if (!pass.walletType.empty()) {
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

std::optional<std::int64_t> lastVisitOf(const Computed& c, const std::string& pass)
{
    const auto found = c.activity.find(pass);
    if (found == c.activity.end() || found->second.visits.empty()) {
        return std::nullopt;
    }
    return found->second.visits.back();
}

Json summaryOf(const AnalyticsPass& pass, const Computed& c)
{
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
    const auto found = c.activity.find(pass.id);
    const auto loaded = static_cast<std::int64_t>(found == c.activity.end() ? 0 : found->second.visits.size());
    summary["visits"] = std::max(loaded, pass.scanCount);
    summary["visitsInRange"] = found == c.activity.end() ? 0 : found->second.visitsInRange;
    if (const auto last = lastVisitOf(c, pass.id)) {
        summary["lastVisitAt"] = *last;
    }
    return summary;
}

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
    for (const AnalyticsPass& pass : inputs.passes) {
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
    for (const AnalyticsPass& pass : inputs.passes) {
        if (pass.createdMs > inputs.nowMs) {
            continue;
        }
        const auto found = c.activity.find(pass.id);
        const PassActivity* activity = found == c.activity.end() ? nullptr : &found->second;
        const bool isNew = pass.createdMs >= c.periods.start;
        const std::size_t visits = activity ? activity->visits.size() : 0;
        if (isNew) {
            inWallet += pass.walletType.empty() ? 0 : 1;
            const bool back = activity && activity->visitsInRange >= 2;
            cameBack += back ? 1 : 0;
            newCameBack += back ? 1 : 0;
            earned += activity && activity->earnedInRange ? 1 : 0;
            redeemed += activity && activity->redeemedInRange ? 1 : 0;
        }
        if (activity) {
            for (std::size_t i = 1; i < activity->visits.size(); ++i) {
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
        const std::optional<std::int64_t> last = lastVisitOf(c, pass.id);
        const std::int64_t idle = (inputs.nowMs - last.value_or(pass.createdMs)) / kDayMs;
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
    std::stable_sort(ranked.begin(), ranked.end(), [&](const AnalyticsPass* a, const AnalyticsPass* b) {
        return c.activity.at(a->id).visitsInRange > c.activity.at(b->id).visitsInRange;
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
    for (const AnalyticsPass& pass : inputs.passes) {
        if (pass.createdMs > inputs.nowMs) {
            continue;
        }
        ++members;
        membersBefore += pass.createdMs < c.periods.start ? 1 : 0;
        joined += pass.createdMs >= c.periods.start ? 1 : 0;
        joinedBefore += pass.createdMs >= c.periods.previousStart && pass.createdMs < c.periods.start ? 1 : 0;
        if (const auto until = inputs.validUntilOfPass.find(pass.id); until != inputs.validUntilOfPass.end()) {
            current += until->second >= inputs.nowMs ? 1 : 0;
            currentBefore += until->second >= c.periods.start && pass.createdMs < c.periods.start ? 1 : 0;
            const std::int64_t left = until->second - inputs.nowMs;
            expiring7 += left >= 0 && left <= 7 * kDayMs ? 1 : 0;
            expiring30 += left >= 0 && left <= 30 * kDayMs ? 1 : 0;
        }
        if (const auto plan = inputs.planOfPass.find(pass.id); plan != inputs.planOfPass.end()) {
            ++plans[plan->second];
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
    if (inputs.location) {
        report["scope"] = "location";
    }
    return report;
}

} // namespace merovin::sandbox
