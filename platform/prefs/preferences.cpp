#include "platform/prefs/preferences.h"

namespace merovin {

QCoro::Task<> Preferences::set(const QString& key, PreferenceValue value)
{
    store(key, std::move(value));
    co_return;
}

QCoro::Task<> Preferences::remove(const QString& key)
{
    store(key, std::nullopt);
    co_return;
}

QCoro::Task<> Preferences::reload()
{
    load();
    co_return;
}

} // namespace merovin
