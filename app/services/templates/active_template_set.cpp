/*
 * Keeps a list of template ids in the preferences, as JSON array text under one key, and mirrors
 * it in a shared notifier. initialize publishes the stored list; save and clear publish first and
 * store afterwards, so observers don't wait for the disk. A storage failure is logged and not
 * passed on.
 */
#include "app/services/templates/active_template_set.h"

#include "app/log/log_categories.h"
#include "platform/json/json.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>

namespace merovin {

SavedTemplateSetNotifier& ActiveTemplateSet::saved()
{
    // Created on first use and not deleted, so the reference stays valid until the process ends,
    // even during static destruction.
    static auto* notifier = new SavedTemplateSetNotifier();
    return *notifier;
}

QCoro::Task<QStringList> ActiveTemplateSet::read()
{
    QStringList ids;
    try {
        auto preferences = co_await PreferencesStore::open();
        const auto stored = preferences->getString(kKey);
        if (stored) {
            const auto json = parseJson(stored->toUtf8());
            if (json && json->is_array()) {
                for (const Json& element : *json) {
                    // Elements that aren't strings are skipped, and text that isn't a JSON array
                    // gives an empty list.
                    if (element.is_string()) {
                        ids.append(QString::fromStdString(element.get<std::string>()));
                    }
                }
            }
        }
    } catch (const std::exception& error) {
        qCDebug(lcTemplates) << "ActiveTemplateSet: could not read the set:" << error.what();
        // Drops ids gathered before the exception, so a failed read doesn't return part of the
        // list.
        ids.clear();
    }
    co_return ids;
}

QCoro::Task<QStringList> ActiveTemplateSet::initialize()
{
    QStringList ids = co_await read();
    saved().setValue(ids);
    co_return ids;
}

QCoro::Task<> ActiveTemplateSet::save(QStringList ids)
{
    // Keeps the first of each id in the given order: "a", "", "b", "a" becomes "a", "b".
    QStringList cleaned;
    for (const QString& id : ids) {
        if (!id.isEmpty() && !cleaned.contains(id)) {
            cleaned.append(id);
        }
    }
    saved().setValue(cleaned);
    try {
        Json array = Json::array();
        for (const QString& id : cleaned) {
            array.push_back(id.toStdString());
        }
        auto preferences = co_await PreferencesStore::open();
        co_await preferences->setString(kKey, QString::fromStdString(toText(array)));
    } catch (const std::exception& error) {
        qCDebug(lcTemplates) << "ActiveTemplateSet: could not store the set:" << error.what();
    }
}

QCoro::Task<> ActiveTemplateSet::clear()
{
    saved().setValue({});
    try {
        auto preferences = co_await PreferencesStore::open();
        co_await preferences->remove(kKey);
    } catch (const std::exception& error) {
        qCDebug(lcTemplates) << "ActiveTemplateSet: could not remove the set:" << error.what();
    }
}

} // namespace merovin
