/*
 * Runs an update in three steps that the caller chains: checkForUpdate yields the manifest's
 * UpdateInfo, downloadInstaller turns that into a verified file and returns its path, and
 * installAndExit starts that file and ends the process. The running version, store check,
 * temporary folder, process start, exit and clock are reached through env_, while network and file
 * access are used directly. The steps share no progress state; what carries over between calls is
 * the installer file on disk, which a later download reuses if its digest matches.
 */
#include "app/services/update/update_service.h"
#include "platform/async/scope_link.h"
#include "platform/files/owner_only.h"

#include "app/config/auth_endpoints.h"
#include "app/config/build_info.h"
#include "app/config/package_identity.h"
#include "app/log/log_categories.h"
#include "app/utils/exception_text.h"
#include "app/utils/http_text.h"
#include "platform/async/clock.h"
#include "platform/errors/error.h"
#include "platform/files/app_folders.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "platform/process/run_process.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <stdexcept>

namespace merovin {

namespace {

constexpr qint64 kManifestLimitMs = 30'000;
// Bounds the wait for the first sign of an answer, not the length of the download.
constexpr qint64 kDownloadStartLimitMs = 30'000;
constexpr qint64 kExitDelayMs = 500;
const char* const kStoreRefusal = "Updates come from the Microsoft Store";

void logLine(const QString& line)
{
    qCDebug(lcUpdate).noquote() << line;
}

} // namespace

UpdateEnvironment UpdateEnvironment::system()
{
    UpdateEnvironment env;
    env.runningVersion = []() -> QCoro::Task<std::optional<QString>> {
        // The load has to finish before loaded() and version() are asked; a failed load becomes an
        // empty version instead of a wrong one.
        co_await BuildInfo::load();
        if (!BuildInfo::loaded()) {
            co_return std::nullopt;
        }
        co_return BuildInfo::version();
    };
    env.isStoreBuild = [] { return PackageIdentity::isPackaged(); };
    // The qualification is needed: inside this struct the plain name would find the data member
    // temporaryFolder, not the free function.
    env.temporaryFolder = [] { return merovin::temporaryFolder(); };
    env.startDetached = [](const QString& program, const QStringList& arguments) {
        return startDetachedProcess(program, arguments).has_value();
    };
    env.exitProcess = [](int code) { QCoreApplication::exit(code); };
    return env;
}

UpdateService::UpdateService(QUrl manifestUrl, UpdateEnvironment environment)
    : manifestUrl_(std::move(manifestUrl)), env_(std::move(environment))
{
    // system() leaves the clock null, so the default is filled in here and the other methods use
    // env_.clock without checking it.
    if (env_.clock == nullptr) {
        env_.clock = &Clock::instance();
    }
}

QUrl UpdateService::defaultManifestUrl()
{
    const QString configured = qEnvironmentVariable("MEROVIN_UPDATE_MANIFEST_URL");
    // A variable that is set but empty counts as not set.
    if (!configured.isEmpty()) {
        return QUrl(configured);
    }
    return QUrl(AuthEndpoints::current().webAppUrl + QStringLiteral("/desktop/version"));
}

// The version goes into the name unchecked, so a caller must have validated it first, as
// downloadInstaller does with isPlainVersion; a version holding path separators would otherwise
// change the folder.
QString UpdateService::installerPath(const QString& version) const
{
    return QDir(env_.temporaryFolder())
        .filePath(QStringLiteral("Merovin/updates/MerovinSetup-") + version + QStringLiteral(".exe"));
}

QString UpdateService::sha256OfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error({"updates", "unreadable-file"},
                    "cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the device to its end in pieces, so a large installer is never held in memory whole.
    if (!hash.addData(&file)) {
        throw Error({"updates", "unreadable-file"}, "cannot read " + path.toStdString());
    }
    return QString::fromLatin1(hash.result().toHex());
}

QCoro::Task<UpdateCheckResult> UpdateService::checkForUpdate()
{
    UpdateCheckResult result;
    const std::optional<QString> running = co_await env_.runningVersion();
    // Without a running version there is nothing to compare against, so the check ends before any
    // request is made.
    if (!running) {
        result.currentVersion = QStringLiteral("unknown");
        result.error = QStringLiteral("Could not read the running version");
        result.currentVersionUnknown = true;
        logLine(*result.error);
        co_return result;
    }
    result.currentVersion = *running;
    try {
        HttpClient client({}, {kManifestLimitMs, env_.clock});
        HttpHeaders headers;
        headers.set("Accept", "application/json");
        const HttpResponse response = co_await client.get(manifestUrl_, headers);
        if (response.status != 200) {
            result.error = QStringLiteral("Manifest endpoint returned HTTP ") + QString::number(response.status);
        } else {
            const auto json = parseJson(utf8Body(response.body).toStdString());
            if (!json) {
                // Thrown to reach the general handler below, which turns it into result.error like
                // other failures.
                throw Error({"updates", "malformed-manifest"}, "FormatException: the manifest is not valid JSON");
            }
            if (!json->is_object()) {
                result.error = QStringLiteral("Malformed manifest response (not a JSON object)");
            } else {
                result.latest = UpdateInfo::fromJson(*json);
            }
        }
    } catch (const HttpTimeoutError&) {
        result.error = QStringLiteral("Update check timed out");
    } catch (...) {
        // A cancellation must reach the awaiting code; stored as an error text, it would look like
        // an ordinary failed check.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        result.error = exceptionText(std::current_exception());
    }
    // A failed check leaves no `latest` behind. Without an error, control has passed the
    // assignment of `latest` above, which the log line in the other branch relies on.
    if (result.error) {
        result.latest.reset();
        logLine(QStringLiteral("check failed: ") + *result.error);
    } else {
        logLine(QStringLiteral("running ") + result.currentVersion + QStringLiteral(", latest ") +
                result.latest->version);
    }
    co_return result;
}

QCoro::Task<QString> UpdateService::downloadInstaller(UpdateInfo info, std::function<void(double)> onProgress)
{
    if (env_.isStoreBuild()) {
        throw Error({"updates", "store-build"}, kStoreRefusal);
    }
    // The version becomes part of the file name: only plain versions pass.
    if (!isPlainVersion(info.version)) {
        throw Error({"updates", "not-plain-version"}, "The update's version is not a plain version");
    }
    // An installer that cannot be checked is not run.
    if (!info.sha256 || info.sha256->trimmed().isEmpty()) {
        throw Error({"updates", "no-digest"}, "The update carries no SHA-256 digest");
    }
    const QString path = installerPath(info.version);
    makeOwnerOnlyFolders(QFileInfo(path).absolutePath());
    auto report = [&onProgress](double value) {
        if (onProgress) {
            onProgress(value);
        }
    };

    // A file left by an earlier call is reused only if its digest matches, which saves the
    // download. Anything else, including a partial file from an interrupted download, is removed
    // and fetched again.
    if (QFile::exists(path) && info.sha256) {
        QString existing;
        try {
            existing = sha256OfFile(path);
        } catch (...) {
            // Synchronous: an unreadable file is downloaded again.
        }
        if (!existing.isEmpty() && existing.compare(*info.sha256, Qt::CaseInsensitive) == 0) {
            report(1.0);
            co_return path;
        }
        QFile::remove(path);
    }

    // Declared before the reply so that it is destroyed after it; the manager must outlive the
    // reply it created.
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(info.url)};
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reply->abort();
        throw Error({"updates", "unwritable-file"},
                    "cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    }
    bool started = false;
    bool timedOut = false;
    qint64 received = 0;
    std::optional<qint64> expected;
    QString writeError;
    QNetworkReply* raw = reply.get();
    // Fires once after 30 s and aborts only if neither headers nor data have arrived. A slow
    // download that has begun may take longer than that.
    TimerHandle startLimit = env_.clock->singleShot(kDownloadStartLimitMs, [raw, &started, &timedOut] {
        if (!started) {
            timedOut = true;
            raw->abort();
        }
    });
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [&] {
        started = true;
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        // The server's length wins over the manifest's size. With neither, no fractions are
        // reported until the final 1.0.
        if (length.isValid() && length.toLongLong() > 0) {
            expected = length.toLongLong();
        } else {
            expected = info.size;
        }
    });
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [&] {
        started = true;
        // The body of an error page must not land in the installer file; the status is judged
        // after the reply has finished.
        if (raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
            return;
        }
        const QByteArray chunk = raw->readAll();
        if (file.write(chunk) != chunk.size()) {
            writeError = file.errorString();
            raw->abort();
            return;
        }
        received += chunk.size();
        if (expected && *expected > 0) {
            // 5 MB received of 20 MB expected reports 0.25. The cap keeps the value at 1 when the
            // expected size was too small.
            report(std::min(1.0, static_cast<double>(received) / static_cast<double>(*expected)));
        }
    });
    co_await qCoro(raw).waitForFinished();
    // The timer's callback holds the raw reply and references to locals, so it is cancelled as
    // soon as the wait is over.
    startLimit.cancel();
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // This and the write error are tested before the reply's own error, because both end in
    // abort(), which would otherwise show up only as a cancelled operation.
    if (timedOut) {
        file.close();
        throw Error({"updates", "download-timeout"}, "Installer download timed out");
    }
    if (!writeError.isEmpty()) {
        file.close();
        throw Error({"updates", "unwritable-file"}, "cannot write the installer: " + writeError.toStdString());
    }
    // Tested before raw->error(), since Qt also reports an HTTP 404 as an error and the message
    // would lose the status. Status 0 means no HTTP status was received; that case falls through
    // to the next check.
    if (status != 0 && status != 200) {
        file.close();
        QFile::remove(path);
        throw Error({"updates", "download-failed"}, "Installer download returned HTTP " + std::to_string(status));
    }
    if (raw->error() != QNetworkReply::NoError) {
        file.close();
        throw Error({"updates", "download-failed"}, raw->errorString().toStdString());
    }
    // Picks up bytes that arrived without being handled by the readyRead slot. They must be
    // written before the file is closed and hashed.
    const QByteArray rest = raw->readAll();
    file.write(rest);
    if (!file.flush()) {
        file.close();
        throw Error({"updates", "unwritable-file"}, "cannot write the installer: " + file.errorString().toStdString());
    }
    file.close();
    if (info.sha256) {
        // Hashes the file as it lies on disk, after closing it, so the check covers what was
        // really stored. On a mismatch the file is removed and no path is returned.
        const QString actual = sha256OfFile(path);
        if (actual.compare(*info.sha256, Qt::CaseInsensitive) != 0) {
            QFile::remove(path);
            throw Error({"updates", "digest-mismatch"}, ("Downloaded installer SHA-256 mismatch: expected " +
                                                         *info.sha256 + QStringLiteral(", got ") + actual)
                                                            .toStdString());
        }
    }
    report(1.0);
    co_return path;
}

QCoro::Task<> UpdateService::installAndExit(QString installerPath)
{
    if (env_.isStoreBuild()) {
        throw Error({"updates", "store-build"}, kStoreRefusal);
    }
    if (!QFile::exists(installerPath)) {
        throw Error({"updates", "installer-missing"},
                    "Installer not found at expected path: " + installerPath.toStdString());
    }
    const QStringList arguments = {QStringLiteral("/SILENT"), QStringLiteral("/NORESTART"),
                                   QStringLiteral("/CLOSEAPPLICATIONS"), QStringLiteral("/RESTARTAPPLICATIONS")};
    // If the start fails, this throws before the exit below, so the application keeps running.
    if (!env_.startDetached(installerPath, arguments)) {
        throw Error({"updates", "installer-not-started"}, "The installer could not be started");
    }
    // Leaves half a second between starting the installer and asking this process to quit with
    // code 0.
    co_await env_.clock->sleep(kExitDelayMs);
    env_.exitProcess(0);
}

} // namespace merovin
