#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace merovin::test {

// The services of the back end, each of which may be another implementation of its API.
enum class BackendService { auth, documents, storage, search, api };

struct SandboxProcessOptions {
    // A seed file for the fresh data folder (absolute, or relative to the source folder); none: empty.
    QString seedFile;
    // New password hashes use fewer PBKDF2 rounds than the sandbox's default, to keep tests quick.
    int passwordIterations = 10000;
    QStringList extraArguments;
};

// The sandbox back end as a real process for integration tests: a free port, a temporary data folder, an
// optional seed and an identity API key of its own that the tests send. When MEROVIN_TEST_BACKEND_URL names
// other implementations of the same APIs, nothing is started: the variable holds one address serving every
// service, or "service=address" pairs separated by commas (auth, documents, storage, search, api; a plain
// address among them is the default of the others), and MEROVIN_TEST_API_KEY the API key to send. The
// sandbox-only admin endpoints are then unavailable.
class SandboxProcess {
public:
    SandboxProcess() = default;
    ~SandboxProcess();
    SandboxProcess(const SandboxProcess&) = delete;
    SandboxProcess& operator=(const SandboxProcess&) = delete;

    // Starts the process and waits for the base URL it prints, for as long as it runs (a large folder takes
    // seconds to open) unless timeoutMs is 0 or more; false (with errorString()) on failure.
    bool start(const SandboxProcessOptions& options = {}, int timeoutMs = -1);
    // SIGTERM, then a kill when it has not ended within timeoutMs. The data folder is kept until destruction.
    void stop(int timeoutMs = 5000);
    // Ends the process at once (SIGKILL), as a crash would. The data folder is kept.
    void kill();
    // Stops and starts again on the same data folder and port, waiting for its address as start() does.
    bool restart(int timeoutMs = -1);

    bool isExternal() const { return external_; }
    bool isRunning() const;
    // "http://127.0.0.1:PORT" without a trailing slash (the default address of an external back end).
    QString baseUrl() const { return baseUrl_; }
    // The streaming Listen call's "host:port"; empty for a back end that does not say.
    QString listenAddress() const { return listenAddress_; }
    // The address of one service, without a trailing slash.
    QString serviceUrl(BackendService service) const;
    // The identity API key the tests send.
    QString apiKey() const { return apiKey_; }
    QString dataDirectory() const;
    // The key of the sandbox-only endpoints (header X-Sandbox-Admin-Key); empty for an external back end.
    QByteArray adminKey() const;
    QString errorString() const { return error_; }
    // Exit code of the last stopped process (-1 when it crashed or was killed).
    int lastExitCode() const { return lastExitCode_; }
    // What the process wrote to stderr so far.
    QByteArray standardError() const { return stderr_; }

    // MEROVIN_SANDBOX when set (a tree that starts another tree's sandbox), else the sandbox in the bin folder.
    static QString executablePath();

private:
    bool launch(const QStringList& arguments, int timeoutMs);

    std::unique_ptr<QTemporaryDir> data_;
    std::unique_ptr<QProcess> process_;
    SandboxProcessOptions options_;
    QString baseUrl_;
    QString listenAddress_;
    QMap<BackendService, QString> serviceUrls_;
    QString apiKey_;
    QString error_;
    QByteArray stderr_;
    bool external_ = false;
    int lastExitCode_ = 0;
};

} // namespace merovin::test
