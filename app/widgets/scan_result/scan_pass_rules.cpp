/*
 * Answers questions about a scanned pass from its stored maps and detail rows: whether it is still
 * frozen, whether it belongs to staff, what the renew dialog starts from, and which field rows to
 * show now. Values under customFields come first, with templateFields or the detail rows as the
 * fallback. The functions hold no state and touch no widget; the current day is passed in or taken
 * from the row's own timestamp, so the same input gives the same answer within one time zone.
 */
#include "app/widgets/scan_result/scan_pass_rules.h"

#include "app/models/pass_display_fields.h"
#include "app/widgets/scan_result/scan_detail_lines.h"
#include "platform/async/local_zone.h"

namespace merovin {

namespace {

// The pointer leads into the given map, so it is good for as long as that map lives unchanged. A
// missing key and a value of another type both give null.
const firestore::Map* mapAt(const firestore::Map& map, std::string_view key)
{
    const firestore::Value* value = map.find(key);
    return value && value->isMap() ? &value->asMap() : nullptr;
}

// Reduces a start text to a calendar day. A text with a "T" is read as ISO date and time, other
// texts as year, month and day parted by dashes.
std::optional<QDate> startDateOf(const QString& start)
{
    if (start.contains(u'T')) {
        QDateTime time = QDateTime::fromString(start, Qt::ISODateWithMs);
        if (!time.isValid()) {
            time = QDateTime::fromString(start, Qt::ISODate);
        }
        if (!time.isValid()) {
            return std::nullopt;
        }
        // Without an offset the written date is the day. With one, the instant decides:
        // "2025-03-01T02:00:00Z" falls on 28 February in a zone five hours behind UTC.
        if (time.timeSpec() == Qt::LocalTime) {
            return time.date();
        }
        return LocalZone::current().calendarDay(time.toMSecsSinceEpoch());
    }
    const QStringList parts = start.split(u'-');
    if (parts.size() < 3) {
        return std::nullopt;
    }
    bool okYear = false;
    bool okMonth = false;
    bool okDay = false;
    // Two characters of the third part are enough, so "2025-03-01 10:00" still gives 1 March. The
    // ok flags are needed beside isValid() to tell a failed conversion from a number.
    const QDate date(parts[0].trimmed().toInt(&okYear), parts[1].trimmed().toInt(&okMonth),
                     parts[2].trimmed().left(2).toInt(&okDay));
    if (!okYear || !okMonth || !okDay || !date.isValid()) {
        return std::nullopt;
    }
    return date;
}

} // namespace

bool isScannedPassFrozen(const std::optional<firestore::Map>& passData, QDate today)
{
    if (!passData) {
        return false;
    }
    const firestore::Value* start = nullptr;
    // contains() is asked, not the value: an empty customFields.validFrom still hides the one in
    // templateFields, and the pass then counts as not frozen.
    if (const firestore::Map* custom = mapAt(*passData, "customFields"); custom && custom->contains("validFrom")) {
        start = custom->find("validFrom");
    } else if (const firestore::Map* fields = mapAt(*passData, "templateFields")) {
        start = fields->find("validFrom");
    }
    if (!start || !start->isString() || start->asString().empty()) {
        return false;
    }
    const auto date = startDateOf(QString::fromStdString(start->asString()));
    // The start day itself is no longer frozen. With a start on 10 May the pass is frozen on 9 May
    // and free on 10 May.
    return date && today < *date;
}

bool isStaffPassResult(const PassValidationResult& result)
{
    if (result.passData) {
        // Once customFields exists its answer is final, and the detail rows below are not asked
        // even when the three fields are absent. The flag has to be the text "true"; a boolean
        // does not count.
        if (const firestore::Map* custom = mapAt(*result.passData, "customFields")) {
            const firestore::Value* flag = custom->find("isEmployeePass");
            const firestore::Value* until = custom->find("validUntil");
            return (flag && flag->isString() && flag->asString() == "true") ||
                   (until && until->isString() && until->asString() == "-") ||
                   detailValueText(custom->find("membershipType")).toLower().contains(QStringLiteral("employee"));
        }
    }
    for (const DetailRow& row : result.details) {
        if (detailFieldKey(row) == QStringLiteral("membershipType") &&
            detailValueText(row.find("value")).toLower().contains(QStringLiteral("employee"))) {
            return true;
        }
    }
    return false;
}

firestore::Map renewalInputOf(const PassValidationResult& result, const std::vector<DetailRow>& shownRows,
                              const std::optional<QString>& knownMemberId)
{
    firestore::Map input;
    input.set("id", result.passId ? firestore::Value(result.passId->toStdString()) : firestore::Value());
    // An id known to the caller wins over the one in the result. Without either, the key is still
    // set, with a null value.
    const std::optional<QString> memberId = knownMemberId ? knownMemberId : result.memberId;
    input.set("memberId", memberId ? firestore::Value(memberId->toStdString()) : firestore::Value());
    input.set("isValid", result.isValid);
    if (result.templateRecord) {
        if (const firestore::Value* id = result.templateRecord->find("id")) {
            input.set("templateId", *id);
        }
    }
    // Created on first use, so the input has no customFields or templateFields key when the rows
    // offered nothing to put there.
    std::optional<firestore::Map> custom;
    std::optional<firestore::Map> fields;
    for (const DetailRow& row : shownRows) {
        const QString key = detailFieldKey(row);
        if (key == QStringLiteral("validUntil")) {
            const firestore::Value* ts = row.find("timestamp");
            if (!ts || !ts->isNumber()) {
                continue;
            }
            // The timestamp is first turned into its local day and that day is written as midnight
            // UTC. An expiry late on 31 May local time gives "2025-05-31T00:00:00.000Z", even
            // where UTC has already reached 1 June.
            const QDate day = LocalZone::current().calendarDay(static_cast<qint64>(ts->numberOr(0)));
            const std::string text = day.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + "T00:00:00.000Z";
            (custom ? *custom : custom.emplace()).set("validUntil", text);
            (fields ? *fields : fields.emplace()).set("validUntil", text);
        } else if (key == QStringLiteral("membershipArrivals")) {
            // The counters travel as texts: "4 / 10" becomes "4" and "10". A value of another form
            // leaves both out.
            const QStringList parts = detailValueText(row.find("value")).split(QStringLiteral(" / "));
            if (parts.size() == 2) {
                (custom ? *custom : custom.emplace()).set("membershipArrivals", parts[0].toStdString());
                custom->set("membershipMaxArrivals", parts[1].toStdString());
            }
        }
    }
    if (custom) {
        input.set("customFields", std::move(*custom));
    }
    if (fields) {
        input.set("templateFields", std::move(*fields));
    }
    return input;
}

std::optional<QString> knownMemberIdOf(const PassValidationResult& result)
{
    if (result.memberId && !result.memberId->isEmpty()) {
        return result.memberId;
    }
    return std::nullopt;
}

std::vector<DetailRow> fieldRowsOfCurrentPass(std::vector<DetailRow> rows, const std::optional<firestore::Map>& pass,
                                              bool pointsRowShown)
{
    // Null when there is no pass or it has no templateFields map; the balance row then keeps the
    // value it came with. The rows are taken by value because they are changed and moved into the
    // result.
    const firestore::Map* fields = pass ? mapAt(*pass, "templateFields") : nullptr;
    const firestore::Value* balance = fields ? fields->find("balance") : nullptr;
    std::vector<DetailRow> shown;
    shown.reserve(rows.size());
    for (DetailRow& row : rows) {
        if (detailFieldKey(row) == QLatin1String("balance")) {
            if (pointsRowShown) {
                continue;
            }
            if (balance && !balance->isNull()) {
                row.set("value", passFieldText(balance).toStdString());
            }
        }
        shown.push_back(std::move(row));
    }
    return shown;
}

} // namespace merovin
