#pragma once

#include "app/providers/one_shot_holder.h"

#include <QString>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// What the staff member page shows of the member.
struct EmployeeProfile {
    QString id;
    // Empty when the member has none.
    QString name;
};

// One staff member's document, loaded as the holder is made; a missing member fails with
// "staff_sessions/employee-not-found". UI thread.
class EmployeeProfileHolder : public OneShotHolderOf<EmployeeProfile> {
    Q_OBJECT
protected:
    // Made as a FinalHolder. `db`: the document store client (the load fails without one).
    EmployeeProfileHolder(firestore::Firestore* db, QString memberId, QObject* parent = nullptr);
};

} // namespace merovin
