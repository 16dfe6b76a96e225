/*
 * Keeps the desk's default template in three preference keys: its id, its record as JSON text and
 * a flag that one was chosen. Setting and clearing also go through TemplatePreferenceService,
 * which holds a second copy of the id and tells its listeners; clearing empties the active set as
 * well. hasSelectedDefaultTemplate is a question that can write, since it clears a default it
 * rejects.
 */
#include "app/services/templates/default_template_service.h"

#include "app/models/template_serialization.h"
#include "app/services/templates/active_template_set.h"
#include "app/services/templates/template_preference_service.h"
#include "platform/errors/error.h"
#include "platform/json/json.h"
#include "platform/prefs/preferences_store.h"

namespace merovin {

namespace {

// For uid "u7" the key is skippedTemplateSetup_u7; a missing or empty uid uses the bare key, so
// signed-out callers share one flag.
QString skippedKeyFor(const std::optional<QString>& uid)
{
    return uid && !uid->isEmpty() ? DefaultTemplateService::kSkippedKey + QLatin1Char('_') + *uid
                                  : DefaultTemplateService::kSkippedKey;
}

} // namespace

// Owner "a1" against account "b2" is refused, while "a1" against no account passes: an unknown
// side counts as a match.
bool templateSelectionBelongsToUser(const std::optional<QString>& ownerId, const std::optional<QString>& accountId)
{
    if (ownerId && accountId && !ownerId->isEmpty() && !accountId->isEmpty()) {
        return *ownerId == *accountId;
    }
    return true;
}

QCoro::Task<> DefaultTemplateService::setDefaultTemplate(TemplateRecord record)
{
    const std::string json = toText(templateRecordToJson(record));
    const auto id = templateText(record, "id");
    if (!id) {
        throw Error({"templates", "no-id"}, "the default template has no id");
    }
    auto preferences = co_await PreferencesStore::open();
    co_await preferences->setString(kIdKey, *id);
    co_await preferences->setString(kDataKey, QString::fromStdString(json));
    // The flag is written last, so a first save that stops halfway leaves no flag and
    // hasSelectedDefaultTemplate answers false.
    co_await preferences->setBool(kSelectedKey, true);
    co_await TemplatePreferenceService::setDefaultTemplateId(*id);
}

QCoro::Task<std::optional<QString>> DefaultTemplateService::getDefaultTemplateId()
{
    auto preferences = co_await PreferencesStore::open();
    co_return preferences->getString(kIdKey);
}

QCoro::Task<std::optional<TemplateRecord>> DefaultTemplateService::getDefaultTemplateData()
{
    auto preferences = co_await PreferencesStore::open();
    const auto data = preferences->getString(kDataKey);
    co_return data ? templateRecordFromJsonText(*data) : std::nullopt;
}

QCoro::Task<> DefaultTemplateService::clearDefaultTemplate()
{
    auto preferences = co_await PreferencesStore::open();
    co_await preferences->remove(kIdKey);
    co_await preferences->remove(kDataKey);
    // The flag goes last here too: if an earlier removal throws, it still stands, and
    // hasSelectedDefaultTemplate then finds it without an id and clears again.
    co_await preferences->remove(kSelectedKey);
    co_await TemplatePreferenceService::clearDefaultTemplate();
    co_await ActiveTemplateSet::clear();
}

QCoro::Task<bool> DefaultTemplateService::hasSelectedDefaultTemplate(std::optional<QString> accountId)
{
    auto preferences = co_await PreferencesStore::open();
    // An absent flag compares unequal to true, so it answers false without clearing anything.
    if (preferences->getBool(kSelectedKey) != true) {
        co_return false;
    }
    const auto id = preferences->getString(kIdKey);
    const auto data = preferences->getString(kDataKey);
    if (!id || id->isEmpty() || !data || data->isEmpty()) {
        co_await clearDefaultTemplate();
        co_return false;
    }
    std::optional<QString> owner;
    // A record without a text userId leaves the owner unset, which the check below accepts for
    // every account.
    if (const auto record = templateRecordFromJsonText(*data)) {
        owner = templateText(*record, "userId");
    }
    if (templateSelectionBelongsToUser(owner, accountId)) {
        co_return true;
    }
    co_await clearDefaultTemplate();
    co_return false;
}

QCoro::Task<bool> DefaultTemplateService::hasSkippedTemplateSetup(std::optional<QString> uid)
{
    auto preferences = co_await PreferencesStore::open();
    co_return preferences->getBool(skippedKeyFor(uid)).value_or(false);
}

QCoro::Task<> DefaultTemplateService::markTemplateSetupSkipped(std::optional<QString> uid)
{
    auto preferences = co_await PreferencesStore::open();
    co_await preferences->setBool(skippedKeyFor(uid), true);
}

} // namespace merovin
