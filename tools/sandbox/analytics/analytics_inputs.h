#pragma once

#include <QTimeZone>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace merovin::sandbox {

// A pass of a reported template, as the analytics read it.
struct AnalyticsPass {
    std::string id;
    std::int32_t key = 0; // the pass's number among AnalyticsInputs::passKeys
    std::string memberId;
    std::string name;
    std::int64_t createdMs = 0;
    std::string walletType; // "apple", "google", another wallet, or empty when not added
    std::optional<std::int64_t> stamps;
    std::optional<double> points;
    std::int64_t scanCount = 0; // every visit the pass has had, also those before the loaded events
    std::string planId;
    std::optional<std::int64_t> validUntilMs;
};

enum class AnalyticsEventType : std::uint8_t {
    scan,
    stamp,
    redeem,
    balance,
    walletRegistered,
    walletUnregistered,
    other,
};

// One event of the activity log of a reported template.
struct AnalyticsEvent {
    std::int64_t ms = 0;
    std::int32_t pass = 0;     // the number of its pass id among AnalyticsInputs::passKeys
    std::int32_t location = 0; // the number of its location id (empty when none) among locationIds
    AnalyticsEventType type = AnalyticsEventType::scan;
    bool valid = true;
    std::int64_t stampsAdded = 0;
    double pointsDelta = 0;
};

// Everything a report is computed from: the range ends at `nowMs`, days are cut in `zone`.
struct AnalyticsInputs {
    int days = 30;
    std::int64_t nowMs = 0;
    QTimeZone zone = QTimeZone::utc();
    bool stamps = false;
    bool points = false;
    std::optional<std::int64_t> cardSize;
    // Only events at this location count (a team member who sees their own location).
    std::optional<std::string> location;
    std::vector<const AnalyticsPass*> passes; // by id; held by whoever filled the inputs
    // By pass number: the wallet of a pass's latest event that names one, or none.
    std::vector<const std::string*> scannedWallets;
    std::vector<AnalyticsEvent> events; // those of the range and the period before it, oldest first
    std::size_t passKeys = 0;           // pass numbers are below this
    std::vector<std::string> locationIds;
    std::map<std::string, std::string> locationNames;
    std::map<std::string, std::string> planNames;
};

// The first instant of the range and of the period before it, both at local midnight in the zone.
struct AnalyticsPeriods {
    std::int64_t start = 0;
    std::int64_t previousStart = 0;
};

AnalyticsPeriods periodsOf(const AnalyticsInputs& inputs);

} // namespace merovin::sandbox
