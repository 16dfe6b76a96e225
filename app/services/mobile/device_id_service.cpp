#include "app/services/mobile/device_id_service.h"

#include "platform/async/completion.h"
#include "platform/async/task_scope.h"
#include "platform/prefs/preferences_store.h"

#include <QUuid>
#include <optional>

namespace merovin {

namespace {

struct DeviceIdState {
    std::optional<QString> cached;
    std::optional<Completion<QString>> pending;
};

DeviceIdState& state()
{
    static DeviceIdState s;
    return s;
}

QCoro::Task<> resolve(Completion<QString> completion)
{
    try {
        auto preferences = co_await PreferencesStore::open();
        QString id = preferences->getString(DeviceIdService::kPreferenceKey).value_or(QString());
        if (id.isEmpty()) {
            id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
            co_await preferences->setString(DeviceIdService::kPreferenceKey, id);
        }
        if (state().pending == completion) {
            state().cached = id;
            state().pending.reset();
        }
        completion.complete(id);
    } catch (...) {
        if (state().pending == completion) {
            state().pending.reset();
        }
        completion.fail(std::current_exception());
        if (isCancellation(std::current_exception())) {
            throw;
        }
    }
}

} // namespace

QCoro::Task<QString> DeviceIdService::getDeviceId()
{
    DeviceIdState& s = state();
    if (s.cached) {
        co_return QString(*s.cached); // a copy: co_return of an lvalue may move from it
    }
    // A copy: the run may end, and clear the pending one, before this call awaits it.
    Completion<QString> completion = s.pending.value_or(Completion<QString>());
    if (!s.pending) {
        s.pending = completion;
        // Shared by every caller: it runs in the application's scope, not the first caller's.
        TaskScope::application().start([completion] { return resolve(completion); });
    }
    co_return co_await completion.wait();
}

void DeviceIdService::resetForTesting()
{
    state() = DeviceIdState{};
}

} // namespace merovin
