/*
 * Tracks whether the machine is online and whether its link really reaches the back end. System
 * reports, the first query and manual tests all go through onConnectivityChanged, which probes
 * doubtful links and hands the outcome to updateConnectionStatus; the periodic check only probes
 * again. That method alone sets the two flags, stamps the times and emits changed(). The
 * coroutines run in scope_, and the timers merely start them there.
 */
#include "app/providers/network_state_provider.h"

#include "app/config/firebase_options.h"
#include "app/log/log_categories.h"
#include "app/providers/network_state_rules.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/utils/exception_text.h"
#include "platform/errors/error.h"
#include "platform/http/http_client.h"
#include "platform/os/connectivity.h"

#include <QDebug>

namespace merovin {

namespace {

constexpr qint64 kPeriodicCheckMs = 30'000;
constexpr qint64 kRetryMs = 10'000;
constexpr qint64 kProbeLimitMs = 10'000;

} // namespace

QList<QUrl> networkProbeUrlsFromEnvironment()
{
    QList<QUrl> urls;
    const QString configured = qEnvironmentVariable("MEROVIN_NETWORK_PROBE_URLS");
    for (const QString& part : configured.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QUrl url(part.trimmed());
        // Entries that are not valid http or https addresses are dropped without a message.
        if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))) {
            urls.append(url);
        }
    }
    // Also reached when the variable is set but no entry in it was usable.
    if (urls.isEmpty()) {
        const FirebaseOptions options = FirebaseOptions::fromEnvironment();
        for (const QString& url :
             {options.firestoreUrl() + QStringLiteral("/"), options.firestoreUrl() + QStringLiteral("/v1/"),
              options.identityToolkitUrl() + QStringLiteral("/")}) {
            urls.append(QUrl(url));
        }
    }
    return urls;
}

NetworkProvider::Probe NetworkProvider::httpHeadProbe(std::shared_ptr<CloudClients> clients)
{
    return [clients](QUrl url) -> QCoro::Task<bool> {
        HttpCall call;
        call.method = "HEAD";
        call.url = url;
        call.headers.set("User-Agent", "Merovin-NetworkCheck/1.0");
        call.timeoutMs = kProbeLimitMs;
        const HttpResponse response = co_await clients->http().send(std::move(call));
        // Redirects count as an answer, so 302 passes and 404 throws. Throwing instead of
        // returning false brings the status into the log; for the count both are a failed probe.
        if (response.status < 200 || response.status > 399) {
            throw Error({"network_state", "probe-failed"}, "HTTP " + std::to_string(response.status));
        }
        co_return true;
    };
}

NetworkProvider::NetworkProvider(ConnectivitySource* connectivity, QList<QUrl> probeUrls, Clock* clock, Probe probe,
                                 QObject* parent)
    : QObject(parent), connectivity_(connectivity), probeUrls_(std::move(probeUrls)),
      clock_(clock ? clock : &Clock::instance()), probe_(std::move(probe))
{
    if (connectivity_) {
        connect(connectivity_, &ConnectivitySource::connectivityChanged, this,
                [this](const std::vector<LinkKind>& links) {
                    // The links are copied, since the signal's reference may end before the
                    // started coroutine reads them.
                    scope_.start([this, links] { return onConnectivityChanged(links); });
                });
        connect(connectivity_, &ConnectivitySource::subscriptionError, this, [](const QString& error) {
            qCDebug(lcNetwork).noquote() << "Connectivity subscription error: " + error;
        });
    }
    periodicTimer_ =
        clock_->repeating(kPeriodicCheckMs, [this] { scope_.start([this] { return checkNetworkReliability(); }); });
    // Until this check is done the object reports its initial state: connected, reliable and of
    // type "Unknown".
    scope_.start([this] { return checkInitialConnectivity(); });
}

NetworkProvider::~NetworkProvider()
{
    // Both callbacks start work in scope_, which is destroyed before the timer handles because it
    // is declared last. Cancelling first keeps a timer from firing into it.
    periodicTimer_.cancel();
    retryTimer_.cancel();
}

QDateTime NetworkProvider::now() const
{
    return QDateTime::fromMSecsSinceEpoch(clock_->nowMs());
}

QCoro::Task<> NetworkProvider::checkInitialConnectivity()
{
    std::vector<LinkKind> links;
    try {
        // Thrown inside the try, so a missing source ends like a failed query: offline, with the
        // label "Error".
        if (!connectivity_) {
            throw Error({"network_state", "no-source"}, "no connectivity source");
        }
        links = co_await connectivity_->check();
    } catch (const std::exception&) {
        qCDebug(lcNetwork).noquote() << "Error checking initial connectivity: " +
                                            exceptionText(std::current_exception());
        updateConnectionStatus(false, false, QStringLiteral("Error"));
        co_return;
    }
    co_await onConnectivityChanged(std::move(links));
}

