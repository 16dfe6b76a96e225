#pragma once

#include "app/models/employee_entry.h"
#include "app/providers/account_live_list.h"

#include <memory>
#include <vector>

namespace merovin {

class StaffListStream;

// The live staff list of the signed-in session's account: every staff member once, with whether (and where)
// they are checked in, following their open sessions too. It follows the session as every account list does
// (an account change empties it at once). Read only. UI thread, whole run; every change emits changed().
class EmployeesProvider : public AccountLiveList {
    Q_OBJECT
public:
    // `db`: the document store client (the loads fail without one).
    explicit EmployeesProvider(firestore::Firestore* db = nullptr, QObject* parent = nullptr);
    ~EmployeesProvider() override;

    const std::vector<EmployeeEntry>& staff() const { return staff_; }
    // Listens again from the start (the page's retry).
    void retry();

private:
    firestore::Query query(const QString& accountId) override;
    void loadStarting() override;
    void takeSnapshot(const firestore::QuerySnapshot& snapshot) override;
    void clearItems() override;
    QString accountUnavailableText(const QString& holderError) const override;
    QString setupErrorText(const std::exception& error) const override;
    void takeListenError(const firestore::FirestoreError& error) override;

    std::vector<EmployeeEntry> staff_;
    // Maps each snapshot of the passes to the list; made for the account of each load.
    std::unique_ptr<StaffListStream> stream_;
    TaskScope scope_{this};
};

} // namespace merovin
