#pragma once

#include "app/models/employee_entry.h"
#include "app/models/employee_session.h"
#include "platform/firebase/documents/snapshots.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace merovin {

// A member's first staff pass in the order a snapshot gives them.
struct StaffPass {
    QString memberId;
    QString passId;
    firestore::Map data;
};

// The first pass of each member, in order of first appearance; passes without a string memberId are skipped.
std::vector<StaffPass> firstStaffPasses(const std::vector<firestore::DocumentSnapshot>& passes);

// The member ids in groups of at most `size`, in order.
std::vector<QStringList> memberIdGroups(const std::vector<StaffPass>& passes, int size = 10);

// Whether a member document belongs to the account's staff list: it exists and its userId is the account's.
bool isAccountMember(const firestore::DocumentSnapshot& member, const QString& accountId);

// The entry of a kept member: `unknownName` stands in for a missing name; the open session gives presence.
EmployeeEntry employeeEntry(const StaffPass& pass, const firestore::Map& member, const EmployeeSession* open,
                            const QString& unknownName);

} // namespace merovin
