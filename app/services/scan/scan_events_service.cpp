/*
 * Reads scan_events, passes and templates from Firestore and turns the documents into scan times,
 * pass holders, activity pages and wallet events. Query builders and snapshot readers are kept
 * apart, so a caller can run a query elsewhere and still read its answer by the same rules. The
 * coroutines that catch failures log them and give an empty answer, but let a cancellation
 * through. The only state is the client pointer, reached through db(), which throws when it is
 * null. For an activity list, a page is fetched first and then merged with the wallet events
 * through a set of seen ids that the caller keeps.
 */
#include "app/services/scan/scan_events_service.h"

#include "app/log/log_categories.h"
#include "app/models/template_serialization.h"
#include "app/services/scan/scan_logging.h"
#include "app/utils/exception_text.h"
#include "platform/async/clock.h"
#include "platform/async/local_zone.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

// Brings both stored forms of a scan time to epoch milliseconds: an integer is taken as
// milliseconds already, a timestamp is converted. A missing field or another type gives none, so
// one odd document does not fail the whole answer.
std::optional<qint64> scanTimeOf(const Value* value)
{
    if (!value) {
        return std::nullopt;
    }
    if (value->isInteger()) {
        return value->asInteger();
    }
    if (value->isTimestamp()) {
        // Integer division drops what is below a millisecond: 1'700'000'000 s and 250'999'999 ns
        // give 1'700'000'000'250.
        return value->asTimestamp().seconds * 1000 + value->asTimestamp().nanos / 1'000'000;
    }
    return std::nullopt;
}

// Call it only inside a catch block: the text comes from std::current_exception(), which is null
// outside one.
void debugError(const QString& prefix)
{
    qCDebug(lcScan).noquote() << prefix + exceptionText(std::current_exception());
}

// Missing and null both give none, while a list, map or timestamp throws. Callers run it inside
// their try, so a malformed document ends as their empty answer with a debug line.
std::optional<QString> valueText(const Value* value)
{
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    if (value->isString()) {
        return QString::fromStdString(value->asString());
    }
    if (value->isInteger()) {
        return QString::number(value->asInteger());
    }
    if (value->isDouble()) {
        return QString::number(value->asDouble());
    }
    if (value->isBoolean()) {
        return value->asBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    throw Error({"scan", "malformed"}, "value cannot be read as text");
}

// The order is the lookup order: the first key present in customFields decides the name, even when
// others are there too.
const std::vector<std::string>& nameKeys()
{
    static const std::vector<std::string> keys = {"name", "fullName", "full_name", "memberName"};
    return keys;
}

Value walletEventTypes()
{
    return Value(firestore::Array{Value(std::string("wallet_registered")), Value(std::string("wallet_unregistered"))});
}

} // namespace

// The throw happens where the query is built, so inside a catching coroutine a null client ends as
// an empty answer, and in the ...OrThrow ones it reaches the caller.
firestore::Firestore& ScanEventsService::db() const
{
    if (db_ == nullptr) {
        throw Error({"scan", "no-client"}, "no document store client");
    }
    return *db_;
}

// Both time bounds are inclusive, which is why the end is one millisecond before the next
// midnight: a scan at exactly 00:00:00.000 tomorrow stays out.
firestore::Query ScanEventsService::todayValidScansQuery(QString accountId, QString passId) const
{
    const LocalZone& zone = LocalZone::current();
    // The clock is read once for both bounds. Two readings around midnight could give a start and
    // an end from different days.
    const qint64 now = Clock::instance().nowMs();
    const qint64 start = zone.localMidnightMs(now);
    // Up to the last millisecond of the day: a scan in the day's last second is today's too.
    const qint64 end = zone.nextLocalMidnightMs(now) - 1;
    return db()
        .collection("scan_events")
        .where("userId", "==", accountId.toStdString())
        .where("passId", "==", passId.toStdString())
        .where("scanTime", ">=", static_cast<int64_t>(start))
        .where("scanTime", "<=", static_cast<int64_t>(end))
        .where("isValid", "==", true);
}

// The descending order has to go with the limit of 1: without it the single document returned
// would not be the newest, and firstScanTimeOf would report the wrong scan.
firestore::Query ScanEventsService::lastValidScanQuery(QString accountId, QString passId) const
{
    return db()
        .collection("scan_events")
        .where("userId", "==", accountId.toStdString())
        .where("passId", "==", passId.toStdString())
        .where("isValid", "==", true)
        .orderBy("scanTime", true)
        .limit(1);
}

