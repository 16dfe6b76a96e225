#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace merovin {

// The roles the team screens grant, with their permission keys, in the order they are offered.
const QList<std::pair<QString, QStringList>>& permissionPresets();
// Whether `role` names a preset exactly (no other spelling, no hidden characters).
bool isPresetRole(const QString& role);
// The keys of a preset; none for "CUSTOM" or an unknown role.
QStringList permissionPresetKeys(const QString& role);
// The preset whose keys equal `permissions` in any order (a key twice matches none), else "CUSTOM".
QString detectPreset(const QStringList& permissions);
// `permissions` without the owner-only ones, order and repeats kept.
QStringList filterGrantable(const QStringList& permissions);

} // namespace merovin
