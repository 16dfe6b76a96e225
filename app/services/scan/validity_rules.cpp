/*
 * Judges a found pass and collects the rows that explain the verdict. applyValidityRules passes
 * one RuleState through its steps; a step may refuse the pass or add rows, and a refusal does not
 * end the run, so a rejected pass still gets its later rows. Custom fields go before template
 * fields, in the dates by lookup and in the field rows by merging. Scan history and plans come
 * from the awaited queries. Staff passes have their own test and row builder, which
 * applyValidityRules does not call.
 */
#include "app/services/scan/validity_rules.h"

#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/models/pass_dates.h"
#include "app/models/pass_display_fields.h"
#include "app/services/scan/scan_event_fields.h"
#include "app/services/scan/scan_pass_details.h"
#include "app/services/scan/scan_template_match.h"
#include "app/utils/date_formatter.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"

#include <QDebug>

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

// Absent and null both give nullptr, so callers read them as "no such fields". The result points
// into pass, which must outlive it and stay unchanged while it is used.
const Map* mapField(const Map& pass, const char* key)
{
    const Value* value = pass.find(key);
    if (!value || value->isNull()) {
        return nullptr;
    }
    if (!value->isMap()) {
        throw Error({"scan", "malformed"}, std::string(key) + " is not a map");
    }
    return &value->asMap();
}

QString textOf(const Value* value)
{
    return value && value->isString() ? QString::fromStdString(value->asString()) : QString();
}

