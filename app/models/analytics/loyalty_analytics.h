/*
 * Holds the loyalty report as plain values that compare by content. LoyaltyAnalytics is the whole
 * and the other structs are its parts; its fromJson fills them, and LoyaltyKpi, LoyaltyWallet and
 * LoyaltyMemberSummary bring readers of their own. An optional keeps absent distinct from zero or
 * empty, while a plain count falls back to 0. Several structs are filled by position, so the order
 * of their fields matters to the reading code.
 */
#pragma once

#include "app/models/analytics/loyalty_range.h"
#include "platform/json/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace merovin {

// One figure of a period and the previous period's.
struct LoyaltyKpi {
    // None when the answer has no number here, which is not the same as 0.
    std::optional<double> value;
    std::optional<double> previous;

    bool operator==(const LoyaltyKpi&) const = default;
    // None unless `json` is an object.
    static std::optional<LoyaltyKpi> fromJson(const Json& object, const char* key);
};

// A figure is none when its key holds no object; in a present one, `value` and `previous` can
// still be none.
struct LoyaltyKpis {
    std::optional<LoyaltyKpi> members;
    std::optional<LoyaltyKpi> newMembers;
    std::optional<LoyaltyKpi> activeMembers;
    std::optional<LoyaltyKpi> visits;
    std::optional<LoyaltyKpi> returningRate;
    std::optional<LoyaltyKpi> rewardsRedeemed;
    std::optional<LoyaltyKpi> stampsAdded;
    std::optional<LoyaltyKpi> pointsEarned;

    bool operator==(const LoyaltyKpis&) const = default;
};

struct LoyaltyTrendBucket {
    // Kept as the text that was sent, without parsing; empty when there was none.
    QString t;
    qint64 visits = 0;
    qint64 newMembers = 0;
    qint64 stampsAdded = 0;
    qint64 rewardsRedeemed = 0;
    qint64 pointsEarned = 0;

    bool operator==(const LoyaltyTrendBucket&) const = default;
};

// Built by position: a field added or moved here needs the same change in
// LoyaltyAnalytics::fromJson.
struct LoyaltyFunnel {
    qint64 joined = 0;
    qint64 inWallet = 0;
    qint64 cameBack = 0;
    qint64 earnedReward = 0;
    qint64 redeemedReward = 0;
    bool rewardSteps = false;

    bool operator==(const LoyaltyFunnel&) const = default;
};

// TemplateAnalytics holds one too, so a change here reaches both reports.
struct LoyaltyWallet {
    qint64 apple = 0;
    qint64 google = 0;
    qint64 other = 0;
    qint64 notInWallet = 0;
    qint64 installs = 0;
    qint64 removals = 0;

    bool operator==(const LoyaltyWallet&) const = default;
    // None unless the member is an object.
    static std::optional<LoyaltyWallet> fromJson(const Json& object, const char* key);
};

// Unlike the funnel's counts, a missing figure stays none and fractions are kept.
struct LoyaltyRewards {
    std::optional<double> rewardsEarned;
    std::optional<double> rewardsRedeemed;
    std::optional<double> pointsEarned;
    std::optional<double> pointsSpent;
    std::optional<double> readyToRedeem;
    std::optional<double> nearReward;
    std::optional<double> pointsOutstanding;

    bool operator==(const LoyaltyRewards&) const = default;
};

struct LoyaltySegments {
    qint64 newMembers = 0; // `new`
    qint64 regular = 0;
    qint64 vip = 0;
    qint64 occasional = 0;
    qint64 atRisk = 0;
    qint64 lost = 0;
    qint64 atRiskAfterDays = 0;

    bool operator==(const LoyaltySegments&) const = default;
};

struct LoyaltyMemberSummary {
    // Empty when the answer has no text for it; the member is kept all the same, so test it before
    // using it as a key.
    QString passId;
    std::optional<QString> memberId;
    std::optional<QString> name;
    std::optional<qint64> stamps;
    std::optional<double> points;
    qint64 visits = 0;
    std::optional<qint64> visitsInRange;
    std::optional<QDateTime> lastVisitAt;

    bool operator==(const LoyaltyMemberSummary&) const = default;
    static LoyaltyMemberSummary fromJson(const Json& json);
};

// `readyToRedeem` and `nearReward` are members here but numbers in LoyaltyRewards.
struct LoyaltyLists {
    QList<LoyaltyMemberSummary> readyToRedeem;
    QList<LoyaltyMemberSummary> nearReward;
    QList<LoyaltyMemberSummary> atRisk;

    bool operator==(const LoyaltyLists&) const = default;
};

struct LoyaltyLocation {
    QString id;
    std::optional<QString> name;
    qint64 visits = 0;

    bool operator==(const LoyaltyLocation&) const = default;
};

// The loyalty report of one template over a range, as the back end computed it.
struct LoyaltyAnalytics {
    // The same default that loyaltyRangeFromKey gives for an unknown key.
    LoyaltyRange range = LoyaltyRange::d30;
    bool stamps = false;
    bool points = false;
    std::optional<qint64> cardSize;
    LoyaltyKpis kpis;
    bool locationScope = false;
    std::optional<QString> partialSince;
    QList<LoyaltyTrendBucket> trend;
    // A row can be empty, and fromJson checks neither the number of rows nor their lengths, so
    // test the bounds before indexing.
    QList<QList<int>> peakTimes;
    std::optional<double> returningRate;
    std::optional<double> cameBackRate;
    std::optional<double> medianDaysBetweenVisits;
    std::optional<LoyaltyFunnel> funnel;
    std::optional<LoyaltyWallet> wallet;
    std::optional<LoyaltyRewards> rewards;
    std::optional<LoyaltySegments> segments;
    std::optional<LoyaltyLists> lists;
    // None when the answer has no such array, an empty list when the array yields no members.
    std::optional<QList<LoyaltyMemberSummary>> topMembers;
    QList<LoyaltyLocation> locations;

    // Compares field by field, so an unset section differs from one filled with zeros.
    bool operator==(const LoyaltyAnalytics&) const = default;
    // Lenient: a missing or mistyped value gives its default and never fails.
    static LoyaltyAnalytics fromJson(const Json& json);
};

} // namespace merovin
