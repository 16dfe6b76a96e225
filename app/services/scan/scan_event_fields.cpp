/*
 * Turns a reader scan into the document stored for it and works out the values around it: the
 * holder's name and e-mail, the loyalty flag, the log wording, the daily entrance count and the
 * choice among candidate passes. The functions work from their arguments alone, share no state and
 * need no order of calls. Name and e-mail searches walk from one place to the next, and a value
 * that is missing, blank or not a string sends them on. The entrance check groups scans into
 * visits first and then decides whether the current scan joins one or starts another.
 */
#include "app/services/scan/scan_event_fields.h"

#include "app/models/template_serialization.h"
#include "platform/json/json.h"

#include <algorithm>

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

Value textOrNull(const std::optional<QString>& text)
{
    return text ? Value(utf8(*text)) : Value();
}

bool hasText(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// A text that is not blank, trimmed; none otherwise.
std::optional<QString> usable(const Value* value)
{
    if (!value || !value->isString()) {
        return std::nullopt;
    }
    QString text = QString::fromStdString(value->asString()).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

// Returns a reference into `pass` or to `empty`, so both must outlive its use. Callers therefore
// pass a named local as `empty`, since a temporary would leave the reference dangling.
const Map& mapOr(const Map& pass, const char* key, const Map& empty)
{
    const Value* value = pass.find(key);
    return value && value->isMap() ? value->asMap() : empty;
}

struct EnrollField {
    QString id;
    QString type;
};

// A missing or non-string value gives "", so a form field without a usable id or type still keeps
// its place in the list.
QString plainText(const Value* value)
{
    return value && value->isString() ? QString::fromStdString(value->asString()) : QString();
}

// The template's enrolment form fields (map elements only), from a JSON text, a map or a list.
std::vector<EnrollField> enrollFields(const TemplateRecord* templateRecord)
{
    std::vector<EnrollField> fields;
    if (!templateRecord) {
        return fields;
    }
    const Value* form = templateRecord->find("enrollForm");
    // Declared outside the block because `form` points at it until the function returns.
    Value decoded;
    if (form && form->isString()) {
        const auto json = parseJson(std::string_view(form->asString()));
        // Unreadable JSON counts as a form without fields, so the name search goes on with its
        // other sources.
        if (!json) {
            return fields;
        }
        decoded = documentValueFromJson(*json);
        form = &decoded;
    }
    if (!form) {
        return fields;
    }
    const Value* list = form;
    if (form->isMap()) {
        list = form->asMap().find("fields");
    }
    if (!list || !list->isArray()) {
        return fields;
    }
    for (const Value& element : list->asArray()) {
        if (element.isMap()) {
            fields.push_back({plainText(element.asMap().find("id")), plainText(element.asMap().find("type"))});
        }
    }
    return fields;
}

} // namespace

Map buildReaderScanEvent(const ReaderScanEventValues& v)
{
    Map event;
    event.set("eventType", "scan");
    event.set("userId", utf8(v.userId));
    event.set("passId", utf8(v.passId));
    event.set("templateId", textOrNull(v.templateId));
    // Only the test trims: an id of spaces is stored as null, but " 42 " is stored with its
    // spaces.
    const bool blankMember = !v.memberId || v.memberId->trimmed().isEmpty();
    event.set("memberId", blankMember ? Value() : Value(utf8(*v.memberId)));
    event.set("memberName", textOrNull(v.memberName));
    if (hasText(v.memberEmail)) {
        event.set("memberEmail", utf8(*v.memberEmail));
    }
    event.set("isValid", v.isValid);
    // A reason handed over with a valid scan is dropped.
    if (!v.isValid && hasText(v.rejectionReason)) {
        event.set("rejectionReason", utf8(*v.rejectionReason));
    }
    event.set("redemptionValue", utf8(v.redemptionValue));
    event.set("scanTime", static_cast<int64_t>(v.scanTime));
    event.set("scanMode", "desktop");
    event.set("validationDetails", Map());
    event.set("walletType", textOrNull(v.walletType));
    // The name depends on the id: a location name without a location id is not written.
    if (hasText(v.locationId)) {
        event.set("locationId", utf8(*v.locationId));
        if (hasText(v.locationName)) {
            event.set("locationName", utf8(*v.locationName));
        }
    }
    if (hasText(v.deviceId)) {
        event.set("deviceId", utf8(*v.deviceId));
    }
    // Tests whether the flag is set, not its value: false is written as false, and only an unset
    // flag leaves the key out.
    if (v.isLoyalty) {
        event.set("isLoyalty", *v.isLoyalty);
    }
    event.set("lookupVersion", 2);
    if (hasText(v.appVersion)) {
        event.set("appVersion", utf8(*v.appVersion));
    }
    return event;
}

// Goes from the most specific source to the loosest: the form field typed exactly "name", the key
// belonging to the template's type, a loosely matched form field, then fixed keys. The first
// usable text wins, so reordering the steps changes which name is recorded.
std::optional<QString> memberNameForPass(const Map& pass, const TemplateRecord* templateRecord)
{
    const Map empty;
    const Map& custom = mapOr(pass, "customFields", empty);
    const Map& templateFields = mapOr(pass, "templateFields", empty);
    const std::vector<EnrollField> fields = enrollFields(templateRecord);

    for (const EnrollField& field : fields) {
        if (field.type == QLatin1String("name")) {
            if (auto name = usable(custom.find(utf8(field.id)))) {
                return name;
            }
            // Only the first field of this type is tried; when its value is blank, the search
            // moves to the next step, not to a second such field.
            break;
        }
    }
    const std::optional<QString> type = templateRecord ? templateText(*templateRecord, "type") : std::nullopt;
    const char* typeKey = nullptr;
    if (type == QLatin1String("generic")) {
        typeKey = "memberName";
    } else if (type == QLatin1String("loyalty")) {
        typeKey = "accountName";
    } else if (type == QLatin1String("eventTicket")) {
        typeKey = "ticketHolderName";
    }
    if (typeKey) {
        const Value* inTemplate = templateFields.find(typeKey);
        // customFields steps in only for a missing or null template value. A blank string in
        // templateFields still hides the custom one in this step.
        const Value* value = inTemplate && !inTemplate->isNull() ? inTemplate : custom.find(typeKey);
        if (auto name = usable(value)) {
            return name;
        }
    }
    for (const EnrollField& field : fields) {
        // Lower case serves the match only; the lookup below needs the id as written. An id such
        // as "fullName" matches whatever its type.
        const QString id = field.id.toLower();
        if (field.type.toLower() == QLatin1String("name") || id.contains(QLatin1String("name"))) {
            if (auto name = usable(custom.find(utf8(field.id)))) {
                return name;
            }
            break;
        }
    }
    for (const char* key : {"name", "fullName", "full_name", "memberName"}) {
        if (auto name = usable(custom.find(key))) {
            return name;
        }
    }
    for (const char* key : {"memberName", "name"}) {
        if (auto name = usable(pass.find(key))) {
            return name;
        }
    }
    return usable(templateFields.find("holderName"));
}

std::optional<QString> memberRecordName(const Map& member)
{
    if (auto name = usable(member.find("name"))) {
        return name;
    }
    // The outer trim removes the joining space when one part is missing, and leaves "" when both
    // are.
    const QString joined = (plainText(member.find("firstName")).trimmed() + QLatin1Char(' ') +
                            plainText(member.find("lastName")).trimmed())
                               .trimmed();
    if (joined.isEmpty()) {
        return std::nullopt;
    }
    return joined;
}

std::optional<QString> memberEmailForPass(const Map& pass)
{
    const Map empty;
    if (auto email = usable(pass.find("email"))) {
        return email;
    }
    if (auto email = usable(mapOr(pass, "customFields", empty).find("email"))) {
        return email;
    }
    return usable(mapOr(pass, "templateFields", empty).find("email"));
}

// Either source is enough, and both may be null. The design flag must be a real boolean; the text
// "true" does not count.
bool isLoyaltyScan(const TemplateRecord* templateRecord, const Map* passDesign)
{
    if (templateRecord && templateText(*templateRecord, "type") == QLatin1String("loyalty")) {
        return true;
    }
    const Value* stamps = passDesign ? passDesign->find("useStampCollection") : nullptr;
    return stamps && stamps->isBoolean() && stamps->asBool();
}

QString scanOutcomeLogLine(qint64 elapsedMs, const QString& outcome, const QString& payload,
                           const std::optional<QString>& walletType)
{
    return walletType.value_or(QStringLiteral("physical")) + QStringLiteral(" tail=") + payload.right(8) +
           QStringLiteral(" outcome=") + outcome + QStringLiteral(" ms=") + QString::number(elapsedMs);
}

QString scanOutcomeOf(bool isValid, const std::optional<QString>& reasonName)
{
    if (isValid) {
        return QStringLiteral("valid");
    }
    if (reasonName == QLatin1String("passNotFound")) {
        return QStringLiteral("not_found");
    }
    return QStringLiteral("invalid(") + reasonName.value_or(QStringLiteral("unknown")) + QLatin1Char(')');
}

DailyEntranceVerdict dailyEntranceCheck(qint64 limit, qint64 nowMs, std::vector<qint64> scanTimes)
{
    std::vector<DeskScan> scans;
    scans.reserve(scanTimes.size());
    for (qint64 time : scanTimes) {
        scans.push_back({time, QString()});
    }
    return dailyEntranceCheck(limit, nowMs, std::move(scans), QString());
}

namespace {

// An empty desk never differs from another, so unknown desks do not split a visit.
bool otherDesk(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && a != b;
}

} // namespace

// Example with limit 2, no desks known and scans at 0, 100000 and 400000: visits start at 0 and
// 400000. At 450000 the scan joins the second, giving visit 2, not exceeded. At 700000 that visit
// has just closed, giving visit 3, exceeded.
DailyEntranceVerdict dailyEntranceCheck(qint64 limit, qint64 nowMs, std::vector<DeskScan> scans, const QString& desk)
{
    // Grouping compares each scan with the latest start, so it needs ascending times.
    std::stable_sort(scans.begin(), scans.end(), [](const DeskScan& a, const DeskScan& b) { return a.time < b.time; });
    std::vector<DeskScan> starts;
    for (const DeskScan& scan : scans) {
        // Measured from the visit's start, not from the previous scan, so repeated scans cannot
        // stretch a visit.
        if (starts.empty() || scan.time - starts.back().time >= kVisitWindowMs ||
            otherDesk(scan.desk, starts.back().desk)) {
            starts.push_back(scan);
        }
    }
    const auto open = [nowMs](const DeskScan& start) {
        return nowMs >= start.time && nowMs - start.time < kVisitWindowMs;
    };
    // The open visit is the last one, or an open one this desk began (another desk's may have come since).
    bool joins = !starts.empty() && open(starts.back()) && !otherDesk(desk, starts.back().desk);
    // Example: desk A starts at 0, desk B at 60000, and A scans again at 120000. The last start is
    // B's, but A's is still open, so the scan joins it.
    for (const DeskScan& start : starts) {
        joins = joins || (open(start) && !desk.isEmpty() && start.desk == desk);
    }
    auto previous = static_cast<qint64>(starts.size());
    if (joins) {
        --previous;
    }
    // A joined visit was taken out of `previous`, so rescanning within it does not use up another
    // entrance.
    return {previous >= limit, previous + 1};
}

// An empty candidate list also gives 0, so the caller must make sure there is a candidate before
// using the index.
int pickScanCandidateIndex(const std::vector<std::optional<QString>>& candidateTemplateIds,
                           const QStringList& preferred)
{
    // Starts one past the last position, so any listed id beats it. With preferred B, A and
    // candidates A, B, `best` goes 2, 1, 0 and index 1 is chosen.
    auto best = static_cast<qsizetype>(preferred.size());
    int chosen = 0;
    for (std::size_t i = 0; i < candidateTemplateIds.size(); ++i) {
        const qsizetype position = preferred.indexOf(candidateTemplateIds[i].value_or(QString()));
        if (position >= 0 && position < best) {
            best = position;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

} // namespace merovin
