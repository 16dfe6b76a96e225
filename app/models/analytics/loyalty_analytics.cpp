/*
 * Turns the back end's JSON answer into a LoyaltyAnalytics value. LoyaltyAnalytics::fromJson walks
 * the answer section by section and hands nested parts to the smaller readers, which go through
 * the lenient reads of analytics_json. A section is opened in one of two ways: with `map` where an
 * absent section may look like an empty one, and with isObjectMember where the report must tell
 * absent from present. Nothing here keeps state, so a result depends on the argument alone.
 */
#include "app/models/analytics/loyalty_analytics.h"

#include "app/models/analytics/analytics_json.h"
#include "platform/json/json.h"

namespace merovin {

using namespace analytics_json;

namespace {

// Tests the kind before the key, because `at` throws on a value that is not an object and on a
// missing key. Unlike `map` it tells an empty object from an absent one: for the key `wallet`,
// {"wallet": {}} passes and {} does not.
bool isObjectMember(const Json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object.at(key).is_object();
}

// Only a text counts for `t`, so a numeric one leaves it empty; a missing count reads as 0 and the
// bucket is still kept.
LoyaltyTrendBucket bucketOf(const Json& json)
{
    LoyaltyTrendBucket bucket;
    bucket.t = text(json, "t").value_or(QString());
    bucket.visits = integer(json, "visits");
    bucket.newMembers = integer(json, "newMembers");
    bucket.stampsAdded = integer(json, "stampsAdded");
    bucket.rewardsRedeemed = integer(json, "rewardsRedeemed");
    bucket.pointsEarned = integer(json, "pointsEarned");
    return bucket;
}

// Goes through `maps`, so an empty object or a non-object in the array adds no member: [{"passId":
// "a"}, {}, 3] gives one.
QList<LoyaltyMemberSummary> summariesOf(const Json& object, const char* key)
{
    QList<LoyaltyMemberSummary> members;
    for (const Json& entry : maps(object, key)) {
        members.append(LoyaltyMemberSummary::fromJson(entry));
    }
    return members;
}

} // namespace

std::optional<LoyaltyKpi> LoyaltyKpi::fromJson(const Json& object, const char* key)
{
    if (!isObjectMember(object, key)) {
        return std::nullopt;
    }
    const Json& kpi = object.at(key);
    // The two figures are read independently: {"value": 5} gives 5 without a previous figure, and
    // {} still gives a LoyaltyKpi with neither.
    return LoyaltyKpi{number(kpi, "value"), number(kpi, "previous")};
}

std::optional<LoyaltyWallet> LoyaltyWallet::fromJson(const Json& object, const char* key)
{
    if (!isObjectMember(object, key)) {
        return std::nullopt;
    }
    const Json& json = object.at(key);
    // Filled by position, and the six fields share one type, so a swapped pair would still compile
    // and mix up the figures; keep this order equal to the declaration's.
    return LoyaltyWallet{integer(json, "apple"),       integer(json, "google"),   integer(json, "other"),
                         integer(json, "notInWallet"), integer(json, "installs"), integer(json, "removals")};
}

LoyaltyMemberSummary LoyaltyMemberSummary::fromJson(const Json& json)
{
    LoyaltyMemberSummary member;
    member.passId = text(json, "passId").value_or(QString());
    member.memberId = text(json, "memberId");
    member.name = text(json, "name");
    // None and 0 differ here: a member without `stamps` has none, while a missing `visits` reads
    // as 0.
    member.stamps = optionalInteger(json, "stamps");
    member.points = number(json, "points");
    member.visits = integer(json, "visits");
    member.visitsInRange = optionalInteger(json, "visitsInRange");
    // Milliseconds since the epoch, which Qt turns into local time. A 0 is a real moment, the
    // epoch itself; only a missing or non-numeric value leaves the field unset.
    if (const std::optional<qint64> ms = optionalInteger(json, "lastVisitAt")) {
        member.lastVisitAt = QDateTime::fromMSecsSinceEpoch(*ms);
    }
    return member;
}

LoyaltyAnalytics LoyaltyAnalytics::fromJson(const Json& json)
{
    LoyaltyAnalytics report;
    // A key that is absent, not a text or unknown ends as d30 and raises nothing.
    report.range = loyaltyRangeFromKey(text(map(json, "range"), "key"));
    // Nesting `map` works even without a `template`: the inner call gives an empty object, and the
    // reads from that give their defaults.
    const Json programme = map(map(json, "template"), "programme");
    report.stamps = flag(programme, "stamps");
    report.points = flag(programme, "points");
    report.cardSize = optionalInteger(programme, "cardSize");

    const Json kpis = map(json, "kpis");
    report.kpis.members = LoyaltyKpi::fromJson(kpis, "members");
    report.kpis.newMembers = LoyaltyKpi::fromJson(kpis, "newMembers");
    report.kpis.activeMembers = LoyaltyKpi::fromJson(kpis, "activeMembers");
    report.kpis.visits = LoyaltyKpi::fromJson(kpis, "visits");
    report.kpis.returningRate = LoyaltyKpi::fromJson(kpis, "returningRate");
    report.kpis.rewardsRedeemed = LoyaltyKpi::fromJson(kpis, "rewardsRedeemed");
    report.kpis.stampsAdded = LoyaltyKpi::fromJson(kpis, "stampsAdded");
    report.kpis.pointsEarned = LoyaltyKpi::fromJson(kpis, "pointsEarned");

    // The first two tests guard `at`, which would throw without them; a `scope` that is not a text
    // simply compares unequal.
    report.locationScope = json.is_object() && json.contains("scope") && json.at("scope") == "location";
    report.partialSince = text(map(json, "tracking"), "partialSince");
    for (const Json& bucket : maps(map(json, "trend"), "buckets")) {
        report.trend.append(bucketOf(bucket));
    }
    report.peakTimes = grid(json, "peakTimes");

    const Json retention = map(json, "retention");
    // A lone number, separate from the LoyaltyKpi of the same name above, which also has a
    // previous figure.
    report.returningRate = number(retention, "returningRate");
    report.cameBackRate = number(retention, "cameBackRate");
    report.medianDaysBetweenVisits = number(retention, "medianDaysBetweenVisits");

    // An empty `funnel` object still gives a funnel of zeros, while an absent one gives none.
    if (isObjectMember(json, "funnel")) {
        const Json& funnel = json.at("funnel");
        report.funnel = LoyaltyFunnel{integer(funnel, "joined"),         integer(funnel, "inWallet"),
                                      integer(funnel, "cameBack"),       integer(funnel, "earnedReward"),
                                      integer(funnel, "redeemedReward"), flag(funnel, "rewardSteps")};
    }
    report.wallet = LoyaltyWallet::fromJson(json, "wallet");
    if (isObjectMember(json, "rewards")) {
        const Json& rewards = json.at("rewards");
        report.rewards = LoyaltyRewards{number(rewards, "rewardsEarned"),    number(rewards, "rewardsRedeemed"),
                                        number(rewards, "pointsEarned"),     number(rewards, "pointsSpent"),
                                        number(rewards, "readyToRedeem"),    number(rewards, "nearReward"),
                                        number(rewards, "pointsOutstanding")};
    }
    if (isObjectMember(json, "segments")) {
        const Json& segments = json.at("segments");
        // The answer's `new` lands in newMembers, the first field; the others follow the
        // declaration by position.
        report.segments = LoyaltySegments{integer(segments, "new"),
                                          integer(segments, "regular"),
                                          integer(segments, "vip"),
                                          integer(segments, "occasional"),
                                          integer(segments, "atRisk"),
                                          integer(segments, "lost"),
                                          integer(segments, "atRiskAfterDays")};
    }
    if (isObjectMember(json, "lists")) {
        const Json& lists = json.at("lists");
        // Inside a present `lists`, a missing list and an empty one look the same.
        report.lists = LoyaltyLists{summariesOf(lists, "readyToRedeem"), summariesOf(lists, "nearReward"),
                                    summariesOf(lists, "atRisk")};
    }
    // The array test keeps none apart from empty: without `topMembers` the field stays unset, with
    // [] it holds an empty list. summariesOf alone would give an empty list for both.
    if (json.is_object() && json.contains("topMembers") && json.at("topMembers").is_array()) {
        report.topMembers = summariesOf(json, "topMembers");
    }
    for (const Json& location : maps(json, "locations")) {
        report.locations.append(LoyaltyLocation{text(location, "id").value_or(QString()), text(location, "name"),
                                                integer(location, "visits")});
    }
    return report;
}

} // namespace merovin