// Documents without a readable scanTime are left out, so the list can be shorter than the snapshot
// and its indexes need not match snapshot.docs.
std::vector<qint64> ScanEventsService::scanTimesOf(const firestore::QuerySnapshot& snapshot)
{
    std::vector<qint64> times;
    for (const auto& document : snapshot.docs) {
        if (auto time = scanTimeOf(document.data().find("scanTime"))) {
            times.push_back(*time);
        }
    }
    return times;
}

// A missing or non-string deviceId keeps the scan and gives an empty desk. Only an unreadable
// scanTime drops it.
std::vector<DeskScan> ScanEventsService::deskScansOf(const firestore::QuerySnapshot& snapshot)
{
    std::vector<DeskScan> scans;
    for (const auto& document : snapshot.docs) {
        if (auto time = scanTimeOf(document.data().find("scanTime"))) {
            const firestore::Value* device = document.data().find("deviceId");
            scans.push_back(
                {*time, device && device->isString() ? QString::fromStdString(device->asString()) : QString()});
        }
    }
    return scans;
}

// Looks at the first document alone, so the snapshot must be sorted newest first, as
// lastValidScanQuery does. If that document has no readable time the answer is none, whatever
// follows it.
std::optional<qint64> ScanEventsService::firstScanTimeOf(const firestore::QuerySnapshot& snapshot)
{
    if (snapshot.empty()) {
        return std::nullopt;
    }
    return scanTimeOf(snapshot.docs.front().data().find("scanTime"));
}

// The window is open at its far end: with 300'000 ms, a scan 299'999 ms back is recent and one
// 300'000 ms back is not. A time ahead of this clock gives a negative difference and counts as
// recent.
bool ScanEventsService::isRecentScan(const QString& passId, std::optional<qint64> last)
{
    if (!last) {
        return false;
    }
    const qint64 difference = Clock::instance().nowMs() - *last;
    if (difference >= kRecentScanWindowMs) {
        return false;
    }
    qCDebug(lcScan).noquote() << QStringLiteral("Pass %1 was scanned %2s ago "
                                                "(within %3min window) — skipping arrival increment")
                                     .arg(passId)
                                     .arg(std::llround(static_cast<double>(difference) / 1000.0))
                                     .arg(5);
    return true;
}

QCoro::Task<std::vector<qint64>> ScanEventsService::todayValidScanTimesOrThrow(QString accountId, QString passId) const
{
    const firestore::QuerySnapshot snapshot = co_await todayValidScansQuery(accountId, passId).get();
    co_return scanTimesOf(snapshot);
}

QCoro::Task<std::vector<DeskScan>> ScanEventsService::todayValidDeskScansOrThrow(QString accountId,
                                                                                 QString passId) const
{
    const firestore::QuerySnapshot snapshot = co_await todayValidScansQuery(accountId, passId).get();
    co_return deskScansOf(snapshot);
}

QCoro::Task<std::vector<qint64>> ScanEventsService::getTodayValidScanTimesForPass(QString accountId,
                                                                                  QString passId) const
{
    try {
        co_return co_await todayValidScanTimesOrThrow(accountId, passId);
    } catch (...) {
        // A cancellation must go on to the awaiting code. Swallowed here, a cancelled read would
        // look like a pass with no scans today.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        debugError(QStringLiteral("Today's valid scans could not be read: "));
    }
    co_return std::vector<qint64>{};
}

QCoro::Task<std::optional<qint64>> ScanEventsService::getLastValidScanTime(QString accountId, QString passId) const
{
    try {
        const firestore::QuerySnapshot snapshot = co_await lastValidScanQuery(accountId, passId).get();
        co_return firstScanTimeOf(snapshot);
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        debugError(QStringLiteral("The last valid scan could not be read: "));
    }
    co_return std::nullopt;
}

// getLastValidScanTime already turns a failed read into none, which isRecentScan answers with
// false. A failed read therefore lets the scan count as a new arrival.
QCoro::Task<bool> ScanEventsService::wasScannedRecently(QString accountId, QString passId) const
{
    try {
        const std::optional<qint64> last = co_await getLastValidScanTime(accountId, passId);
        co_return isRecentScan(passId, last);
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        debugError(QStringLiteral("Whether the pass was scanned recently could not be read: "));
    }
    co_return false;
}

