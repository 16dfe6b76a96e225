#include "tests/support/sandbox_process.h"

#include "tests/support/test_paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace merovin::test {

SandboxProcess::~SandboxProcess()
{
    stop();
}

QString SandboxProcess::executablePath()
{
#ifdef Q_OS_WIN
    return binDirectory() + QStringLiteral("/sandbox.exe");
#else
    return binDirectory() + QStringLiteral("/sandbox");
#endif
}

bool SandboxProcess::isRunning() const
{
    return m_external || (m_process && m_process->state() == QProcess::Running);
}

QString SandboxProcess::dataDirectory() const
{
    return m_data ? m_data->path() : QString();
}

QByteArray SandboxProcess::adminKey() const
{
    if (!m_data) {
        return {};
    }
    QFile file(m_data->path() + QStringLiteral("/admin.key"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

bool SandboxProcess::start(const SandboxProcessOptions& options, int timeoutMs)
{
    stop();
    m_options = options;
    const QString external = qEnvironmentVariable("MEROVIN_TEST_BACKEND_URL");
    if (!external.isEmpty()) {
        m_external = true;
        m_baseUrl = external.endsWith(QLatin1Char('/')) ? external.chopped(1) : external;
        return true;
    }
    m_data = std::make_unique<QTemporaryDir>();
    if (!m_data->isValid()) {
        m_error = QStringLiteral("cannot create a temporary data folder");
        return false;
    }
    QStringList arguments{QStringLiteral("--port"),
                          QStringLiteral("0"),
                          QStringLiteral("--data"),
                          m_data->path(),
                          QStringLiteral("--password-iterations"),
                          QString::number(options.passwordIterations)};
    if (!options.seedFile.isEmpty()) {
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
    if (m_external) {
        return true;
    }
    if (!m_data) {
        m_error = QStringLiteral("never started");
        return false;
    }
    const QString port = QString::number(QUrl(m_baseUrl).port());
    stop();
    return launch({QStringLiteral("--port"), port, QStringLiteral("--data"), m_data->path(),
                   QStringLiteral("--password-iterations"), QString::number(m_options.passwordIterations)},
                  timeoutMs);
}

bool SandboxProcess::launch(const QStringList& arguments, int timeoutMs)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(executablePath());
    m_process->setArguments(arguments);
    m_process->start();
    if (!m_process->waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(executablePath(), m_process->errorString());
        m_process.reset();
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray output;
    while (!output.contains('\n')) {
        if (deadline.hasExpired() || m_process->state() != QProcess::Running) {
            m_stderr += m_process->readAllStandardError();
            m_error = QStringLiteral("the sandbox printed no base URL: %1").arg(QString::fromUtf8(m_stderr));
            stop();
            return false;
        }
        m_process->waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 200)));
        output += m_process->readAllStandardOutput();
    }
    m_baseUrl = QString::fromUtf8(output.left(output.indexOf('\n'))).trimmed();
    return true;
}

void SandboxProcess::stop(int timeoutMs)
{
    if (m_external) {
        m_external = false;
        m_baseUrl.clear();
        return;
    }
    if (!m_process) {
        return;
    }
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(timeoutMs)) {
            m_process->kill();
            m_process->waitForFinished(timeoutMs);
        }
    }
    m_stderr += m_process->readAllStandardError();
    m_lastExitCode = m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
    m_process.reset();
}

} // namespace merovin::test
