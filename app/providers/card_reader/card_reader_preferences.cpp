#include "app/providers/card_reader/card_reader_preferences.h"

#include "app/log/log_categories.h"
#include "app/services/templates/template_scope_store.h"
#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/preferences_store.h"

#include <QCoroTask>
#include <QDebug>

namespace merovin::reader_preferences {

namespace {

QCoro::Task<> writeBool(std::shared_ptr<Preferences> store, QString key, std::optional<bool> value)
{
    try {
        if (value) {
            co_await store->setBool(key, *value);
        } else {
            co_await store->remove(key);
        }
    } catch (const std::exception& error) {
        qCDebug(lcReader).noquote() << "preference not written:" << key << error.what();
    }
}

QCoro::Task<> writeText(std::shared_ptr<Preferences> store, QString key, QString value)
{
    try {
        co_await store->setString(key, value);
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
    }
}

} // namespace

std::shared_ptr<Preferences> orProcessStore(std::shared_ptr<Preferences> store)
{
    if (store) {
        return store;
    }
    try {
        return PreferencesStore::openNow();
    } catch (const std::exception& error) {
        qCDebug(lcReader).noquote() << QStringLiteral("preferences unavailable: ") + QString::fromUtf8(error.what());
        return nullptr;
    }
}

void saveFlag(const std::shared_ptr<Preferences>& store, const QString& key, std::optional<bool> value)
{
    if (!store) {
        return;
    }
    TaskScope::application().start([store, key, value] { return writeBool(store, key, value); });
}

void saveText(const std::shared_ptr<Preferences>& store, const QString& key, const QString& value)
{
    if (!store) {
        return;
    }
    TaskScope::application().start([store, key, value] { return writeText(store, key, value); });
}

QCoro::Task<> saveValidationScope(TemplateScope scope)
{
    return saveTemplateScope(kValidationTemplateScopeKey, scope);
}

} // namespace merovin::reader_preferences