// Tries the name sources from most specific to most general and stops at the first that gives one.
// A failure that reaches the catch discards the whole holder, including a member id already found,
// so callers don't get a half-filled answer from an error.
QCoro::Task<PassHolder> ScanEventsService::memberForPass(QString passId, QString templateId) const
{
    if (passId.isEmpty()) {
        co_return PassHolder{};
    }
    try {
        const auto pass = co_await db().collection("passes").doc(passId.toStdString()).get();
        if (!pass.exists()) {
            co_return PassHolder{};
        }
        PassHolder holder;
        const auto memberId = valueText(pass.data().find("memberId"));
        if (memberId && !memberId->isEmpty()) {
            holder.memberId = memberId;
        }
        // This reads the pass document a second time. Its failures come back as none, so the
        // fallbacks below still run.
        if (!templateId.isEmpty()) {
            holder.name = co_await getMemberNameFromPass(passId, templateId);
        }
        // A name of spaces only counts as missing here, so it is replaced by the fallback's
        // answer, even if that is none.
        if (!holder.name || holder.name->trimmed().isEmpty()) {
            // Older events of passes that name no holder in customFields: the pass's other fields, then its member.
            holder.name = memberNameForPass(pass.data(), nullptr);
        }
        // The member's record costs one more read, so it is fetched only when the pass itself gave
        // no name and holds a member id.
        if (!holder.name && holder.memberId) {
            std::optional<QString> recorded = co_await memberRecordNameOf(db_, *holder.memberId);
            holder.name = recorded;
        }
        co_return holder;
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        debugError(QStringLiteral("The pass's holder could not be read: "));
    }
    co_return PassHolder{};
}

// Finds the holder's name in customFields, first through the template's enrolment form, which
// tells the key the name was stored under, then through the fixed keys of nameKeys(). A missing
// pass, customFields or template ends the search with none before the fixed keys are tried.
QCoro::Task<std::optional<QString>> ScanEventsService::getMemberNameFromPass(QString passId, QString templateId) const
{
    try {
        const auto pass = co_await db().collection("passes").doc(passId.toStdString()).get();
        const Value* customValue = pass.exists() ? pass.data().find("customFields") : nullptr;
        if (!customValue || customValue->isNull()) {
            co_return std::nullopt;
        }
        if (!customValue->isMap()) {
            throw Error({"scan", "malformed"}, "customFields is not a map");
        }
        const Map& custom = customValue->asMap();
        const auto templateDoc = co_await db().collection("templates").doc(templateId.toStdString()).get();
        if (!templateDoc.exists()) {
            co_return std::nullopt;
        }
        std::optional<Map> form;
        // The form is stored either as JSON text or as a map, and both end up in `form`. Text that
        // is not a JSON object only leaves it empty, and the fixed keys are still tried.
        if (const Value* stored = templateDoc.data().find("enrollForm")) {
            if (stored->isString()) {
                const auto json = parseJson(std::string_view(stored->asString()));
                if (json && json->is_object()) {
                    form = documentValueFromJson(*json).asMap();
                } else {
                    qCDebug(lcScan).noquote() << "Error parsing enrollForm JSON: not a JSON object";
                }
            } else if (stored->isMap()) {
                form = stored->asMap();
            }
        }
        const Value* fields = form ? form->find("fields") : nullptr;
        if (fields && fields->isArray()) {
            for (const Value& field : fields->asArray()) {
                if (!field.isMap()) {
                    throw Error({"scan", "malformed"}, "enrolment field is not a map");
                }
                // The type must equal "name" apart from case, while the id only has to contain it:
                // type "text" with id "lastName" matches through the id.
                const QString type = valueText(field.asMap().find("type")).value_or(QString()).toLower();
                const QString id = valueText(field.asMap().find("id")).value_or(QString());
                if (type == QLatin1String("name") || id.toLower().contains(QLatin1String("name"))) {
                    // The lookup uses the id in its stored spelling, because customFields keys are
                    // case-sensitive. A key that is present but null returns none here, without
                    // trying the fixed keys.
                    if (custom.contains(id.toStdString())) {
                        co_return valueText(custom.find(id.toStdString()));
                    }
                    // Only the first name-like field is looked up. When customFields lacks its id,
                    // the search moves on to the fixed keys, not to later form fields.
                    break;
                }
            }
        }
        for (const std::string& key : nameKeys()) {
            if (custom.contains(key)) {
                co_return valueText(custom.find(key));
            }
        }
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        debugError(QStringLiteral("Error getting member name from pass: "));
    }
    co_return std::nullopt;
}

