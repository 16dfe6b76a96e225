/*
 * Plain rules over the values handed in, deciding which account a person works in and what they
 * may do there. The permission check asks in turn for the owner role, the owner-only list, the
 * role's presets and the person's explicit permissions. Nothing is kept between calls except the
 * constant tables, so the functions need no order among them.
 */
#include "app/providers/acting_account_rules.h"

namespace merovin {

// Built once, on the first call, and handed out by reference. The lists are not steps of one
// ladder: accountant has billing.export, which admin lacks. The empty entry of owner grants
// nothing by itself; collaboratorHasPermission() answers for that role before it reads the table.
const QMap<QString, QStringList>& rolePermissionPresetTable()
{
    static const QMap<QString, QStringList> presets = {
        {QStringLiteral("owner"), {}},
        {QStringLiteral("admin"),
         {"templates.viewAll",
          "files.read",
          "files.write",
          "files.delete",
          "templates.viewAssigned",
          "templates.create",
          "templates.edit",
          "templates.delete",
          "templates.duplicate",
          "passes.viewAll",
          "passes.viewAssigned",
          "passes.create",
          "passes.edit",
          "passes.delete",
          "passes.import",
          "passes.export",
          "analytics.view",
          "analytics.viewOwnLocation",
          "analytics.viewFinance",
          "analytics.export",
          "settings.view",
          "settings.edit",
          "billing.view",
          "users.view",
          "users.create",
          "users.edit",
          "users.delete",
          "users.managePermissions",
          "members.view",
          "members.viewPII",
          "members.enroll",
          "members.edit",
          "members.delete",
          "members.export",
          "scanning.validate",
          "scanning.redeem",
          "scanning.stamp",
          "campaigns.view",
          "campaigns.create",
          "campaigns.edit",
          "campaigns.send",
          "campaigns.delete",
          "campaigns.analytics",
          "locations.view",
          "locations.create",
          "locations.edit",
          "locations.delete",
          "employees.view",
          "employees.create",
          "employees.edit",
          "employees.delete",
          "plans.view",
          "plans.edit",
          "account.self",
          "badges.viewAll",
          "badges.issue",
          "badges.revoke",
          "badges.edit"}},
        {QStringLiteral("manager"), {"templates.viewAll", "files.read",      "passes.viewAll",
                                     "passes.create",     "passes.edit",     "analytics.viewOwnLocation",
                                     "settings.view",     "settings.edit",   "members.view",
                                     "members.viewPII",   "members.enroll",  "members.edit",
                                     "scanning.validate", "scanning.redeem", "scanning.stamp",
                                     "campaigns.view",    "campaigns.send",  "locations.view",
                                     "employees.view",    "employees.edit",  "plans.view",
                                     "account.self",      "badges.viewAll"}},
        {QStringLiteral("frontdesk"),
         {"passes.viewAll", "passes.create", "analytics.viewOwnLocation", "settings.view", "members.view",
          "members.enroll", "scanning.validate", "scanning.redeem", "scanning.stamp", "account.self"}},
        {QStringLiteral("marketing"),
         {"templates.viewAll",   "files.read",       "files.write",         "templates.create", "templates.edit",
          "templates.duplicate", "passes.viewAll",   "passes.export",       "analytics.view",   "members.view",
          "members.viewPII",     "members.export",   "campaigns.view",      "campaigns.create", "campaigns.edit",
          "campaigns.send",      "campaigns.delete", "campaigns.analytics", "plans.view",       "account.self"}},
        {QStringLiteral("accountant"),
         {"billing.view", "billing.export", "analytics.view", "analytics.viewFinance", "plans.view", "account.self"}},
    };
    return presets;
}

QStringList rolePermissionPresets(const QString& role)
{
    // A missing key gives an empty list and adds no entry, so an unknown role and owner look alike
    // to the caller.
    return rolePermissionPresetTable().value(role);
}

const QStringList& ownerOnlyPermissions()
{
    static const QStringList permissions = {"companies.view",        "companies.viewFiscal", "companies.edit",
                                            "companies.manageCerts", "settings.apiKeys",     "settings.customDomain",
                                            "billing.manage",        "users.manageAdmins"};
    return permissions;
}

std::optional<QString> pickActingAccountId(const QStringList& membershipAccountIds, bool hasOwnAccount,
                                           const QString& userId, const std::optional<QString>& savedChoice)
{
    // A membership in the person's own account is no candidate, since a result of none already
    // stands for it. With user u1 and memberships u1, a and b, a saved b gives b; a saved u1 gives
    // a without an own account and none with one.
    QStringList candidates;
    for (const QString& id : membershipAccountIds) {
        if (id != userId) {
            candidates.append(id);
        }
    }
    if (savedChoice && candidates.contains(*savedChoice)) {
        return savedChoice;
    }
    if (!hasOwnAccount && !candidates.isEmpty()) {
        return candidates.first();
    }
    return std::nullopt;
}

bool collaboratorHasPermission(const std::optional<QString>& role, const QStringList& permissions,
                               const QString& permission)
{
    // An absent role compares unequal to owner and goes on to the checks below.
    if (role == QStringLiteral("owner")) {
        return true;
    }
    // The refusal comes before both grants: a manager whose explicit permissions include
    // billing.manage is still refused, while files.write, absent from the manager presets, passes
    // through the explicit list.
    if (permission == QStringLiteral("*") || ownerOnlyPermissions().contains(permission)) {
        return false;
    }
    if (role && rolePermissionPresets(*role).contains(permission)) {
        return true;
    }
    return permissions.contains(permission);
}

QString describeSignedInSession(const std::optional<QString>& accountId, bool collaborator, bool employee)
{
    // Employee wins when both flags are set.
    const QString kind = employee ? QStringLiteral("employee")
                                  : (collaborator ? QStringLiteral("collaborator") : QStringLiteral("owner"));
    return QStringLiteral("signed in as ") + kind + QStringLiteral(" of ") +
           accountId.value_or(QStringLiteral("an unknown account"));
}

bool preferOwnAccountOverEmployeeRecord(const OwnAccountCheck& check)
{
    if (check.mainUserId == check.userId) {
        return true;
    }
    if (!check.hasOwnProfile) {
        return false;
    }
    const auto& saved = check.savedChoice;
    // A saved third account, neither the own one nor mainUserId, settles the answer before the API
    // key is looked at, provided its membership is active. With user u1, main m1 and saved a2, an
    // active a2 gives true; without that membership the key and onboarding checks decide.
    if (saved && *saved != check.userId && saved != check.mainUserId &&
        check.activeMembershipAccountIds.contains(*saved)) {
        return true;
    }
    if (!check.ownProfileHasApiKey) {
        return false;
    }
    // Having chosen the own account outweighs unfinished onboarding; without that choice the
    // onboarding must be done.
    if (saved == check.userId) {
        return true;
    }
    return !check.ownProfileNeedsOnboarding;
}

bool employeeLookupAllowed(bool emailVerified, bool mailboxProven)
{
    return emailVerified || mailboxProven;
}

} // namespace merovin
