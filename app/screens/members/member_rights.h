#pragma once

#include "app/models/compact_pass_card.h"
#include "app/models/member_pass_row.h"
#include "app/providers/user_data_provider.h"

#include <QList>
#include <QString>
#include <functional>

namespace merovin {

// What the acting login may do on the members pages, by the role model's permissions: adding members
// ("members.enroll"), editing and deleting them ("members.edit", "members.delete"), issuing and resending
// passes ("passes.create"), renewing, freezing and (in)validating them ("passes.edit"), and changing
// stamps or points by hand ("scanning.stamp"). Outside a collaborator session everything is allowed.
struct MemberRights {
    bool enroll = true;
    bool edit = true;
    bool remove = true;
    bool createPass = true;
    bool editPass = true;
    bool changeLoyalty = true;

    static MemberRights of(const std::function<bool(const QString& permission)>& has);
    static MemberRights of(const UserDataProvider* user);

    bool allows(PassMenuItem item) const;
    bool allows(CompactPassAction action) const;
    // `items` without the ones these rights do not allow, order kept.
    QList<PassMenuItem> allowedOf(const QList<PassMenuItem>& items) const;
    QList<CompactPassAction> allowedOf(const QList<CompactPassAction>& items) const;

    bool operator==(const MemberRights&) const = default;
};

} // namespace merovin
