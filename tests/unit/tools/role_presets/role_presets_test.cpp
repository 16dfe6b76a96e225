/*
 * Holds the program's role permissions against the sandbox's copy, so that a change to one side
 * alone fails here. Lists are compared as sets through asSet, which makes their order irrelevant.
 * The first test compares the preset tables in both directions; the second compares the owner-only
 * lists and then asks each side's permission check about every entry.
 */
#include "app/providers/acting_account_rules.h"
#include "tools/sandbox/firestore/team_permissions.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace merovin {
namespace {

std::set<std::string> asSet(const QStringList& permissions)
{
    std::set<std::string> set;
    for (const QString& permission : permissions) {
        set.insert(permission.toStdString());
    }
    return set;
}

// The sandbox keeps its own copy of the role presets; both copies must grant the same.
TEST(RolePresets, TheSandboxGrantsWhatTheProgramGrants)
{
    const QMap<QString, QStringList>& program = rolePermissionPresetTable();
    const sandbox::RolePresets& stand = sandbox::rolePresets();
    std::set<std::string> programRoles;
    for (auto it = program.begin(); it != program.end(); ++it) {
        // The owner is left out of programRoles, so the comparison of role names below also
        // demands that the sandbox table has no owner entry.
        if (it.key() == QStringLiteral("owner")) {
            EXPECT_TRUE(it.value().isEmpty());
            continue;
        }
        programRoles.insert(it.key().toStdString());
        const auto found = stand.find(it.key().toStdString());
        ASSERT_NE(found, stand.end()) << it.key().toStdString();
        EXPECT_EQ(found->second, asSet(it.value())) << it.key().toStdString();
        // A set hides repeats: a list {a, a} would pass the line above, but here 1 differs from 2.
        EXPECT_EQ(asSet(it.value()).size(), std::size_t(it.value().size())) << it.key().toStdString();
    }
    std::set<std::string> sandboxRoles;
    for (const auto& [role, permissions] : stand) {
        sandboxRoles.insert(role);
    }
    // The loop sees only the program's roles; this also catches a role that only the sandbox has.
    EXPECT_EQ(sandboxRoles, programRoles);
    EXPECT_FALSE(programRoles.empty());
}

TEST(RolePresets, BothKeepTheSameOwnerOnlyPermissions)
{
    const std::vector<std::string>& stand = sandbox::ownerOnlyPermissions();
    EXPECT_EQ(std::set<std::string>(stand.begin(), stand.end()), asSet(ownerOnlyPermissions()));
    // The owner may do everything on both sides, also what is the owner's only.
    for (const std::string& permission : stand) {
        EXPECT_TRUE(sandbox::teamMemberMay("owner", {}, permission)) << permission;
        EXPECT_TRUE(collaboratorHasPermission(QStringLiteral("owner"), {}, QString::fromStdString(permission)))
            << permission;
        // Listing the permission explicitly must not help an admin.
        EXPECT_FALSE(sandbox::teamMemberMay("admin", {permission}, permission)) << permission;
        EXPECT_FALSE(collaboratorHasPermission(QStringLiteral("admin"), {QString::fromStdString(permission)},
                                               QString::fromStdString(permission)))
            << permission;
    }
}

} // namespace
} // namespace merovin
