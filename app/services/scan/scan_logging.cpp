/*
 * Writes one scan to Firestore: the event document in scan_events first, then lastScanned and
 * scanCount on the pass. scanEventOf gathers the event's values from the entry, the device id
 * service, the build info and, when the pass names no holder, the member's record. The pass is
 * stamped only after the event was written, and both carry the same scan time. Ordinary write
 * failures are logged and end there, while a cancellation is passed on.
 */
#include "app/services/scan/scan_logging.h"

#include "app/config/build_info.h"
#include "app/log/log_categories.h"
#include "app/models/pass_display_fields.h"
#include "app/services/merovin_logger.h"
#include "app/services/mobile/device_id_service.h"
#include "app/services/scan/scan_event_fields.h"
#include "app/utils/exception_text.h"
#include "platform/async/clock.h"
#include "platform/async/scope_link.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/write_batch.h"
#include "platform/firebase/firestore/write_builder.h"

#include <QCoreApplication>
#include <QDebug>

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

// Keeps a missing or null field apart from an empty text, so the event can leave the value out.
std::optional<QString> textField(const Map& pass, const char* key)
{
    const Value* value = pass.find(key);
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    return passFieldText(value);
}

// Stamps the pass with lastScanned and a server-side scanCount increment.
QCoro::Task<> stampScannedPass(QString passId, qint64 scanTime, firestore::Firestore* db)
{
    if (db == nullptr) {
        co_return;
    }
    try {
        Map stamp;
        stamp.set("lastScanned", static_cast<int64_t>(scanTime));
        // The server does the addition, so two desks scanning the same pass at once both count.
        // Reading the number and writing it back could lose one.
        stamp.set("scanCount", Value::increment(1));
        co_await db->collection("passes").doc(passId.toStdString()).update(std::move(stamp));
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        // The event is already stored at this point, so a failed stamp is only logged and does not
        // undo it.
        qCWarning(lcError).noquote() << QStringLiteral("Pass lastScanned update failed for %1: %2")
                                            .arg(passId, exceptionText(std::current_exception()));
    }
}

} // namespace