QCoro::Task<ScanEventsPage>
ScanEventsService::getScanEventsPageForMember(QString accountId, QString memberId, QStringList eventTypes,
                                              std::optional<firestore::DocumentSnapshot> startAfter) const
{
    if (accountId.isEmpty()) {
        co_return ScanEventsPage{};
    }
    try {
        auto query = db().collection("scan_events")
                         .where("userId", "==", accountId.toStdString())
                         .where("memberId", "==", memberId.toStdString());
        // No "in" filter is added for an empty list, so an empty list means every event type.
        if (!eventTypes.isEmpty()) {
            firestore::Array types;
            for (const QString& type : eventTypes) {
                types.emplace_back(type.toStdString());
            }
            query = query.where("eventType", "in", Value(std::move(types)));
        }
        // The cursor is a position in this ordering, so each page must be queried with the same
        // filters and order as the one that gave startAfter.
        query = query.orderBy("scanTime", true).limit(kMemberPageSize);
        if (startAfter) {
            query = query.startAfter(*startAfter);
        }
        const auto snapshot = co_await query.get();
        ScanEventsPage page;
        for (const auto& document : snapshot.docs) {
            page.events.push_back(ScanEvent::fromFirestore(document.data(), QString::fromStdString(document.id())));
        }
        // An empty page leaves lastDoc unset. A full page does not prove that more follow: 20
        // events give pages of 10, 10 and 0.
        if (!snapshot.empty()) {
            page.lastDoc = snapshot.docs.back();
        }
        co_return page;
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        debugError(QStringLiteral("A page of the member's scan events could not be read: "));
    }
    co_return ScanEventsPage{};
}

// Goes through the member's passes, as the events are looked up by passId. A member without passes
// gets an empty list with no event query, and a failure in one chunk drops the events of the
// earlier chunks too.
QCoro::Task<std::vector<ScanEvent>> ScanEventsService::getWalletEventsForMember(QString accountId,
                                                                                QString memberId) const
{
    std::vector<ScanEvent> events;
    if (accountId.isEmpty()) {
        co_return events;
    }
    try {
        const auto passes = co_await db()
                                .collection("passes")
                                .where("userId", "==", accountId.toStdString())
                                .where("memberId", "==", memberId.toStdString())
                                .get();
        std::vector<std::string> ids;
        for (const auto& pass : passes.docs) {
            ids.push_back(pass.id());
        }
        // Firestore limits how many values "in" filters may combine, so the ids go in tens: 23
        // passes take queries of 10, 10 and 3. With the two event types, a full chunk makes 20
        // combinations. Each pass id falls in one chunk, so no event comes back twice.
        for (std::size_t start = 0; start < ids.size(); start += 10) {
            firestore::Array chunk;
            for (std::size_t i = start; i < std::min(ids.size(), start + 10); ++i) {
                chunk.emplace_back(ids[i]);
            }
            const auto snapshot = co_await db()
                                      .collection("scan_events")
                                      .where("userId", "==", accountId.toStdString())
                                      .where("passId", "in", Value(std::move(chunk)))
                                      .where("eventType", "in", walletEventTypes())
                                      .get();
            for (const auto& document : snapshot.docs) {
                events.push_back(ScanEvent::fromFirestore(document.data(), QString::fromStdString(document.id())));
            }
        }
        // The chunk queries ask for no order, so the newest-first order is made here, across all
        // chunks.
        std::stable_sort(events.begin(), events.end(),
                         [](const ScanEvent& a, const ScanEvent& b) { return a.scanTime > b.scanTime; });
        co_return events;
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        debugError(QStringLiteral("The member's wallet events could not be read: "));
    }
    co_return std::vector<ScanEvent>{};
}

// `seen` carries the ids shown so far from page to page, so the caller must pass the same set for
// one list and a fresh one when starting over. `page` must be newest first, since its last event
// sets the cutoff.
std::vector<ScanEvent> ScanEventsService::mergeWalletEvents(const std::vector<ScanEvent>& page,
                                                            const std::vector<ScanEvent>& walletEvents,
                                                            QSet<QString>& seen, bool lastPage)
{
    std::optional<qint64> cutoff;
    // Wallet events older than the page wait for a later one. With page times 900, 700 and 500 the
    // cutoff is 500: a wallet event at 600 goes in now, one at 450 waits. On the last page nothing
    // is held back.
    if (!lastPage && !page.empty()) {
        cutoff = page.back().scanTime;
    }
    std::vector<ScanEvent> merged;
    // The page goes first, so an event found in both lists is taken from the page.
    for (const ScanEvent& event : page) {
        if (!seen.contains(event.id)) {
            seen.insert(event.id);
            merged.push_back(event);
        }
    }
    for (const ScanEvent& event : walletEvents) {
        if ((!cutoff || event.scanTime >= *cutoff) && !seen.contains(event.id)) {
            seen.insert(event.id);
            merged.push_back(event);
        }
    }
    // Being stable, the sort keeps a page event ahead of a wallet event with the same time.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const ScanEvent& a, const ScanEvent& b) { return a.scanTime > b.scanTime; });
    return merged;
}

} // namespace merovin
