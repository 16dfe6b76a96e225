#pragma once

#include "app/models/update_info.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

namespace merovin {

class UpdateService;

// One run of the manual update: check, download with progress, install and exit.
class UpdateChannel {
public:
    // The service `make` gives; without `make`, the manifest of the build.
    explicit UpdateChannel(const std::function<std::unique_ptr<UpdateService>()>& make = {});
    ~UpdateChannel();

    QCoro::Task<UpdateCheckResult> checkForUpdate();
    // Gives the installer's path; `onProgress` receives fractions from 0 to 1.
    QCoro::Task<QString> downloadInstaller(UpdateInfo info, std::function<void(double)> onProgress);
    QCoro::Task<> installAndExit(QString installerPath);

private:
    std::unique_ptr<UpdateService> service_;
};

} // namespace merovin