// A missing client, a blank id, a missing record and a failed read all give none, so the caller
// just goes on without a name.
QCoro::Task<std::optional<QString>> memberRecordNameOf(firestore::Firestore* db, QString memberId)
{
    if (db == nullptr || memberId.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    try {
        const firestore::DocumentSnapshot member = co_await db->collection("members").doc(memberId.toStdString()).get();
        if (member.exists()) {
            std::optional<QString> name = memberRecordName(member.data());
            co_return name;
        }
    } catch (const std::exception&) {
        qCDebug(lcScan).noquote() << "member name not read: " + exceptionText(std::current_exception());
    }
    co_return std::nullopt;
}

// Lets a caller read the member's record beforehand and hand the result over in memberRecordName.
// The test is the same as in scanEventOf, and the two must stay alike, or the caller reads a
// record for nothing or misses one that is needed.
std::optional<QString> memberIdToName(const ScanLogEntry& entry)
{
    const TemplateRecord* templateRecord = entry.templateRecord ? &*entry.templateRecord : nullptr;
    if (memberNameForPass(entry.pass, templateRecord)) {
        return std::nullopt;
    }
    return textField(entry.pass, "memberId");
}

QCoro::Task<firestore::Map> scanEventOf(ScanLogEntry entry, qint64 scanTime, firestore::Firestore* db)
{
    ReaderScanEventValues values;
    // The desk's own id saves asking the service. If that fails, the event is still built, with
    // deviceId left at its default.
    try {
        if (entry.deskId.isEmpty()) {
            values.deviceId = co_await DeviceIdService::getDeviceId();
        } else {
            values.deviceId = entry.deskId;
        }
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        qCDebug(lcScan).noquote() << "Could not read the device id for the scan event: " +
                                         exceptionText(std::current_exception());
    }
    // Falls back to the Qt application version when the build info is not loaded or only says
    // "unknown".
    if (BuildInfo::loaded() && BuildInfo::version() != QLatin1String("unknown")) {
        values.appVersion = BuildInfo::version();
    } else {
        values.appVersion = QCoreApplication::applicationVersion();
    }
    const TemplateRecord* templateRecord = entry.templateRecord ? &*entry.templateRecord : nullptr;
    values.memberName = memberNameForPass(entry.pass, templateRecord);
    const std::optional<QString> memberId = textField(entry.pass, "memberId");
    if (!values.memberName && memberId) {
        // The outer optional says whether the record was read, the inner one whether it had a
        // name. Read without a name therefore leaves memberName empty and causes no second read.
        if (entry.memberRecordName) {
            values.memberName = *entry.memberRecordName;
        } else {
            std::optional<QString> recorded = co_await memberRecordNameOf(db, *memberId);
            values.memberName = recorded;
        }
    }
    values.memberEmail = memberEmailForPass(entry.pass);
    // With neither template nor design there is nothing to judge by, so isLoyalty keeps its
    // default.
    if (entry.templateRecord || entry.passDesign) {
        values.isLoyalty = isLoyaltyScan(templateRecord, entry.passDesign ? &*entry.passDesign : nullptr);
    }
    values.isValid = entry.isValid;
    values.locationId = entry.locationId;
    values.locationName = entry.locationName;
    values.memberId = memberId;
    values.passId = entry.passId;
    values.redemptionValue = entry.redemptionValue;
    // A reason is recorded only for a rejected scan. One set on a valid entry is ignored.
    if (!entry.isValid && entry.reason) {
        values.rejectionReason = passRejectionReasonName(*entry.reason);
    }
    values.scanTime = scanTime;
    values.templateId = textField(entry.pass, "templateId");
    values.userId = entry.accountId;
    values.walletType = textField(entry.pass, "walletType");
    // The wallet type stored on the pass wins, and the type seen by the reader fills in when that
    // is missing or empty.
    if (!values.walletType || values.walletType->isEmpty()) {
        values.walletType = entry.readWallet;
    }
    co_return buildReaderScanEvent(values);
}

QCoro::Task<> logSuccessfulScan(ScanLogEntry entry, firestore::Firestore* db)
{
    if (entry.accountId.isEmpty()) {
        qCDebug(lcScan).noquote() << "Cannot log scan: No effective user ID available";
        co_return;
    }
    if (db == nullptr) {
        qCDebug(lcScan).noquote() << "Cannot log scan: no document store client";
        co_return;
    }
    firestore::Firestore& store = *db;
    // Taken once, before any waiting, so the event's scanTime and the pass's lastScanned are equal
    // and slow reads don't shift them.
    const qint64 scanTime = Clock::instance().nowMs();
    // These copies are needed because the entry is moved into scanEventOf below and must not be
    // read after that.
    const QString passId = entry.passId;
    const std::optional<QString> locationId = entry.locationId;
    const QString eventId = entry.eventId;
    try {
        Map event = co_await scanEventOf(std::move(entry), scanTime, db);
        if (eventId.isEmpty()) {
            co_await store.collection("scan_events").add(std::move(event));
        } else {
            firestore::Write create =
                firestore::makeSetWrite(store.collection("scan_events").doc(eventId.toStdString()).name(), event);
            // The precondition makes the commit fail when a document with this id exists, so an
            // event already written is not overwritten. That failure lands in the catch below like
            // any other.
            create.currentDocument.exists = false;
            firestore::WriteBatch batch = store.batch();
            batch.add(std::move(create));
            co_await batch.commit();
        }
        qCDebug(lcScan).noquote() << QStringLiteral("Scan event logged successfully for analytics") +
                                         (locationId && !locationId->isEmpty()
                                              ? QStringLiteral(" with location ID: ") + *locationId
                                              : QStringLiteral(" (no location set)"));
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        qCWarning(lcError).noquote() << QStringLiteral("Scan event write failed for %1: %2")
                                            .arg(passId, exceptionText(std::current_exception()));
        // Leaving here skips the stamp, so a scan whose event was refused or failed does not raise
        // scanCount.
        co_return;
    }
    co_await stampScannedPass(passId, scanTime, db);
}

} // namespace merovin
