/*
 * Keeps one optional activity filter in the preferences store under a single key, as the action's
 * name; both coroutines swallow std::exception, so neither a load nor a save reports such a
 * failure to its caller.
 */
#include "app/services/activity/activity_filter_store.h"

#include "platform/async/task_scope.h"
#include "platform/prefs/preferences_store.h"

namespace merovin {

QCoro::Task<std::optional<ActivityAction>> loadActivityAction()
{
    // Declared outside the try so that a throw while opening or reading still leaves an empty
    // value to return.
    std::optional<ActivityAction> action;
    try {
        auto preferences = co_await PreferencesStore::open();
        if (const auto stored = preferences->getString(kActivityFilterMemberKey)) {
            action = activityActionFromName(*stored);
        }
    } catch (const std::exception&) {
    }
    co_return action;
}

QCoro::Task<> saveActivityAction(std::optional<ActivityAction> action)
{
    try {
        auto preferences = co_await PreferencesStore::open();
        if (action) {
            co_await preferences->setString(kActivityFilterMemberKey, activityActionName(*action));
        } else {
            co_await preferences->remove(kActivityFilterMemberKey);
        }
    } catch (const std::exception&) {
    }
}

} // namespace merovin
