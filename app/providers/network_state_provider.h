#pragma once

#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class CloudClients;
class ConnectivitySource;
enum class LinkKind;

// The probe addresses: MEROVIN_NETWORK_PROBE_URLS (comma separated) when set, else three addresses of the
// configured back end.
QList<QUrl> networkProbeUrlsFromEnvironment();

// The network state of the desk: follows the system's connectivity reports, probes the probe addresses
// on links that may not reach the internet, re-checks every 30 s and, after a manual test that found the
// network down or unreliable, every 10 s. Notifies after every status update. Lives for the whole run.
class NetworkProvider : public QObject {
    Q_OBJECT
public:
    // One probe: true for an answer from 200 to 399 within 10 s.
    using Probe = std::function<QCoro::Task<bool>(QUrl url)>;

    // `clock`: none takes the process-wide one; `probe`: httpHeadProbe in the program.
    NetworkProvider(ConnectivitySource* connectivity, QList<QUrl> probeUrls, Clock* clock, Probe probe,
                    QObject* parent = nullptr);
    ~NetworkProvider() override;

    bool isConnected() const { return isConnected_; }
    bool isReliable() const { return isReliable_; }
    const QString& connectionType() const { return connectionType_; }
    std::optional<QDateTime> lastDisconnected() const { return lastDisconnected_; }
    std::optional<QDateTime> lastReconnected() const { return lastReconnected_; }
    Clock& clock() const { return *clock_; }

    // The manual test (also run by the retry timer).
    QCoro::Task<> testNetworkConnection();
    bool retryArmed() const { return retryTimer_.isActive(); }

    // The program's probe: HTTP HEAD through the clients' plain client with the check's user agent and a 10 s
    // limit.
    static Probe httpHeadProbe(std::shared_ptr<CloudClients> clients);

signals:
    void changed();

private:
    QCoro::Task<> testConnectionNow();
    QCoro::Task<> checkInitialConnectivity();
    QCoro::Task<> onConnectivityChanged(std::vector<LinkKind> links);
    QCoro::Task<bool> testNetworkReliability();
    QCoro::Task<> checkNetworkReliability();
    void updateConnectionStatus(bool connected, bool reliable, const QString& type);
    void startRetryTimer();
    QDateTime now() const;

    QPointer<ConnectivitySource> connectivity_;
    QList<QUrl> probeUrls_;
    Clock* clock_;
    Probe probe_;
    bool isConnected_ = true;
    bool isReliable_ = true;
    QString connectionType_ = QStringLiteral("Unknown");
    std::optional<QDateTime> lastDisconnected_;
    std::optional<QDateTime> lastReconnected_;
    TimerHandle periodicTimer_;
    TimerHandle retryTimer_;
    TaskScope scope_{this};
};

} // namespace merovin
