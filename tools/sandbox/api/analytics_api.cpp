/*
 * Answers the two analytics reports. handle settles in turn the method, the config switch, the
 * acting account, what the caller may see and which of the named templates count, and a refusal at
 * one step ends it there. It then gathers one AnalyticsInputs from the query, the account's
 * documents and the ledger, and hands it to loyaltyReport or templateReport. accessOf relies on
 * actingAccountOf having accepted the same request, so that order has to stay.
 */
#include "tools/sandbox/api/analytics_api.h"

#include "tools/sandbox/analytics/analytics_reports.h"
#include "tools/sandbox/api/api_caller.h"
#include "tools/sandbox/api/body_values.h"

#include <QDateTime>

namespace merovin::sandbox {

namespace {

using firestore::Map;
using firestore::Value;

// The LL suffix makes the product 64-bit; 61 days come to 5,270,400,000 ms, more than 32 bits
// hold.
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// Past the day a member counts as lost (60 days without a visit).
constexpr std::int64_t kLookbackDays = 61;

FieldCondition oneOf(const char* field, std::vector<std::string> values)
{
    FieldCondition condition;
    condition.field = field;
    condition.oneOf = std::move(values);
    return condition;
}

// locations/abc gives abc. Without a slash, npos + 1 wraps to 0 and the whole text is returned.
std::string idOf(const std::string& path)
{
    return path.substr(path.find('/') + 1);
}

// The default refuses. allowed without a location means the whole account, with one only that
// location's figures.
struct Access {
    bool allowed = false;
    std::optional<std::string> location;
};

// What a team member may see of the account; the account's own callers see everything.
Access accessOf(const HttpRequest& request, const std::string& account, DocumentStore& documents,
                CallerResolver& callers)
{
    const QByteArray token = bearerToken(request);
    // A request with a key is let through because actingAccountOf has already matched the key.
    // Called alone, this would also allow a request with neither key nor token.
    if (!request.header("X-API-Key").isEmpty() || token.isEmpty()) {
        return {true, std::nullopt};
    }
    const CallerResolution resolution = callers.resolve(token);
    if (resolution.caller.uid == account) {
        return {true, std::nullopt};
    }
    static const std::set<std::string> viewingRoles = {"owner", "ADMIN", "EDITOR", "VIEWER", "TEMPLATE_MANAGER"};
    CandidateFilter filter{{oneOf("userId", {resolution.caller.uid})}};
    for (const StoredDocument& membership : documents.candidates("memberships", filter)) {
        const Map& fields = membership.fields;
        // The first active membership in this account decides: if its role and permissions grant
        // nothing, the empty Access below refuses without going on to the employer check.
        if (fieldText(fields, "accountId") != account || fieldText(fields, "status") != "active") {
            continue;
        }
        std::set<std::string> granted;
        if (const Value* list = fields.find("permissions"); list && list->isArray()) {
            for (const Value& entry : list->asArray()) {
                if (entry.isString()) {
                    granted.insert(entry.asString());
                }
            }
        }
        // Tested before the own-location permission, so a member holding both sees the whole
        // account.
        if (viewingRoles.count(fieldText(fields, "role")) > 0 || granted.count("analytics.view") > 0) {
            return {true, std::nullopt};
        }
        const std::string primary = fieldText(fields, "primaryLocationId");
        if (granted.count("analytics.viewOwnLocation") > 0 && !primary.empty()) {
            return {true, primary};
        }
        return {};
    }
    // An employee of the account (staff desk sign-in) sees the account's figures.
    return {resolution.caller.employers.count(account) > 0, std::nullopt};
}

// The design is stored as JSON text; a missing field or one of another type gives an empty text,
// in which readProgramme finds no design.
std::string passDesignOf(const Map& templ)
{
    const Value* pass = templ.find("pass");
    if (pass && pass->isString()) {
        return pass->asString();
    }
    return {};
}

void readProgramme(const Map& templ, AnalyticsInputs& inputs)
{
    const std::string design = passDesignOf(templ);
    const std::optional<Json> pass = parseJson(std::string_view(design));
    const Value* stampsFlag = templ.find("useStampCollection");
    inputs.stamps = (stampsFlag && stampsFlag->isBoolean() && stampsFlag->asBool()) ||
                    (pass && pass->is_object() && jsonBool(*pass, "useStampCollection", false));
    // Searches the raw text, quotes included, so a balance key counts at whatever depth it stands.
    inputs.points = design.find("\"balance\"") != std::string::npos;
    if (pass && pass->is_object()) {
        if (const std::optional<double> count = jsonNumber(*pass, "stampCount")) {
            inputs.cardSize = static_cast<std::int64_t>(*count);
        }
    }
}

} // namespace

HttpResponse AnalyticsApi::handle(const HttpRequest& request, const QString& kind)
{
    if (request.method != "GET") {
        return apiError(405, "Method not allowed");
    }
    // Only an explicit false switches the reports off; a missing document or a value of another
    // type leaves them on.
    if (const auto setting = documents_.get("config/analytics")) {
        const Value* enabled = setting->fields.find("enabled");
        if (enabled && enabled->isBoolean() && !enabled->asBool()) {
            return apiError(404, "Not found");
        }
    }
    HttpResponse refusal;
    const std::optional<std::string> account = actingAccountOf(request, documents_, callers_, refusal);
    if (!account) {
        return refusal;
    }
    const Access access = accessOf(request, *account, documents_, callers_);
    if (!access.allowed) {
        return HttpResponse::json(
            403, {{"success", false}, {"code", "forbidden"}, {"error", "Not allowed to view analytics"}});
    }
    const bool loyalty = kind == QLatin1String("loyalty");
    const QString idsText =
        request.queryValue(loyalty ? QStringLiteral("templateId") : QStringLiteral("templateIds")).value_or(QString());
    const QString rangeKey = request.queryValue(QStringLiteral("range")).value_or(QStringLiteral("30d"));
    // An unknown range, such as 14d, counts as 30 days.
    const int days = rangeKey == QLatin1String("7d") ? 7 : rangeKey == QLatin1String("90d") ? 90 : 30;
    std::vector<std::string> ids;
    for (const QString& id : idsText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto templ = documents_.get("templates/" + id.toStdString());
        // Unknown templates and those of another account are dropped without a message; the
        // request fails only when none is left.
        if (templ && fieldText(templ->fields, "userId") == *account) {
            ids.push_back(id.toStdString());
        }
    }
    if (ids.empty()) {
        return HttpResponse::json(
            400,
            {{"success", false}, {"code", "unknown_template"}, {"error", "No template of this account was named"}});
    }

    AnalyticsInputs inputs;
    inputs.days = days;
    inputs.nowMs = clock_.nowMs();
    const QTimeZone zone(request.queryValue(QStringLiteral("tz")).value_or(QString()).toUtf8());
    inputs.zone = zone.isValid() ? zone : QTimeZone::utc();
    inputs.location = access.location;
    if (loyalty) {
        readProgramme(documents_.get("templates/" + ids.front())->fields, inputs);
    }

    const CandidateFilter own{{oneOf("userId", {*account})}};
    for (const StoredDocument& location : documents_.candidates("locations", own)) {
        inputs.locationNames[idOf(location.path)] = fieldText(location.fields, "name");
    }
    if (!loyalty) {
        for (const StoredDocument& plan : documents_.candidates("membership_plans", own)) {
            inputs.planNames[idOf(plan.path)] = fieldText(plan.fields, "name");
        }
    }
    // Visits before the two periods only tell how long ago a member last came, which matters up to the
    // day a member counts as lost.
    const AnalyticsPeriods periods = periodsOf(inputs);
    // Takes the earlier of the two starts: for a short range the 61 days reach further back, for a
    // long one the previous period can. fill receives inputs before either report is computed from
    // it.
    ledger_.fill(*account, ids, std::min(periods.previousStart, inputs.nowMs - kLookbackDays * kDayMs), inputs.nowMs,
                 inputs);
    const Json report =
        loyalty ? loyaltyReport(inputs, rangeKey.toStdString()) : templateReport(inputs, rangeKey.toStdString());
    return HttpResponse::json(200, report);
}

} // namespace merovin::sandbox
