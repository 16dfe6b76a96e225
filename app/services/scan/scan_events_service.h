#pragma once

#include "app/models/pass_holder.h"
#include "app/models/scan_event.h"
#include "app/services/scan/scan_event_fields.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/firebase/firestore/query.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace merovin::firestore {
class Firestore;
} // namespace merovin::firestore

namespace merovin {

// One page of a member's activity, and the cursor for the next.
struct ScanEventsPage {
    std::vector<ScanEvent> events;
    std::optional<firestore::DocumentSnapshot> lastDoc;
};

// The queries over scan_events. Each call queries afresh; the answers live with the caller. The queries
// of the validator's rules catch their failures (debug line, "nothing found") unless named ...OrThrow.
class ScanEventsService {
public:
    static constexpr qint64 kRecentScanWindowMs = 300'000;
    static constexpr int kMemberPageSize = 10;

    // Reads through `db` (required), which outlives the service.
    explicit ScanEventsService(firestore::Firestore* db) : db_(db) {}

    // The queries the validator's rules read, for a transaction to read them too: today's valid scans of
    // the pass, and its newest valid scan; and what their answers say.
    firestore::Query todayValidScansQuery(QString accountId, QString passId) const;
    firestore::Query lastValidScanQuery(QString accountId, QString passId) const;
    static std::vector<qint64> scanTimesOf(const firestore::QuerySnapshot& snapshot);
    // The same with the desk (deviceId) of each scan.
    static std::vector<DeskScan> deskScansOf(const firestore::QuerySnapshot& snapshot);
    static std::optional<qint64> firstScanTimeOf(const firestore::QuerySnapshot& snapshot);
    // Whether a newest valid scan at `last` lies within the recent-scan window (with its debug line).
    static bool isRecentScan(const QString& passId, std::optional<qint64> last);

    // scanTime of today's valid scans of the pass (local day of the process zone, its whole last second
    // included), in query order; throws the query's failure.
    QCoro::Task<std::vector<qint64>> todayValidScanTimesOrThrow(QString accountId, QString passId) const;
    QCoro::Task<std::vector<DeskScan>> todayValidDeskScansOrThrow(QString accountId, QString passId) const;
    // The same; an empty list on error.
    QCoro::Task<std::vector<qint64>> getTodayValidScanTimesForPass(QString accountId, QString passId) const;
    // The newest valid scan time of the pass; none when there is none or on error.
    QCoro::Task<std::optional<qint64>> getLastValidScanTime(QString accountId, QString passId) const;
    // The newest valid scan lies less than five minutes back (or after now); false on error.
    QCoro::Task<bool> wasScannedRecently(QString accountId, QString passId) const;

    // The pass's member id and holder name: by the pass's customFields, else by the holder-name rule, else the
    // member's record; (none, none) on a failure.
    QCoro::Task<PassHolder> memberForPass(QString passId, QString templateId) const;
    QCoro::Task<std::optional<QString>> getMemberNameFromPass(QString passId, QString templateId) const;

    // One page (10) of the member's events, newest first; event types filter when not empty.
    QCoro::Task<ScanEventsPage> getScanEventsPageForMember(QString accountId, QString memberId, QStringList eventTypes,
                                                           std::optional<firestore::DocumentSnapshot> startAfter) const;
    // The wallet registrations of the member's passes, newest first; empty on error.
    QCoro::Task<std::vector<ScanEvent>> getWalletEventsForMember(QString accountId, QString memberId) const;
    // The page's events and the wallet events its span covers (all of them on the last page), each once.
    static std::vector<ScanEvent> mergeWalletEvents(const std::vector<ScanEvent>& page,
                                                    const std::vector<ScanEvent>& walletEvents, QSet<QString>& seen,
                                                    bool lastPage);

private:
    firestore::Firestore& db() const;
    firestore::Firestore* db_;
};

} // namespace merovin
