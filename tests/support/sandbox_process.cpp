/*
 * Runs the sandbox back end as a child process, or takes the addresses of an external one from the
 * environment, and tells tests where each service is. start() decides between the two; start() and
 * restart() both end in launch(), which learns the addresses from the first two lines the process
 * prints. stop() and kill() collect stderr and drop the process object, but leave the data folder,
 * API key and last base URL in place, because restart() builds its arguments from them.
 */
#include "tests/support/sandbox_process.h"

#include "tests/support/test_paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace merovin::test {

SandboxProcess::~SandboxProcess()
{
    // Gives the process the chance to end by itself; destroying a running QProcess would kill it
    // outright. The temporary folder goes afterwards, with data_.
    stop();
}

QString SandboxProcess::executablePath()
{
    const QString named = qEnvironmentVariable("MEROVIN_SANDBOX");
    if (!named.isEmpty()) {
        return named;
    }
#ifdef Q_OS_WIN
    return binDirectory() + QStringLiteral("/sandbox.exe");
#else
    return binDirectory() + QStringLiteral("/sandbox");
#endif
}

bool SandboxProcess::isRunning() const
{
    // An external back end counts as running without being contacted.
    return external_ || (process_ && process_->state() == QProcess::Running);
}

QString SandboxProcess::dataDirectory() const
{
    return data_ ? data_->path() : QString();
}

