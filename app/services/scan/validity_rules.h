#pragma once

#include "app/models/pass_validation_result.h"
#include "app/models/template_record.h"
#include "app/models/template_scope.h"
#include "app/services/scan/scan_event_fields.h"
#include "platform/async/local_zone.h"
#include "platform/errors/error.h"

#include <QCoroTask>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace merovin {

class AppLocalizations;

// Today's scan history of a pass could not be read: the daily limit cannot be judged.
class ScanHistoryUnavailable : public Error {
public:
    explicit ScanHistoryUnavailable(const std::string& message) : Error({"scan", "history-unavailable"}, message) {}
};

// The account's membership plans could not be read: the daily limit cannot be judged.
class MembershipPlansUnavailable : public Error {
public:
    explicit MembershipPlansUnavailable(const std::string& message) : Error({"scan", "plans-unavailable"}, message) {}
};

// What the rules judge: the found pass, its template as the validator found it (empty when not found),
// the desk's selection and scope, and the clock and zone of "today".
struct ValidityInput {
    QString accountId;
    QString passId;
    firestore::Map pass;
    TemplateRecord templateRecord;
    firestore::Map passDesign;
    QStringList readerOrder;
    TemplateRecord selectedTemplate;
    std::optional<QString> selectedTemplateId;
    TemplateScope scope = TemplateScope::all;
    TemplateList templates;
    qint64 nowMs = 0;
    // This desk's install id (empty: not known); the daily limit tells its visits from other desks'.
    QString desk;
    LocalZone zone;
    const AppLocalizations* l10n = nullptr;
};

// The scan history and the plans the rules ask for.
struct ValidityQueries {
    // A valid scan of the pass less than five minutes old; a failure counts as not recent.
    std::function<QCoro::Task<bool>(QString accountId, QString passId)> wasScannedRecently;
    // Today's valid scan times; throws ScanHistoryUnavailable when they cannot be read.
    std::function<QCoro::Task<std::vector<qint64>>(QString accountId, QString passId)> todayValidScanTimes;
    // The same with the desk of each scan; used instead when set.
    std::function<QCoro::Task<std::vector<DeskScan>>(QString accountId, QString passId)> todayValidDeskScans;
    // The plan's daily entrance limit; none for no such plan or no limit. Throws MembershipPlansUnavailable
    // when the plans cannot be read.
    std::function<QCoro::Task<std::optional<qint64>>(QString planId)> dailyEntranceLimit;
};

struct ValidityOutcome {
    bool valid = true;
    std::optional<PassRejectionReason> reason;
    std::vector<DetailRow> rows;
    bool shouldIncrementArrivals = false;
    bool inActiveTemplateSet = true;
};

// A staff pass: customFields.isEmployeePass "true", customFields.validUntil "-", or a membershipType that
// names "employee". Throws Error ("scan", "malformed") when customFields is not a map.
bool isScanStaffPass(const firestore::Map& pass);
// templateFields with customFields laid over them; throws Error ("scan", "malformed") when either is not a map.
firestore::Map mergedPassFields(const firestore::Map& pass);
// The rows of a staff pass: every shown field with a text other than "" and "-".
std::vector<DetailRow> staffPassRows(const firestore::Map& pass);

// The local day of a pass date text: a date-time (with "T") cut to its local day, else year-month-day;
// an integer of epoch milliseconds cut to its local day. Throws Error ("scan", "malformed") when unreadable.
QDate passRuleDay(const firestore::Value& value, const LocalZone& zone);

// The rules in order (start, scope, template row, dates, arrivals, daily limit, field rows); the first
// reason wins. Throws for a pass the general failure covers, for ScanHistoryUnavailable and
// for MembershipPlansUnavailable.
QCoro::Task<ValidityOutcome> applyValidityRules(ValidityInput input, ValidityQueries queries);

} // namespace merovin
