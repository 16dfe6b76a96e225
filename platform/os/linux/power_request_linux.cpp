#include "platform/os/power_request.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QString>
#include <map>
#include <memory>
#include <unistd.h>

namespace merovin::os {

namespace {

// A logind "sleep" inhibitor of the "block" kind: held while its file descriptor is open.
class LogindSleepInhibitor final : public PowerRequestApi {
public:
    ~LogindSleepInhibitor() override
    {
        for (auto& [handle, request] : requests_) {
            closeDescriptor(request);
        }
    }

    Handle create(const std::string& reason) override
    {
        if (!QDBusConnection::systemBus().isConnected()) {
            return 0;
        }
        const Handle handle = nextHandle_++;
        requests_[handle] = Request{QString::fromStdString(reason)};
        return handle;
    }

    bool set(Handle handle) override
    {
        auto found = requests_.find(handle);
        if (found == requests_.end()) {
            return false;
        }
        found->second.wanted = true;
        if (found->second.descriptor >= 0 || found->second.pending) {
            return true;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
        call << QStringLiteral("sleep") << QStringLiteral("Merovin") << found->second.reason << QStringLiteral("block");
        // Asked without waiting: the descriptor is kept when the answer comes and the request is still wanted.
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call, 5000));
        found->second.pending = true;
        std::weak_ptr<bool> alive = alive_;
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this, alive, handle, watcher] {
            watcher->deleteLater();
            if (alive.expired()) {
                return;
            }
            const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
            auto request = requests_.find(handle);
            if (request == requests_.end()) {
                return;
            }
            request->second.pending = false;
            if (reply.isValid() && reply.value().isValid() && request->second.wanted) {
                request->second.descriptor = ::dup(reply.value().fileDescriptor());
            }
        });
        return true;
    }

    bool clear(Handle handle) override
    {
        auto found = requests_.find(handle);
        if (found == requests_.end()) {
            return false;
        }
        found->second.wanted = false;
        closeDescriptor(found->second);
        return true;
    }

    void close(Handle handle) override
    {
        auto found = requests_.find(handle);
        if (found != requests_.end()) {
            closeDescriptor(found->second);
            requests_.erase(found);
        }
    }

private:
    struct Request {
        QString reason;
        int descriptor = -1;
        bool wanted = false;
        bool pending = false;
    };

    static void closeDescriptor(Request& request)
    {
        if (request.descriptor >= 0) {
            ::close(request.descriptor);
            request.descriptor = -1;
        }
    }

    Handle nextHandle_ = 1;
    std::map<Handle, Request> requests_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace

std::unique_ptr<PowerRequestApi> PowerRequestApi::createDefault()
{
    return std::make_unique<LogindSleepInhibitor>();
}

} // namespace merovin::os
