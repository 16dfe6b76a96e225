#pragma once

#include "app/models/update_info.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace merovin {

class Clock;

// What the update service reaches outside itself; tests replace each piece.
struct UpdateEnvironment {
    // The running version; none when it could not be read.
    std::function<QCoro::Task<std::optional<QString>>()> runningVersion;
    std::function<bool()> isStoreBuild;
    // The user's temporary folder.
    std::function<QString()> temporaryFolder;
    // Starts the installer detached (no shell); false when it did not start.
    std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
    // Ends the process with the code.
    std::function<void(int code)> exitProcess;
    Clock* clock = nullptr;

    static UpdateEnvironment system();
};

// The manual update of plain installs: check the manifest, download the installer with progress and a
// SHA-256 check, start it and exit. Store builds are refused download and install. The check never
// throws; download and install throw Error (family "updates") with the user-facing reason.
class UpdateService {
public:
    explicit UpdateService(QUrl manifestUrl, UpdateEnvironment environment = UpdateEnvironment::system());

    const QUrl& manifestUrl() const { return manifestUrl_; }

    QCoro::Task<UpdateCheckResult> checkForUpdate();
    // Gives the installer's path; `onProgress` receives fractions from 0 to 1.
    QCoro::Task<QString> downloadInstaller(UpdateInfo info, std::function<void(double)> onProgress);
    QCoro::Task<> installAndExit(QString installerPath);

    // The installer's place: <temp>/Merovin/updates/MerovinSetup-<version>.exe.
    QString installerPath(const QString& version) const;
    // Lower-case hexadecimal SHA-256 of a file, read as a stream; throws when it cannot be read.
    static QString sha256OfFile(const QString& path);

    // The manifest address: MEROVIN_UPDATE_MANIFEST_URL, else /desktop/version on the web app host.
    static QUrl defaultManifestUrl();

private:
    QUrl manifestUrl_;
    UpdateEnvironment env_;
};

} // namespace merovin
