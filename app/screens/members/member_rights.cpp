/*
 * Turns permission lookups into a set of flags and answers from them which pass actions a login
 * may use. The flags start out true, so a missing lookup or a missing user grants everything, and
 * a lookup that says no takes a right away. The two action enums have separate overloads that must
 * agree on shared actions.
 */
#include "app/screens/members/member_rights.h"

#include "app/providers/user_data_provider.h"

namespace merovin {

MemberRights MemberRights::of(const std::function<bool(const QString& permission)>& has)
{
    MemberRights rights;
    // An empty function cannot be called; returning here leaves the defaults, so everything stays
    // allowed.
    if (!has) {
        return rights;
    }
    rights.enroll = has(QStringLiteral("members.enroll"));
    rights.edit = has(QStringLiteral("members.edit"));
    rights.remove = has(QStringLiteral("members.delete"));
    rights.createPass = has(QStringLiteral("passes.create"));
    rights.editPass = has(QStringLiteral("passes.edit"));
    rights.changeLoyalty = has(QStringLiteral("scanning.stamp"));
    return rights;
}

MemberRights MemberRights::of(const UserDataProvider* user)
{
    if (user == nullptr) {
        return {};
    }
    return of([user](const QString& permission) { return user->hasMembershipPermission(permission); });
}

bool MemberRights::allows(PassMenuItem item) const
{
    switch (item) {
    case PassMenuItem::updateStamps:
    case PassMenuItem::updatePoints:
        return changeLoyalty;
    case PassMenuItem::unfreeze:
    case PassMenuItem::freeze:
    case PassMenuItem::invalidate:
    case PassMenuItem::validate:
        return editPass;
    case PassMenuItem::resend:
        return createPass;
    case PassMenuItem::emulate:
    case PassMenuItem::copyPassId:
        return true;
    }
    // Reached just for a value outside the listed enumerators; leaving out a default case lets the
    // compiler warn about a new one.
    return true;
}

bool MemberRights::allows(CompactPassAction action) const
{
    switch (action) {
    case CompactPassAction::updateStamps:
    case CompactPassAction::updatePoints:
        return changeLoyalty;
    case CompactPassAction::renew:
    case CompactPassAction::freeze:
    case CompactPassAction::unfreeze:
    case CompactPassAction::invalidate:
    case CompactPassAction::validate:
        return editPass;
    case CompactPassAction::resend:
        return createPass;
    }
    return true;
}

// With editPass off and the other rights on, {updateStamps, freeze, resend} becomes {updateStamps,
// resend}.
QList<CompactPassAction> MemberRights::allowedOf(const QList<CompactPassAction>& items) const
{
    QList<CompactPassAction> allowed;
    for (const CompactPassAction item : items) {
        if (allows(item)) {
            allowed.append(item);
        }
    }
    return allowed;
}

QList<PassMenuItem> MemberRights::allowedOf(const QList<PassMenuItem>& items) const
{
    QList<PassMenuItem> allowed;
    for (const PassMenuItem item : items) {
        if (allows(item)) {
            allowed.append(item);
        }
    }
    return allowed;
}

} // namespace merovin