// Takes a null map, so lookups need no check of their own. A stored null counts as absent, which
// lets a caller fall back to the template's value.
const Value* present(const Map* map, const char* key)
{
    const Value* value = map ? map->find(key) : nullptr;
    return value && !value->isNull() ? value : nullptr;
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

struct RuleState {
    bool valid = true;
    std::optional<PassRejectionReason> reason;
    std::vector<DetailRow> rows;

    // May be called by several steps; only the first reason is kept. A pass that is expired and
    // also out of arrivals reports passExpired.
    void refuse(PassRejectionReason why)
    {
        valid = false;
        if (!reason) {
            reason = why;
        }
    }
};

// Takes a pointer to the text's getter rather than the text, so nothing is called on l10n when it
// is null.
QString label(const AppLocalizations* l10n, QString (AppLocalizations::*text)() const, const char* english)
{
    return l10n ? (l10n->*text)() : QString::fromUtf8(english);
}

DetailRow dateRow(const QString& rowLabel, QDate day, const char* fieldKey, bool status, const LocalZone& zone)
{
    // The shown text and the timestamp both come from this one instant, the start of the day in
    // the given zone, so they name the same day.
    const QDateTime midnight = zone.startOfDay(day);
    return Map{{"label", utf8(rowLabel)},
               {"value", utf8(DateFormatter::formatDateOnly(DateValue(midnight)))},
               {"fieldKey", fieldKey},
               {"timestamp", static_cast<int64_t>(midnight.toMSecsSinceEpoch())},
               {"isStatusField", status}};
}

// A whole number in a trimmed text; 0 when it is not one.
qint64 wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

void applyDates(const ValidityInput& in, const Map* custom, const Map* templateFields, RuleState& state)
{
    // The end date gates the whole step: without a validUntil in either map, validFrom is not read
    // and no date row is added.
    const Value* end = present(custom, "validUntil");
    if (!end) {
        end = present(templateFields, "validUntil");
    }
    if (!end) {
        return;
    }
    // This check stands outside the try below, so a wrong type ends the whole judgement, while an
    // unreadable text is only logged. passRuleDay would take an integer, but validUntil has to be
    // a text; validFrom may be either.
    if (!end->isString()) {
        throw Error({"scan", "malformed"}, "validUntil is not a text");
    }
    // A dash stands for no end date. It gets its own row and returns before validFrom is read, so
    // such a pass is not refused as not yet valid.
    if (end->asString() == "-") {
        state.rows.push_back(Map{{"label", utf8(label(in.l10n, &AppLocalizations::validUntil, "Valid Until"))},
                                 {"value", "-"},
                                 {"fieldKey", "validUntil"},
                                 {"isStatusField", true}});
        return;
    }
    try {
        const QDate endDay = passRuleDay(*end, in.zone);
        const QDate today = in.zone.calendarDay(in.nowMs);
        std::optional<QDate> startDay;
        const Value* start = present(custom, "validFrom");
        if (!start) {
            start = present(templateFields, "validFrom");
        }
        if (start) {
            // The inner try keeps a bad validFrom from costing the end date: only the start is
            // dropped, and expiry is still judged.
            try {
                startDay = passRuleDay(*start, in.zone);
            } catch (const std::exception& error) {
                qCDebug(lcScan).noquote() << "Error parsing validFrom date: " + QString::fromUtf8(error.what());
            }
        }
        const QString untilLabel = label(in.l10n, &AppLocalizations::validUntil, "Valid Until");
        // Tested before expiry. With today 10 May, start 12 May and end 20 May, the pass is
        // refused and gets "Frozen Until" 12 May, then "Valid Until" 20 May. The start day takes
        // the key "validUntil" here, so the real end goes under "actualValidUntil".
        if (startDay && today < *startDay) {
            state.refuse(PassRejectionReason::passNotYetValid);
            state.rows.push_back(dateRow(label(in.l10n, &AppLocalizations::frozenUntil, "Frozen Until"), *startDay,
                                         "validUntil", true, in.zone));
            state.rows.push_back(dateRow(untilLabel, endDay, "actualValidUntil", false, in.zone));
            return;
        }
        // Whole days are compared and the end day still counts: a pass ending 10 May is accepted
        // on 10 May and refused from 11 May.
        if (endDay < today) {
            state.refuse(PassRejectionReason::passExpired);
        }
        state.rows.push_back(dateRow(untilLabel, endDay, "validUntil", true, in.zone));
        if (startDay) {
            state.rows.push_back(dateRow(label(in.l10n, &AppLocalizations::validFrom, "Valid From"), *startDay,
                                         "validFrom", false, in.zone));
        }
    } catch (const std::exception& error) {
        qCDebug(lcScan).noquote() << "Error parsing validUntil date: " + QString::fromUtf8(error.what());
    }
}

QString isoDateOnly(const Value& value, const LocalZone& zone)
{
    const auto parsed = parseIsoDateTime(passFieldText(&value), zone);
    if (!parsed) {
        throw Error({"scan", "malformed"}, "not an ISO-8601 date");
    }
    return DateFormatter::formatDateOnly(DateValue(*parsed));
}

} // namespace

bool isScanStaffPass(const Map& pass)
{
    const Map* custom = mapField(pass, "customFields");
    if (!custom) {
        return false;
    }
    // Only the text "true" counts, in exactly this spelling; a boolean true does not match.
    const Value* employee = custom->find("isEmployeePass");
    if (employee && employee->isString() && employee->asString() == "true") {
        return true;
    }
    // Only customFields is looked at. A dash in templateFields gives an open end in applyDates but
    // does not make a staff pass.
    const Value* until = custom->find("validUntil");
    if (until && until->isString() && until->asString() == "-") {
        return true;
    }
    // The word may stand anywhere and in any case: "Senior Employee" matches.
    const Value* type = present(custom, "membershipType");
    return type && passFieldText(type).toLower().contains(QLatin1String("employee"));
}

Map mergedPassFields(const Map& pass)
{
    Map merged;
    if (const Map* templateFields = mapField(pass, "templateFields")) {
        merged = *templateFields;
    }
    if (const Map* custom = mapField(pass, "customFields")) {
        // Runs second so that custom entries replace template entries of the same key. A custom
        // null replaces them too, unlike in present(), which treats it as absent.
        for (const auto& entry : *custom) {
            merged.set(entry.key, entry.value);
        }
    }
    return merged;
}

