/*
 * Keeps back handlers in the order they were added and publishes the registry to a widget subtree
 * through a dynamic property. A widget finds the nearest registry with of(), keeps the token from
 * add() and gives it to remove() before its handler becomes invalid.
 */
#include "app/screens/desktop/desktop_back_registry.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace merovin {

namespace {
constexpr const char* kRegistryProperty = "merovinBackRegistry";
}

DesktopBackRegistry::Token DesktopBackRegistry::add(Handler handler)
{
    // Tokens start at 1 and are not reused, so a holder can use 0 for "not registered".
    const Token token = next_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
}

void DesktopBackRegistry::remove(Token token)
{
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
}

bool DesktopBackRegistry::handle() const
{
    // A handler may change the list: ask a copy.
    const auto handlers = handlers_;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        if (it->second && it->second()) {
            return true;
        }
    }
    return false;
}

void DesktopBackRegistry::attach(QWidget* scope)
{
    // Stored as a QObject pointer because of() reads back exactly that type before casting.
    scope->setProperty(kRegistryProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

DesktopBackRegistry* DesktopBackRegistry::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant value = w->property(kRegistryProperty);
        if (value.isValid()) {
            return qobject_cast<DesktopBackRegistry*>(value.value<QObject*>());
        }
    }
    return nullptr;
}

} // namespace merovin
