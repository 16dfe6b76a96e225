#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace merovin::test {

struct SandboxProcessOptions {
    // A seed file for the fresh data folder (absolute, or relative to the source folder); none: empty.
    QString seedFile;
    // New password hashes use fewer PBKDF2 rounds than the sandbox's default, to keep tests quick.
    int passwordIterations = 10000;
    QStringList extraArguments;
};

// The sandbox back end as a real process for integration tests: a free port, a temporary data folder and
// an optional seed. When MEROVIN_TEST_BACKEND_URL names another implementation of the same APIs, nothing
// is started and baseUrl() is that address (the sandbox-only admin endpoints are then unavailable).
class SandboxProcess {
public:
    SandboxProcess() = default;
    ~SandboxProcess();
    SandboxProcess(const SandboxProcess&) = delete;
    SandboxProcess& operator=(const SandboxProcess&) = delete;

    // Starts the process and waits for the base URL it prints; false (with errorString()) on failure.
    bool start(const SandboxProcessOptions& options = {}, int timeoutMs = 20000);
    // SIGTERM, then a kill when it has not ended within timeoutMs. The data folder is kept until destruction.
    void stop(int timeoutMs = 5000);
    // Stops and starts again on the same data folder and port.
    bool restart(int timeoutMs = 20000);

    bool isExternal() const { return external_; }
    bool isRunning() const;
    // "http://127.0.0.1:PORT" without a trailing slash.
    QString baseUrl() const { return baseUrl_; }
    QString dataDirectory() const;
    // The key of the sandbox-only endpoints (header X-Sandbox-Admin-Key); empty for an external back end.
    QByteArray adminKey() const;
    QString errorString() const { return error_; }
    // Exit code of the last stopped process (-1 when it crashed or was killed).
    int lastExitCode() const { return lastExitCode_; }
    // What the process wrote to stderr so far.
    QByteArray standardError() const { return stderr_; }

    static QString executablePath();

private:
    bool launch(const QStringList& arguments, int timeoutMs);

    std::unique_ptr<QTemporaryDir> data_;
    std::unique_ptr<QProcess> process_;
    SandboxProcessOptions options_;
    QString baseUrl_;
    QString error_;
    QByteArray stderr_;
    bool external_ = false;
    int lastExitCode_ = 0;
};

} // namespace merovin::test