QByteArray SandboxProcess::adminKey() const
{
    if (!data_) {
        return {};
    }
    // Read anew on each call rather than cached; a missing or unreadable file gives an empty key.
    QFile file(data_->path() + QStringLiteral("/admin.key"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

namespace {

QString withoutTrailingSlash(QString url)
{
    url = url.trimmed();
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    return url;
}

std::optional<BackendService> serviceNamed(const QString& name)
{
    static const QMap<QString, BackendService> names = {{QStringLiteral("auth"), BackendService::auth},
                                                        {QStringLiteral("documents"), BackendService::documents},
                                                        {QStringLiteral("storage"), BackendService::storage},
                                                        {QStringLiteral("search"), BackendService::search},
                                                        {QStringLiteral("api"), BackendService::api}};
    // Case and outer spaces do not matter: " Auth" finds auth. Dereferencing a QMap iterator gives
    // the value, not the key.
    const auto it = names.find(name.trimmed().toLower());
    return it == names.end() ? std::nullopt : std::optional<BackendService>(*it);
}

} // namespace

QString SandboxProcess::serviceUrl(BackendService service) const
{
    // For the sandbox process the map is empty, so every service has the base address.
    return serviceUrls_.value(service, baseUrl_);
}

bool SandboxProcess::start(const SandboxProcessOptions& options, int timeoutMs)
{
    // Must come first: it ends a process still using the old data folder, which is deleted when
    // data_ is replaced below, and it resets external_ so that the environment decides afresh.
    stop();
    options_ = options;
    serviceUrls_.clear();
    const QString external = qEnvironmentVariable("MEROVIN_TEST_BACKEND_URL");
    if (!external.isEmpty()) {
        external_ = true;
        apiKey_ = qEnvironmentVariable("MEROVIN_TEST_API_KEY");
        for (const QString& part : external.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const qsizetype equals = part.indexOf(QLatin1Char('='));
            const auto service = equals > 0 ? serviceNamed(part.left(equals)) : std::nullopt;
            if (service) {
                serviceUrls_.insert(*service, withoutTrailingSlash(part.mid(equals + 1)));
            } else if (equals < 0 || !part.left(equals).contains(QLatin1Char(':'))) {
                baseUrl_ = withoutTrailingSlash(part);
            } else {
                error_ = QStringLiteral("MEROVIN_TEST_BACKEND_URL names an unknown service: %1").arg(part);
                return false;
            }
        }
        if (baseUrl_.isEmpty() && !serviceUrls_.isEmpty()) {
            // QMap is sorted by key, so this is the first service in enum order, not in the order
            // written: "search=B,auth=A" gives A.
            baseUrl_ = serviceUrls_.first();
        }
        return true;
    }
    // Id128 gives 32 hex digits without braces or hyphens. restart() passes the same key again, so
    // clients made before it keep working.
    apiKey_ = QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::Id128));
    data_ = std::make_unique<QTemporaryDir>();
    if (!data_->isValid()) {
        error_ = QStringLiteral("cannot create a temporary data folder");
        return false;
    }
    QStringList arguments{QStringLiteral("--port"),
                          QStringLiteral("0"),
                          QStringLiteral("--data"),
                          data_->path(),
                          QStringLiteral("--password-iterations"),
                          QString::number(options.passwordIterations),
                          QStringLiteral("--api-key"),
                          apiKey_};
    if (!options.seedFile.isEmpty()) {
        // Only start() passes a seed; restart() opens the kept folder as it is.
        const QString seed = QFileInfo(options.seedFile).isAbsolute()
                                 ? options.seedFile
                                 : sourceDirectory() + QLatin1Char('/') + options.seedFile;
        arguments << QStringLiteral("--seed") << seed;
    }
    arguments << options.extraArguments;
    return launch(arguments, timeoutMs);
}

bool SandboxProcess::restart(int timeoutMs)
{
    if (external_) {
        return true;
    }
    if (!data_) {
        error_ = QStringLiteral("never started");
        return false;
    }
    const QString port = QString::number(QUrl(baseUrl_).port());
    const QString listenPort = listenAddress_.section(QLatin1Char(':'), -1);
    // The old process has to be gone before the new one can bind its port. After kill() there is
    // no process left and this returns at once.
    stop();
    return launch({QStringLiteral("--port"), port, QStringLiteral("--listen-port"),
                   listenPort.isEmpty() ? QStringLiteral("0") : listenPort, QStringLiteral("--data"), data_->path(),
                   QStringLiteral("--password-iterations"), QString::number(options_.passwordIterations),
                   QStringLiteral("--api-key"), apiKey_},
                  timeoutMs);
}

bool SandboxProcess::launch(const QStringList& arguments, int timeoutMs)
{
    process_ = std::make_unique<QProcess>();
    process_->setProgram(executablePath());
    process_->setArguments(arguments);
    process_->start();
    // This covers only the creation of the process, so it is capped at 30 seconds even when the
    // wait for the address below has no limit.
    if (!process_->waitForStarted(timeoutMs < 0 ? 30000 : timeoutMs)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(executablePath(), process_->errorString());
        process_.reset();
        return false;
    }
    const QDeadlineTimer deadline =
        timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(static_cast<qint64>(timeoutMs));
    QByteArray output;
    // Output may arrive in pieces, so it is gathered until two full lines are in: the base URL,
    // then the listen line.
    while (output.count('\n') < 2) {
        if (deadline.hasExpired() || process_->state() != QProcess::Running) {
            stderr_ += process_->readAllStandardError();
            error_ = QStringLiteral("the sandbox printed no base URL: %1").arg(QString::fromUtf8(stderr_));
            stop();
            return false;
        }
        // Waits in slices of at most 200 ms so that an ended process or a passed deadline is
        // noticed soon; with 50 ms left it waits 50.
        process_->waitForReadyRead(
            static_cast<int>(deadline.isForever() ? 200 : std::min<qint64>(deadline.remainingTime(), 200)));
        output += process_->readAllStandardOutput();
    }
    const QList<QByteArray> lines = output.split('\n');
    baseUrl_ = QString::fromUtf8(lines.value(0)).trimmed();
    const QString listenLine = QString::fromUtf8(lines.value(1)).trimmed();
    if (listenLine.startsWith(QLatin1String("listen "))) {
        listenAddress_ = listenLine.mid(7);
    }
    return true;
}

void SandboxProcess::kill()
{
    if (external_ || !process_) {
        return;
    }
    process_->kill();
    process_->waitForFinished(5000);
    // Unread output is lost with the process object, so it is taken before the reset.
    stderr_ += process_->readAllStandardError();
    lastExitCode_ = -1;
    process_.reset();
}

void SandboxProcess::stop(int timeoutMs)
{
    if (external_) {
        external_ = false;
        baseUrl_.clear();
        return;
    }
    if (!process_) {
        return;
    }
    // A process that ended by itself skips the signals but still has its output and exit code
    // collected.
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        // The timeout applies to each of the two waits, so the default of 5 seconds can take 10 in
        // all.
        if (!process_->waitForFinished(timeoutMs)) {
            process_->kill();
            process_->waitForFinished(timeoutMs);
        }
    }
    stderr_ += process_->readAllStandardError();
    // exitCode() means something only after a normal exit: a process that handles the signal and
    // returns 0 gives 0, one ended by the signal gives -1.
    lastExitCode_ = process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
    process_.reset();
}

} // namespace merovin::test