QCoro::Task<> NetworkProvider::onConnectivityChanged(std::vector<LinkKind> links)
{
    // The first link alone decides. A report of none followed by wifi counts as offline.
    if (!links.empty() && links.front() != LinkKind::none) {
        const QString type = connectionTypeLabel(links);
        // The label changes before the probes run; the flags and changed() follow when they have
        // finished.
        connectionType_ = type;
        bool reliable = true;
        if (linkNeedsProbe(type)) {
            reliable = co_await testNetworkReliability();
        }
        updateConnectionStatus(true, reliable, type);
        co_return;
    }
    updateConnectionStatus(false, false, QStringLiteral("None"));
}

QCoro::Task<bool> NetworkProvider::testNetworkReliability()
{
    const QList<QUrl> urls = probeUrls_;
    // The probe may be a coroutine lambda that reads its captures after a suspension, so a copy in
    // this frame keeps them alive across the awaits.
    Probe probe = probe_;
    int successes = 0;
    // One address after the other: with three addresses and a limit of 10 s each, a round can take
    // about 30 s. A probe that throws is logged and does not end the round.
    for (const QUrl& url : urls) {
        try {
            const bool answered = co_await probe(url);
            if (answered) {
                ++successes;
            }
        } catch (const std::exception&) {
            qCDebug(lcNetwork).noquote() << "Network test failed for " + url.toString() + ": " +
                                                exceptionText(std::current_exception());
        }
    }
    co_return probesReliable(successes, static_cast<int>(urls.size()));
}

QCoro::Task<> NetworkProvider::checkNetworkReliability()
{
    // Offline there is nothing to probe, and Wi-Fi or Ethernet is taken as reliable. This check
    // never turns a lost connection back on; that is left to reports and manual tests.
    if (!isConnected_ || !linkNeedsProbe(connectionType_)) {
        co_return;
    }
    const bool reliable = co_await testNetworkReliability();
    // Without this comparison listeners would be notified every 30 s though nothing changed.
    if (reliable != isReliable_) {
        updateConnectionStatus(isConnected_, reliable, connectionType_);
    }
}

QCoro::Task<> NetworkProvider::testNetworkConnection()
{
    return scope_.run([this] { return testConnectionNow(); });
}

QCoro::Task<> NetworkProvider::testConnectionNow()
{
    qCDebug(lcNetwork).noquote() << "Manual network test initiated";
    // A waiting retry is dropped, as this test decides anew at its end whether one is needed.
    retryTimer_.cancel();
    if (!connectivity_) {
        co_return;
    }
    // A failing query ends the test without a status change and without a new retry.
    const std::vector<LinkKind> links = co_await connectivity_->check();
    co_await onConnectivityChanged(links);
    // On a probed link this is a second round after the one in onConnectivityChanged, and its
    // result is the one that stays. Three addresses thus mean six requests.
    if (isConnected_ && linkNeedsProbe(connectionType_)) {
        const bool reliable = co_await testNetworkReliability();
        updateConnectionStatus(isConnected_, reliable, connectionType_);
    }
    // Retries continue through this line: each one runs this method again and arms the next, until
    // the link is connected and reliable.
    if (!isConnected_ || !isReliable_) {
        startRetryTimer();
    }
}

void NetworkProvider::startRetryTimer()
{
    retryTimer_.cancel();
    // A single shot rather than a repeating timer, so the 10 s start when a test has ended and
    // slow probes do not pile up.
    retryTimer_ = clock_->singleShot(kRetryMs, [this] {
        qCDebug(lcNetwork).noquote() << "Automatic network retry test";
        scope_.start([this]() -> QCoro::Task<> {
            try {
                co_await testConnectionNow();
            } catch (const std::exception&) {
                qCDebug(lcNetwork).noquote() << "Network retry failed: " + exceptionText(std::current_exception());
            }
        });
    });
}

void NetworkProvider::updateConnectionStatus(bool connected, bool reliable, const QString& type)
{
    // The old values are kept because the times and log lines below depend on the change, not on
    // the new state.
    const bool wasConnected = isConnected_;
    const bool wasReliable = isReliable_;
    isConnected_ = connected;
    isReliable_ = reliable;
    connectionType_ = type;
    // Times are stamped only on a change, so a second offline report keeps the moment of the first
    // loss. As isConnected_ starts true, a successful first check records no reconnection.
    if (!wasConnected && connected) {
        lastReconnected_ = now();
        qCDebug(lcNetwork).noquote() << "Network connection restored at " + lastReconnected_->toString(Qt::ISODate);
    } else if (wasConnected && !connected) {
        lastDisconnected_ = now();
        qCDebug(lcNetwork).noquote() << "Network connection lost at " + lastDisconnected_->toString(Qt::ISODate);
    }
    if (wasReliable && !reliable) {
        qCDebug(lcNetwork).noquote() << "Network reliability degraded - connection is unreliable";
    } else if (!wasReliable && reliable) {
        qCDebug(lcNetwork).noquote() << "Network reliability improved - connection is stable";
    }
    emit changed();
}

} // namespace merovin
