#pragma once

#include "app/models/employee_session.h"
#include "platform/firebase/firestore/snapshots.h"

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

// One staff member of the account as the staff pages list them.
struct EmployeeEntry {
    QString id;
    QString name;
    QString email;
    QString phone;
    firestore::Value created;
    QString passId;
    bool hasActiveSession = false;
    std::optional<QString> currentLocationId;
    std::optional<QString> currentLocationName;
    QString membershipType;

    bool operator==(const EmployeeEntry&) const = default;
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
