/*
 * Checks the three helpers behind team permission presets: matching a key list to a preset,
 * dropping keys that cannot be granted, and recognising a preset's name as a role. The inputs are
 * mostly built from permissionPresetKeys(), so the cases follow the presets when their keys
 * change.
 */
#include "app/providers/team_permission_presets.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

TEST(TeamPermissionPresets, DetectsAPresetInAnyOrderAndNothingElse)
{
    QStringList viewer = permissionPresetKeys("VIEWER");
    std::reverse(viewer.begin(), viewer.end());
    const QStringList adminAsSent = filterGrantable(permissionPresetKeys("ADMIN"));
    struct Case {
        const char* name;
        QStringList permissions;
        const char* preset;
    };
    // Order does not matter but the exact set and count do: one repeated or missing key turns a
    // preset into CUSTOM. That is why ADMIN is no longer recognised once it has been filtered for
    // sending.
    const Case cases[] = {
        {"VIEWER shuffled", viewer, "VIEWER"},
        {"ADMIN as sent, without settings.apiKeys", adminAsSent, "CUSTOM"},
        {"a key twice", permissionPresetKeys("VIEWER") + QStringList{"passes.viewAll"}, "CUSTOM"},
        {"empty", {}, "CUSTOM"},
        {"EDITOR", permissionPresetKeys("EDITOR"), "EDITOR"},
        {"TEMPLATE_MANAGER", permissionPresetKeys("TEMPLATE_MANAGER"), "TEMPLATE_MANAGER"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detectPreset(c.permissions).toStdString(), c.preset) << c.name;
    }
}

TEST(TeamPermissionPresets, GrantableDropsOwnerOnlyKeysKeepingOrderAndRepeats)
{
    // Of six keys three are dropped, and both copies of "passes.edit" stay in their places.
    EXPECT_EQ(filterGrantable({"passes.edit", "settings.apiKeys", "companies.view", "passes.edit", "users.view",
                               "users.manageAdmins"}),
              (QStringList{"passes.edit", "passes.edit", "users.view"}));
    EXPECT_FALSE(filterGrantable(permissionPresetKeys("ADMIN")).contains("settings.apiKeys"));
    // Exactly one ADMIN key is lost, so filtering removes nothing besides settings.apiKeys.
    EXPECT_EQ(filterGrantable(permissionPresetKeys("ADMIN")).size(), permissionPresetKeys("ADMIN").size() - 1);
}

// An invitation carries a preset's own name only: another spelling, or one with a hidden character, is none.
TEST(TeamPermissionPresets, OnlyAPresetsOwnNameIsARole)
{
    struct Case {
        QString role;
        bool preset;
    };
    // CUSTOM is an answer of detectPreset() and yet not a role. Case, a leading space, a trailing
    // null or a zero-width space each make a name fail.
    const Case cases[] = {
        {"VIEWER", true},
        {"TEMPLATE_MANAGER", true},
        {"viewer", false},
        {"CUSTOM", false},
        {"owner", false},
        {QStringLiteral("owner") + QChar(u'\0'), false},
        {QStringLiteral("VIEWER") + QChar(u'\0'), false},
        {QStringLiteral("ADMIN") + QChar(0x200B), false},
        {" EDITOR", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // The hex form makes hidden characters visible in a failure message.
        EXPECT_EQ(isPresetRole(c.role), c.preset) << c.role.toUtf8().toHex().toStdString();
    }
}

} // namespace
