/*
 * Keeps the table that ties each role name to its permission keys and answers lookups in both
 * directions by scanning it. Going from role to keys compares the name exactly; going from keys to
 * role compares sorted copies, so the table and the caller's list keep their order. "CUSTOM" is an
 * answer of detectPreset, not an entry of the table.
 */
#include "app/providers/team_permission_presets.h"

#include "app/providers/acting_account_rules.h"

#include <algorithm>

namespace merovin {

const QList<std::pair<QString, QStringList>>& permissionPresets()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<std::pair<QString, QStringList>> presets = {
        {QStringLiteral("ADMIN"), {"templates.viewAll", "templates.viewAssigned", "templates.create",
                                   "templates.edit",    "templates.delete",       "templates.duplicate",
                                   "passes.viewAll",    "passes.viewAssigned",    "passes.create",
                                   "passes.edit",       "passes.delete",          "passes.import",
                                   "passes.export",     "analytics.view",         "analytics.export",
                                   "settings.view",     "settings.edit",          "settings.apiKeys",
                                   "users.view",        "users.create",           "users.edit",
                                   "users.delete",      "users.managePermissions"}},
        {QStringLiteral("EDITOR"),
         {"templates.viewAll", "templates.create", "templates.edit", "templates.duplicate", "passes.viewAll",
          "passes.create", "passes.edit", "passes.import", "passes.export", "analytics.view", "settings.view"}},
        {QStringLiteral("VIEWER"), {"templates.viewAll", "passes.viewAll", "analytics.view", "settings.view"}},
        {QStringLiteral("TEMPLATE_MANAGER"),
         {"templates.viewAssigned", "templates.edit", "passes.viewAssigned", "passes.create", "passes.edit",
          "passes.import", "analytics.view"}},
    };
    return presets;
}

bool isPresetRole(const QString& role)
{
    const auto& presets = permissionPresets();
    return std::any_of(presets.begin(), presets.end(), [&role](const auto& preset) { return preset.first == role; });
}

QStringList permissionPresetKeys(const QString& role)
{
    for (const auto& [name, keys] : permissionPresets()) {
        // Case counts: "EDITOR" finds its eleven keys, "editor" finds none.
        if (name == role) {
            return keys;
        }
    }
    return {};
}

// For example, settings.view, passes.viewAll, templates.viewAll and analytics.view sort to the
// same list as VIEWER's four keys and give "VIEWER". With passes.edit added no preset is equal, so
// the answer is "CUSTOM". An empty list is "CUSTOM" too, since each preset has keys.
QString detectPreset(const QStringList& permissions)
{
    QStringList sorted = permissions;
    std::sort(sorted.begin(), sorted.end());
    for (const auto& [name, keys] : permissionPresets()) {
        QStringList preset = keys;
        std::sort(preset.begin(), preset.end());
        if (preset == sorted) {
            return name;
        }
    }
    return QStringLiteral("CUSTOM");
}

// Only removes keys that ownerOnlyPermissions() lists; a key unknown to the presets passes
// through.
QStringList filterGrantable(const QStringList& permissions)
{
    QStringList grantable;
    for (const QString& permission : permissions) {
        if (!ownerOnlyPermissions().contains(permission)) {
            grantable.append(permission);
        }
    }
    return grantable;
}

} // namespace merovin
