#pragma once

#include "app/models/pass_rejection_reason.h"
#include "app/models/template_record.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// What the validator hands over for a found pass.
struct ScanLogEntry {
    QString accountId;
    QString passId;
    firestore::Map pass;
    bool isValid = false;
    std::optional<TemplateRecord> templateRecord;
    std::optional<firestore::Map> passDesign;
    std::optional<PassRejectionReason> reason;
    QString redemptionValue;           // the cleaned payload
    std::optional<QString> readWallet; // the wallet type of the read
    std::optional<QString> locationId;
    std::optional<QString> locationName;
    // The event's document id, written only when no document has it yet (a transaction may have written
    // it already); empty: a new id.
    QString eventId;
    // This desk's install id; empty: read from the device id service.
    QString deskId;
    // The name of the pass's member record when it has been read already; none: read when the event needs it.
    std::optional<std::optional<QString>> memberRecordName;
};

// Adds the scan event to scan_events, then stamps the pass with lastScanned and a server-side scanCount
// increment through `db` (required). Failures go to the application log; nothing is raised.
QCoro::Task<> logSuccessfulScan(ScanLogEntry entry, firestore::Firestore* db);

// The scan_events document of the entry scanned at `scanTime` (the device id is read on the way). A pass
// that names no holder takes the name of its member's record, read through `db` when given.
QCoro::Task<firestore::Map> scanEventOf(ScanLogEntry entry, qint64 scanTime, firestore::Firestore* db = nullptr);

// The name of the members document `memberId`; none when it has none, or on a failed read.
QCoro::Task<std::optional<QString>> memberRecordNameOf(firestore::Firestore* db, QString memberId);
// The member id whose record names the entry's event: the pass's memberId when the pass names no holder.
std::optional<QString> memberIdToName(const ScanLogEntry& entry);

} // namespace merovin
