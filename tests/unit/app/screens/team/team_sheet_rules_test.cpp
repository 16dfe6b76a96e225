/*
 * Checks the rules behind the team sheets: which location is primary as locations are ticked and
 * unticked, which texts pass as an invite address, and which permission keys are sent for a role.
 * The location steps run on one selection, so each row of that table starts from the result of the
 * row before it.
 */
#include "app/providers/team_permission_presets.h"
#include "app/screens/team/team_sheet_rules.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(TeamSheetRules, ThePrimaryLocationFollowsTheSelection)
{
    struct Step {
        const char* id;
        bool select;
        QStringList selected;
        std::optional<QString> primary;
        bool mark;
    };
    // The first location ticked becomes primary and later ones do not displace it. Unticking
    // "studio" hands the role to "front", the first one left, and unticking the last clears it.
    // The mark shows from two selected locations upwards.
    const std::vector<Step> steps = {
        {"studio", true, {"studio"}, "studio", false},
        {"front", true, {"studio", "front"}, "studio", true},
        {"split", true, {"studio", "front", "split"}, "studio", true},
        {"studio", false, {"front", "split"}, "front", true},
        {"split", false, {"front"}, "front", false},
        {"front", false, {}, std::nullopt, false},
    };
    TeamLocationSelection selection;
    for (const Step& step : steps) {
        selection = toggleTeamLocation(selection, step.id, step.select);
        EXPECT_EQ(selection.selected, step.selected) << step.id;
        EXPECT_EQ(selection.primary, step.primary) << step.id;
        EXPECT_EQ(showsPrimaryMark(selection), step.mark) << step.id;
    }
    // Here the primary is not the first in the list, so removing "studio" shows that a primary
    // still selected is left alone.
    TeamLocationSelection chosen{{"studio", "front"}, "front"};
    EXPECT_EQ(toggleTeamLocation(chosen, "studio", false).primary, "front") << "another primary stays";
}

TEST(TeamSheetRules, InviteAddressesNeedAnAt)
{
    // Outer spaces are tolerated, while a space inside the address is refused.
    EXPECT_TRUE(isInviteEmail("  ana@example.test "));
    EXPECT_TRUE(isInviteEmail("ana.horvat+desk@mail.example.hr"));
    for (const char* refused : {"ana.example.test", "   ", "x@", "@example.test", "ana@example", "ana@example.",
                                "ana@.test", "ana@@example.test", "ana horvat@example.test"}) {
        EXPECT_FALSE(isInviteEmail(QString::fromLatin1(refused))) << refused;
    }
}

TEST(TeamSheetRules, SentPermissionsNeverCarryOwnerOnlyKeys)
{
    EXPECT_EQ(invitePermissions("VIEWER"),
              QStringList({"templates.viewAll", "passes.viewAll", "analytics.view", "settings.view"}));
    EXPECT_FALSE(invitePermissions("ADMIN").contains("settings.apiKeys"));
    // Exactly one key of the preset is held back for an invited ADMIN.
    EXPECT_EQ(invitePermissions("ADMIN").size(), permissionPresetKeys("ADMIN").size() - 1);
    // CUSTOM sends the given list in its order without companies.edit; EDITOR ignores the list and
    // sends its preset.
    const QStringList custom = {"passes.viewAll", "companies.edit", "members.view"};
    EXPECT_EQ(editedPermissions("CUSTOM", custom), QStringList({"passes.viewAll", "members.view"}));
    EXPECT_EQ(editedPermissions("EDITOR", custom), permissionPresetKeys("EDITOR"));
}

} // namespace
} // namespace merovin
