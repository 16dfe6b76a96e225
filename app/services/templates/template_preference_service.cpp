/*
 * Writes or removes the stored id first and tells listeners only after that succeeded, so a failed
 * write leaves the notifier at its previous value.
 */
#include "app/services/templates/template_preference_service.h"

#include "platform/prefs/preferences_store.h"

namespace merovin {

DefaultTemplateIdNotifier& TemplatePreferenceService::defaultTemplateIdNotifier()
{
    // Created on first use and not deleted, so the reference stays valid for the whole run, even
    // during static destruction.
    static auto* notifier = new DefaultTemplateIdNotifier();
    return *notifier;
}

QCoro::Task<bool> TemplatePreferenceService::setDefaultTemplateId(QString id)
{
    try {
        auto preferences = co_await PreferencesStore::open();
        co_await preferences->setString(kKey, id);
    } catch (const std::exception&) {
        co_return false;
    }
    defaultTemplateIdNotifier().setValue(id);
    co_return true;
}

QCoro::Task<bool> TemplatePreferenceService::clearDefaultTemplate()
{
    try {
        auto preferences = co_await PreferencesStore::open();
        co_await preferences->remove(kKey);
    } catch (const std::exception&) {
        co_return false;
    }
    defaultTemplateIdNotifier().setValue(std::nullopt);
    co_return true;
}

} // namespace merovin
