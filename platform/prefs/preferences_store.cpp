#include "platform/prefs/preferences_store.h"

#include "platform/files/app_folders.h"
#include "platform/prefs/file_preferences.h"

#include <QDir>

namespace merovin {

namespace {

std::shared_ptr<Preferences>& instance()
{
    static std::shared_ptr<Preferences> store;
    return store;
}

} // namespace

QCoro::Task<std::shared_ptr<Preferences>> PreferencesStore::open()
{
    co_return openNow();
}

std::shared_ptr<Preferences> PreferencesStore::openNow()
{
    auto& store = instance();
    if (!store) {
        store = std::make_shared<FilePreferences>(defaultFilePath());
    }
    return store;
}

void PreferencesStore::setInstance(std::shared_ptr<Preferences> store)
{
    instance() = std::move(store);
}

QString PreferencesStore::defaultFilePath()
{
    return QDir(appConfigFolder()).filePath(QStringLiteral("preferences.json"));
}

} // namespace merovin
