#pragma once

#include "app/models/meta_connection.h"

#include <QString>
#include <functional>
#include <optional>

namespace merovin {

class AppLocalizations;

// The rules the social connect controls share in both forms: which control a provider gets, the row's
// subtitle, its action and the label of that action, the account's identity and its initial.
namespace meta_connect {

enum class Control { none, connectButton, connectionRow };
enum class RowAction { none, connect, choosePage, use };

// The connection of the source's provider in the status map, or none.
std::optional<MetaConnection> connectionOf(const MetaConnectionMap& map, AiDraftSource source);
// None for a provider missing or not configured; a button until it was ever connected; else a row.
Control controlFor(const std::optional<MetaConnection>& connection);
bool usable(const MetaConnection& connection);
// "@username", else the name, else none (`nameEvenWhenEmpty`: the designer shows an empty name as it is).
std::optional<QString> identity(const MetaConnection& connection, bool nameEvenWhenEmpty = false);
QString subtitle(const AppLocalizations& texts, const MetaConnection& connection, bool designer);
QString actionLabel(const AppLocalizations& texts, const MetaConnection& connection);
RowAction action(const MetaConnection& connection, bool busy, bool canChoosePage);
// The callback a row action runs: none for RowAction::none.
std::function<void()> runFor(RowAction action, std::function<void()> connect, std::function<void()> choosePage,
                             std::function<void()> use);
// The first user-perceived character of the name without its first "@", upper-cased; "?" when none is left.
QString initialOf(const QString& name);

} // namespace meta_connect

} // namespace merovin
