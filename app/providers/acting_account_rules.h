#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

// The team roles' preset permissions by role name ("owner" has none listed: it may do everything).
const QMap<QString, QStringList>& rolePermissionPresetTable();
// The preset permissions of one role (an unknown role has none).
QStringList rolePermissionPresets(const QString& role);
// Permissions never granted to a collaborator.
const QStringList& ownerOnlyPermissions();

// The account a person acts in: a saved choice among the membership accounts, else the first of them for a
// person without an own account, else none (the own account).
std::optional<QString> pickActingAccountId(const QStringList& membershipAccountIds, bool hasOwnAccount,
                                           const QString& userId, const std::optional<QString>& savedChoice);

// Whether a collaborator with `role` and explicit `permissions` may do `permission`.
bool collaboratorHasPermission(const std::optional<QString>& role, const QStringList& permissions,
                               const QString& permission);

// "signed in as owner|employee|collaborator of <account or "an unknown account">".
QString describeSignedInSession(const std::optional<QString>& accountId, bool collaborator, bool employee);

// Whether an own profile wins over a staff record of the same e-mail address.
struct OwnAccountCheck {
    std::optional<QString> mainUserId;
    QStringList activeMembershipAccountIds;
    bool hasOwnProfile = false;
    bool ownProfileHasApiKey = false;
    bool ownProfileNeedsOnboarding = false;
    QString userId;
    std::optional<QString> savedChoice;
};
bool preferOwnAccountOverEmployeeRecord(const OwnAccountCheck& check);

// A staff record may be matched only for an address the sign-in proved: a verified address, or a sign-in
// through a mailed link or code.
bool employeeLookupAllowed(bool emailVerified, bool mailboxProven);

} // namespace merovin
