/*
 * Reads and writes a template scope in the preferences under a key the caller picks. Nothing is
 * cached, and standard exceptions end here, so a caller is not told of a failure.
 */
#include "app/services/templates/template_scope_store.h"

#include "platform/prefs/preferences_store.h"

namespace merovin {

QCoro::Task<TemplateScope> loadTemplateScope(QString key)
{
    std::optional<TemplateScope> scope;
    try {
        auto preferences = co_await PreferencesStore::open();
        if (const auto stored = preferences->getString(key)) {
            scope = templateScopeFromName(*stored);
        }
    } catch (const std::exception&) {
    }
    // A failed read, an absent entry and an unrecognised name all leave scope empty and get the
    // key's default.
    co_return scope.value_or(defaultScopeFor(key));
}

QCoro::Task<> saveTemplateScope(QString key, TemplateScope scope)
{
    try {
        auto preferences = co_await PreferencesStore::open();
        co_await preferences->setString(key, templateScopeName(scope));
    } catch (const std::exception&) {
    }
}

} // namespace merovin