std::vector<DetailRow> staffPassRows(const Map& pass)
{
    std::vector<DetailRow> rows;
    for (const auto& entry : mergedPassFields(pass)) {
        const QString key = QString::fromStdString(entry.key);
        // Status and campaign keys are left out, as are nulls, maps and lists, which have no
        // single text to show.
        if (isPassStatusKey(key) || isCampaignKey(key) || entry.value.isNull() || entry.value.isMap() ||
            entry.value.isArray()) {
            continue;
        }
        const QString text = passFieldText(&entry.value);
        if (text.isEmpty() || text == QLatin1String("-")) {
            continue;
        }
        // The field key itself serves as the label; no template or translation is consulted.
        rows.push_back(Map{{"label", entry.key}, {"value", utf8(text)}, {"fieldKey", entry.key}});
    }
    return rows;
}

QDate passRuleDay(const Value& value, const LocalZone& zone)
{
    if (value.isInteger()) {
        return zone.calendarDay(value.asInteger());
    }
    if (!value.isString()) {
        throw Error({"scan", "malformed"}, "not a date");
    }
    const QString text = QString::fromStdString(value.asString());
    // The letter T alone decides how the text is read. A date-time goes through the zone and may
    // change day: 23:30 UTC on 10 May is 11 May in a zone two hours ahead. A plain date is taken
    // as written, whatever the zone.
    if (text.contains(QLatin1Char('T'))) {
        const auto parsed = parseIsoDateTime(text, zone);
        if (!parsed) {
            throw Error({"scan", "malformed"}, "unreadable date-time: " + value.asString());
        }
        return zone.calendarDay(parsed->toMSecsSinceEpoch());
    }
    const QStringList parts = text.split(QLatin1Char('-'));
    // Only the first three parts are read and anything after them is ignored. Each part is trimmed
    // and needs no leading zero, so "2030-5-7" is 7 May.
    if (parts.size() < 3) {
        throw Error({"scan", "malformed"}, "not a year-month-day date: " + value.asString());
    }
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) {
            throw Error({"scan", "malformed"}, "not a year-month-day date: " + value.asString());
        }
    }
    // Three numbers need not make a day: 2030-02-30 passes the loop and is caught here.
    const QDate day(numbers[0], numbers[1], numbers[2]);
    if (!day.isValid()) {
        throw Error({"scan", "malformed"}, "not a calendar day: " + value.asString());
    }
    return day;
}

