/*
 * Holds the steps of building the staff list that need no database access. Passes are reduced to
 * one per member, split into id groups for queries, checked against the account through the member
 * document, and merged with the open session into an entry. Fields of the wrong type are mostly
 * handled like missing ones.
 */
#include "app/services/staff_sessions/staff_list_rules.h"

#include <QSet>

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

QString stringField(const Map& data, const char* key)
{
    const Value* value = data.find(key);
    return value && value->isString() ? QString::fromStdString(value->asString()) : QString();
}

} // namespace

std::vector<StaffPass> firstStaffPasses(const std::vector<firestore::DocumentSnapshot>& passes)
{
    std::vector<StaffPass> first;
    QSet<QString> seen;
    for (const firestore::DocumentSnapshot& pass : passes) {
        const Value* member = pass.data().find("memberId");
        if (!member || !member->isString()) {
            continue;
        }
        const QString memberId = QString::fromStdString(member->asString());
        if (seen.contains(memberId)) {
            continue;
        }
        // Passes for m1, m2 and m1 again give two results, m1 with its first pass and then m2.
        seen.insert(memberId);
        first.push_back({memberId, QString::fromStdString(pass.id()), pass.data()});
    }
    return first;
}

std::vector<QStringList> memberIdGroups(const std::vector<StaffPass>& passes, int size)
{
    std::vector<QStringList> groups;
    for (const StaffPass& pass : passes) {
        // With size 10, 23 passes give groups of 10, 10 and 3; no passes give no groups.
        if (groups.empty() || groups.back().size() >= size) {
            groups.emplace_back();
        }
        groups.back().append(pass.memberId);
    }
    return groups;
}

bool isAccountMember(const firestore::DocumentSnapshot& member, const QString& accountId)
{
    // stringField gives an empty text for a missing userId, which would equal an empty accountId
    // without the last test.
    return member.exists() && stringField(member.data(), "userId") == accountId && !accountId.isEmpty();
}

EmployeeEntry employeeEntry(const StaffPass& pass, const Map& member, const EmployeeSession* open,
                            const QString& unknownName)
{
    EmployeeEntry entry;
    entry.id = pass.memberId;
    const Value* name = member.find("name");
    entry.name = name && name->isString() ? QString::fromStdString(name->asString()) : unknownName;
    entry.email = stringField(member, "email");
    entry.phone = stringField(member, "phone");
    if (const Value* created = member.find("created")) {
        entry.created = *created;
    }
    entry.passId = pass.passId;
    entry.hasActiveSession = open != nullptr;
    if (open) {
        entry.currentLocationId = open->locationId;
        entry.currentLocationName = open->locationName;
    }
    // The default stays unless customFields is a map holding a string membershipType.
    entry.membershipType = QStringLiteral("Employee");
    if (const Value* fields = pass.data.find("customFields"); fields && fields->isMap()) {
        if (const Value* type = fields->asMap().find("membershipType"); type && type->isString()) {
            entry.membershipType = QString::fromStdString(type->asString());
        }
    }
    return entry;
}

} // namespace merovin
