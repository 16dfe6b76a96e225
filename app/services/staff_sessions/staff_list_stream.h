#pragma once

#include "app/services/staff_sessions/staff_list_rules.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/firebase/firestore/listener_registration.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace merovin::firestore {
class Firestore;
class Query;
} // namespace merovin::firestore

namespace merovin {

// The live staff list of one account: listens to its staff passes and, for every snapshot in order, reads the
// members and their open sessions and gives the list; a failed passes query gives failed() and the listener
// stays. It also follows the listed members' open sessions, so a check-in or check-out lists again. Destroying
// it ends the listeners and any mapping under way. UI thread.
class StaffListStream : public QObject {
    Q_OBJECT
public:
    StaffListStream(firestore::Firestore& db, QString accountId, QObject* parent = nullptr);
    ~StaffListStream() override;

    // Starts listening; call once the signals are connected.
    void start();
    // Maps one snapshot of passesQuery() as start()'s listener does (for a holder that listens itself).
    void take(const firestore::QuerySnapshot& passes);

    // The account's staff passes, the query the list follows.
    static firestore::Query passesQuery(firestore::Firestore& db, const QString& accountId);

    // One snapshot's list (exposed for the benchmark and tests).
    static QCoro::Task<std::vector<EmployeeEntry>> mapSnapshot(firestore::Firestore* db, QString accountId,
                                                               firestore::QuerySnapshot passes);

signals:
    void listed(const std::vector<EmployeeEntry>& staff);
    // "Failed to access passes collection: <cause>"
    void failed(const QString& message);

private:
    void mapNext();
    // Listens to the open sessions of the listed members (again only when they change).
    void followSessions();
    // A sessions snapshot of `group`: lists again when its open sessions differ from the list's.
    void sessionsChanged(const QStringList& group, const firestore::QuerySnapshot& open);

    firestore::Firestore* db_;
    QString accountId_;
    firestore::ListenerRegistration listener_;
    std::optional<firestore::QuerySnapshot> lastPasses_;
    std::vector<EmployeeEntry> listed_;
    std::vector<QStringList> followed_;
    std::vector<firestore::ListenerRegistration> sessionListeners_;
    std::deque<firestore::QuerySnapshot> waiting_;
    bool mapping_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
