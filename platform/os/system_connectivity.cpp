#include "platform/os/connectivity.h"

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

class SystemConnectivity final : public ConnectivitySource {
public:
    QCoro::Task<std::vector<LinkKind>> check() override
    {
        load();
        co_return currentLinks(info_);
    }

private:
    // The back end loads its plug-ins and their libraries: at the first check, not on the way to the
    // first window.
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

    bool loaded_ = false;
    QNetworkInformation* info_ = nullptr;
};

} // namespace

std::unique_ptr<ConnectivitySource> createSystemConnectivity()
{
    return std::make_unique<SystemConnectivity>();
}

} // namespace merovin
