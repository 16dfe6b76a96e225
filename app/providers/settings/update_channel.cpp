/*
 * Runs the check, the download and the install of an update against the one UpdateService it owns.
 */
#include "app/providers/settings/update_channel.h"

#include "app/services/update/update_service.h"

namespace merovin {

// An empty `make` selects the default manifest; a given one must return a service, since the
// methods use it without a null test.
UpdateChannel::UpdateChannel(const std::function<std::unique_ptr<UpdateService>()>& make)
    : service_(make ? make() : std::make_unique<UpdateService>(UpdateService::defaultManifestUrl()))
{
}

// Defined where UpdateService is complete, which unique_ptr needs to delete it.
UpdateChannel::~UpdateChannel() = default;

QCoro::Task<UpdateCheckResult> UpdateChannel::checkForUpdate()
{
    return service_->checkForUpdate();
}

QCoro::Task<QString> UpdateChannel::downloadInstaller(UpdateInfo info, std::function<void(double)> onProgress)
{
    return service_->downloadInstaller(std::move(info), std::move(onProgress));
}

QCoro::Task<> UpdateChannel::installAndExit(QString installerPath)
{
    return service_->installAndExit(std::move(installerPath));
}

} // namespace merovin