// Both parameters are taken by value because the coroutine suspends: its frame then owns them,
// where references could dangle after the first co_await.
QCoro::Task<ValidityOutcome> applyValidityRules(ValidityInput in, ValidityQueries queries)
{
    RuleState state;
    // Both pointers lead into in.pass and are used after co_await, so in.pass must be neither
    // moved nor changed in this function.
    const Map* custom = mapField(in.pass, "customFields");
    const Map* templateFields = mapField(in.pass, "templateFields");

    // 1. Start.
    if (const Value* isValid = present(&in.pass, "isValid")) {
        if (!isValid->isBoolean()) {
            throw Error({"scan", "malformed"}, "isValid is not a bool");
        }
        state.valid = isValid->asBool();
    }
    // Set before the other steps run, so an invalidated pass keeps this reason whatever they find.
    if (!state.valid) {
        state.reason = PassRejectionReason::passInvalidated;
    }
    const Value* templateIdValue = present(&in.pass, "templateId");
    const std::optional<QString> templateId =
        templateIdValue ? std::optional<QString>(passFieldText(templateIdValue)) : std::nullopt;

    // 2. Template scope.
    if (in.scope != TemplateScope::all && !templateAccepted(templateId, in.scope, in.readerOrder, in.templates)) {
        state.refuse(PassRejectionReason::otherTemplate);
    }

    // 3. Template match, template row, active-set flag.
    std::optional<ScanTemplateMatch> match;
    // The single candidate is given the pass's own template id, so it matches whenever that id is
    // not empty. What stays open is whether the match is active: by being the selected template or
    // by standing in readerOrder.
    if (!in.templateRecord.empty()) {
        match = matchScanTemplate(in.readerOrder, templateId, in.selectedTemplate, in.passDesign,
                                  {TemplateItem{templateId.value_or(QString()), in.templateRecord, in.passDesign}});
    }
    // With no reader order or no match there is nothing to hold against the pass, so it counts as
    // inside the set.
    const bool inActiveSet = in.readerOrder.isEmpty() || !match || match->active;
    std::optional<DetailRow> templateRow;
    // Works on a copy because "active" means something narrower for the row: being the selected
    // template, not just one of the set. With order a, b and a selected, a pass of b is in the
    // active set, yet its row names b.
    if (match && in.templates.size() >= 2) {
        ScanTemplateMatch shown = *match;
        shown.active = templateId.has_value() && templateId == in.selectedTemplateId;
        templateRow = scanTemplateDetailRow(shown, label(in.l10n, &AppLocalizations::template_, "Template"));
    }
    // Read before any query is awaited, so a malformed design throws before history or plans are
    // asked for.
    const firestore::Array designRows = scanTemplateRows(in.passDesign);

    // 4. Dates.
    applyDates(in, custom, templateFields, state);

    // 5. Arrivals.
    bool arrivalBased = false;
    bool shouldIncrement = false;
    // Both counts come from customFields alone; without either of them the pass is not arrival
    // based and the daily limit may apply.
    const Value* maxValue = present(custom, "membershipMaxArrivals");
    const Value* usedValue = present(custom, "membershipArrivals");
    if (maxValue && usedValue) {
        const QString maxText = passFieldText(maxValue).trimmed();
        const QString usedText = passFieldText(usedValue).trimmed();
        if (!maxText.isEmpty() && !usedText.isEmpty() && maxText != QLatin1String("-") &&
            usedText != QLatin1String("-")) {
            // Set before the numbers are read. A maximum of "0" or "abc" becomes 0 and gives no
            // arrivals row, yet the daily limit is still skipped.
            arrivalBased = true;
            const qint64 maximum = wholeNumber(maxText);
            const qint64 used = wholeNumber(usedText);
            if (maximum >= 1) {
                // used does not include this visit: 9 of 10 goes through, 10 of 10 is refused.
                if (used >= maximum) {
                    state.refuse(PassRejectionReason::arrivalLimitReached);
                    qCDebug(lcScan).noquote()
                        << QStringLiteral("PassValidator: Pass invalid - arrival limit reached (%1/%2)")
                               .arg(used)
                               .arg(maximum);
                } else if (state.valid) {
                    // Reached only while the pass is still valid, so a pass refused earlier costs
                    // no history query and is not counted. If the query fails, recent stays false
                    // and the arrival is counted.
                    bool recent = false;
                    try {
                        recent = co_await queries.wasScannedRecently(in.accountId, in.passId);
                    } catch (...) {
                        if (isCancellation(std::current_exception())) {
                            throw;
                        }
                        qCDebug(lcScan).noquote()
                            << "PassValidator: Error checking recent scan: " + exceptionText(std::current_exception());
                    }
                    shouldIncrement = !recent;
                    qCDebug(lcScan).noquote()
                        << (recent ? "PassValidator: Skipping arrival increment - pass scanned within 5 min window"
                                   : "PassValidator: Pass valid - will increment arrival count after showing result");
                }
                // Nothing is incremented here. The row shows the stored count, such as "9 / 10",
                // and the flag tells the caller whether to add one.
                state.rows.push_back(
                    Map{{"label", utf8(label(in.l10n, &AppLocalizations::arrivalsUsed, "Arrivals Used"))},
                        {"value", utf8(QStringLiteral("%1 / %2").arg(used).arg(maximum))},
                        {"fieldKey", "membershipArrivals"},
                        {"isStatusField", true},
                        {"shouldIncrementArrivals", shouldIncrement}});
            }
        }
    }

    // 6. Daily entrance limit.
    const Value* memberId = present(&in.pass, "memberId");
    const bool hasMember = memberId && memberId->isString() && !textOf(memberId).trimmed().isEmpty();
    if (hasMember && !arrivalBased) {
        // A failure in this block is logged and leaves the verdict as it was, with three
        // exceptions: cancellation, unreadable history and unreadable plans. Their handlers must
        // stand before the general one, or it would take them first.
        try {
            const Value* planValue = present(&in.pass, "membershipPlanId");
            if (planValue && !planValue->isString()) {
                throw Error({"scan", "malformed"}, "membershipPlanId is not a text");
            }
            const QString planId = textOf(planValue);
            if (!planId.isEmpty()) {
                qCDebug(lcScan).noquote() << "PassValidator: Checking daily entrance limit for plan " + planId;
                const std::optional<qint64> limit = co_await queries.dailyEntranceLimit(planId);
                if (limit && *limit >= 1) {
                    std::vector<DeskScan> times;
                    // An unset query is an empty function, and calling that would throw. The plain
                    // times get an empty desk, which stands for "not known".
                    if (queries.todayValidDeskScans) {
                        times = co_await queries.todayValidDeskScans(in.accountId, in.passId);
                    } else {
                        const std::vector<qint64> plain = co_await queries.todayValidScanTimes(in.accountId, in.passId);
                        for (qint64 time : plain) {
                            times.push_back({time, QString()});
                        }
                    }
                    const DailyEntranceVerdict verdict = dailyEntranceCheck(*limit, in.nowMs, times, in.desk);
                    qCDebug(lcScan).noquote()
                        << QStringLiteral("PassValidator: Daily entrance limit check for pass %1 - "
                                          "%2/%3 (this scan included, %4 valid scans today)")
                               .arg(in.passId)
                               .arg(verdict.visitNumber)
                               .arg(*limit)
                               .arg(times.size());
                    // The row below is added whether or not the limit is exceeded, so an accepted
                    // visit shows its number too.
                    if (verdict.exceeded) {
                        state.refuse(PassRejectionReason::dailyLimitExceeded);
                    }
                    state.rows.push_back(Map{
                        {"label", utf8(label(in.l10n, &AppLocalizations::dailyEntranceLimit, "Daily Entrance Limit"))},
                        {"value", utf8(QStringLiteral("%1 / %2").arg(verdict.visitNumber).arg(*limit))},
                        {"fieldKey", "dailyEntranceLimit"},
                        {"isStatusField", true}});
                }
            }
        } catch (const ScanHistoryUnavailable&) {
            throw;
        } catch (const MembershipPlansUnavailable&) {
            throw;
        } catch (...) {
            if (isCancellation(std::current_exception())) {
                throw;
            }
            qCDebug(lcScan).noquote() << "PassValidator: Error checking daily entrance limit: " +
                                             exceptionText(std::current_exception());
        }
    }

    // 7. Pass field rows; the template row goes first.
    const LocalZone zone = in.zone;
    // These rows follow the status rows. The merged map is passed so that a custom value is shown
    // in place of the template's, and the lambda holds its own copy of the zone.
    std::vector<DetailRow> fieldRows = scanPassFieldDetails(
        mergedPassFields(in.pass), [zone](const Value& value) { return isoDateOnly(value, zone); }, designRows);
    state.rows.insert(state.rows.end(), fieldRows.begin(), fieldRows.end());
    if (templateRow) {
        // Inserted last, at the front, so it stands above the date and arrival rows added earlier.
        state.rows.insert(state.rows.begin(), *templateRow);
    }

    ValidityOutcome outcome;
    outcome.valid = state.valid;
    // An invalid state has a reason by now, from the start step or from refuse(); a valid outcome
    // carries none.
    outcome.reason = state.valid ? std::nullopt : state.reason;
    outcome.rows = std::move(state.rows);
    outcome.shouldIncrementArrivals = shouldIncrement;
    outcome.inActiveTemplateSet = inActiveSet;
    co_return outcome;
}

} // namespace merovin
