#include "platform/os/connectivity.h"

#include "platform/async/clock.h"

#include <QNetworkInformation>

namespace merovin {

namespace {

std::vector<LinkKind> currentLinks(const QNetworkInformation* info)
{
    using Info = QNetworkInformation;
    if (info == nullptr) {
        return {LinkKind::other};
    }
    if (info->reachability() == Info::Reachability::Disconnected) {
        return {LinkKind::none};
    }
    switch (info->transportMedium()) {
    case Info::TransportMedium::Ethernet:
        return {LinkKind::ethernet};
    case Info::TransportMedium::WiFi:
        return {LinkKind::wifi};
    case Info::TransportMedium::Cellular:
        return {LinkKind::mobile};
    case Info::TransportMedium::Bluetooth:
        return {LinkKind::bluetooth};
    default:
        return {LinkKind::other};
    }
}

// Loading the back end takes milliseconds on the UI thread (its plug-ins, their libraries, the system's
// network monitor): a check in the start-up's first second waits until the second is over, so that the
// first window and page are built without it.
constexpr qint64 kFirstLoadAfterMs = 1000;

class SystemConnectivity final : public ConnectivitySource {
public:
    SystemConnectivity() : createdMs_(Clock::instance().monotonicMs()) {}

    QCoro::Task<std::vector<LinkKind>> check() override
    {
        const qint64 waitMs = kFirstLoadAfterMs - (Clock::instance().monotonicMs() - createdMs_);
        if (!loaded_ && waitMs > 0) {
            QCoro::Task<> waiting = Clock::instance().sleep(waitMs);
            co_await std::move(waiting);
        }
        load();
        co_return currentLinks(info_);
    }

private:
    void load()
    {
        if (loaded_) {
            return;
        }
        loaded_ = true;
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        info_ = QNetworkInformation::instance();
        if (info_ == nullptr) {
            return;
        }
        auto report = [this] { emit connectivityChanged(currentLinks(info_)); };
        connect(info_, &QNetworkInformation::reachabilityChanged, this, report);
        connect(info_, &QNetworkInformation::transportMediumChanged, this, report);
    }

    const qint64 createdMs_;
    bool loaded_ = false;
    QNetworkInformation* info_ = nullptr;
};

} // namespace

std::unique_ptr<ConnectivitySource> createSystemConnectivity()
{
    return std::make_unique<SystemConnectivity>();
}

} // namespace merovin
