#include "app/providers/card_reader_provider.h"

#include "app/log/log_categories.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "app/services/reader/nfc_wallet_read.h"
#include "app/utils/exception_text.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/preferences_store.h"

#include <QDateTime>
#include <QDebug>

namespace merovin {

namespace {

void trace(const QString& line)
{
    qCDebug(lcReader).noquote() << line;
}

QCoro::Task<> writeBool(std::shared_ptr<Preferences> store, QString key, std::optional<bool> value)
{
    try {
        if (value) {
            co_await store->setBool(key, *value);
        } else {
            co_await store->remove(key);
        }
    } catch (const std::exception& error) {
        qCDebug(lcReader).noquote() << "preference not written:" << key << error.what();
    }
}

QCoro::Task<> writeText(std::shared_ptr<Preferences> store, QString key, QString value)
{
    try {
        co_await store->setString(key, value);
    } catch (...) {
    }
}

} // namespace

CardReaderProvider::CardReaderProvider(Clock* clock, std::shared_ptr<Preferences> preferences, QObject* parent)
    : QObject(parent), clock_(clock ? *clock : Clock::instance()), preferences_(std::move(preferences)),
      phoneIndicator_(clock_)
{
    qRegisterMetaType<merovin::ReaderHint>();
    if (!preferences_) {
        try {
            preferences_ = PreferencesStore::openNow();
        } catch (const std::exception& error) {
            trace(QStringLiteral("preferences unavailable: ") + QString::fromUtf8(error.what()));
        }
    }
    preferredReader = [this] {
        try {
            return preferences_ ? preferences_->getString(kPreferredReaderKey).value_or(QString()) : QString();
        } catch (...) {
            return QString();
        }
    };
    // Every change notification re-evaluates the absence state.
    selfListener_ = connect(this, &CardReaderProvider::changed, this, [this] { syncReaderMissing(); });
    clock_.monotonicMs(); // the suspend detector's stopwatch is the clock's monotonic time
}

CardReaderProvider::~CardReaderProvider()
{
    if (!scope_.isCancelled()) {
        dispose();
    }
}

KestruneCliBridge& CardReaderProvider::bridge() const
{
    return ACSVasService::bridge();
}

void CardReaderProvider::notify()
{
    emit changed();
}

void CardReaderProvider::notifyUnlessStopped()
{
    if (!stopped_) {
        emit changed();
    }
}

void CardReaderProvider::setPreference(const QString& key, std::optional<bool> value)
{
    if (!preferences_) {
        return;
    }
    // Saved in the application's scope: the preference is written however the holder goes.
    TaskScope::application().start([store = preferences_, key, value] { return writeBool(store, key, value); });
}

void CardReaderProvider::setContext(std::optional<CardReaderContext> context)
{
    context_ = std::move(context);
}

QString CardReaderProvider::readerDisplayName() const
{
    const QString name = readerIdentifier_.trimmed();
    return name.isEmpty() ? QString() : formatPcscReaderDisplayName(name);
}

bool CardReaderProvider::isCardParked() const
{
    return bridge().isCardParked();
}

void CardReaderProvider::startReading(CardReadCallback callback)
{
    if (scope_.isCancelled()) {
        return;
    }
    onCardRead_ = std::move(callback);
    stopped_ = false;
    if (!eventSubscription_) {
        eventSubscription_ = connect(&bridge(), &KestruneCliBridge::readerEvent, this,
                                     [this](const CliReaderEvent& event) { onCliReaderEvent(event); });
    }
    bridge().scanVeto = [this] { return scanVeto(); };
    scanVetoRegistered_ = true;
    loadReaderLastConnected();
    scope_.start([this] { return bootstrapReader(); });
    startHealthMonitoring();
    qCDebug(lcReader).noquote() << "Card reading started.";
}

QCoro::Task<> CardReaderProvider::bootstrapReader()
{
    const bool ready = co_await ACSVasService::initialize();
    if (!ready) {
        trace(QStringLiteral("reader tool bridge did not start"));
    }
    if (!stopped_) {
        co_await initializeReader();
    }
}

QCoro::Task<> CardReaderProvider::initializeReader()
{
    co_await autoConnectToReader();
}

void CardReaderProvider::stopReading()
{
    stopped_ = true;
    stopHealthMonitoring();
    stopNativeVasPolling();
}

QCoro::Task<> CardReaderProvider::refreshConnection()
{
    return scope_.run([this] { return refreshConnectionNow(); });
}

QCoro::Task<> CardReaderProvider::refreshConnectionNow()
{
    stopReading();
    if (!onCardRead_) {
        trace(QStringLiteral("refreshConnection: no card-read callback, reading stays stopped"));
        co_return;
    }
    co_await sleepFor(100);
    startReading(onCardRead_);
}

void CardReaderProvider::dispose()
{
    stopped_ = true;
    stopNativeVasPolling();
    // Every timer the holder started stops here, the periodic ones included.
    stopHealthMonitoring();
    configDebounceTimer_.cancel();
    absenceRecheckTimer_.cancel();
    presenceEvaluationTimer_.cancel();
    presenceEvaluationScheduled_ = false;
    unwatchConfigSources();
    if (eventSubscription_) {
        disconnect(eventSubscription_);
        eventSubscription_ = {};
    }
    if (scanVetoRegistered_) {
        bridge().scanVeto = nullptr;
        scanVetoRegistered_ = false;
    }
    clearBridgeHooks();
    disconnect(selfListener_);
    phoneIndicator_.dispose();
    readerMissing_.dispose();
    hintsClosed_ = true;
    ACSVasService::onFullReconfigure = nullptr;
    // Last: every coroutine of the holder ends here, at the wait it is in.
    scope_.cancel();
}

void CardReaderProvider::registerBridgeHooks()
{
    KestruneCliBridge& cli = bridge();
    cli.onProcessDied = [this] { handleCliProcessDied(); };
    cli.onReaderDisconnected = [this] {
        // Run in the next turn, outside the bridge's own handling.
        QMetaObject::invokeMethod(
            this, [this] { scope_.start([this] { return handleReaderDisconnected(); }); }, Qt::QueuedConnection);
    };
    cli.onDriverEscapeUnsupported = [this](const QString& name) { handleDriverEscapeUnsupported(name); };
    ACSVasService::onFullReconfigure = [this] { return configureTerminalOnConnect(); };
}

void CardReaderProvider::clearBridgeHooks()
{
    KestruneCliBridge& cli = bridge();
    cli.onProcessDied = nullptr;
    cli.onReaderDisconnected = nullptr;
    cli.onDriverEscapeUnsupported = nullptr;
}

QCoro::Task<> CardReaderProvider::autoConnectToReader()
{
    const qint64 started = now();
    if (lastAutoConnectAttempt_ && started - *lastAutoConnectAttempt_ < 3'000) {
        co_return;
    }
    lastAutoConnectAttempt_ = started;
    try {
        if (isConnected_ && isPolling_) {
            bool healthy = false;
            try {
                healthy = co_await ACSVasService::checkReaderHealth();
            } catch (...) {
                rethrowIfCancelled();
                healthy = false;
            }
            if (healthy) {
                co_return;
            }
            isConnected_ = false;
            stopNativeVasPolling();
            clearScanState();
        }
        if (configuring_) {
            co_return;
        }
        if (!bridge().isInitialized()) {
            const bool started = co_await bridge().initialize();
            if (!started) {
                co_return;
            }
        }
        co_await sleepFor(500);
        if (stopped_) {
            co_return;
        }
        const QStringList readers = co_await ACSVasService::listReaders();
        const auto chosen = chooseReader(readers, preferredReader ? preferredReader() : QString());
        if (!chosen || stopped_) {
            co_return;
        }
        co_await connectReader(*chosen, QStringLiteral("PCSC"), true);
    } catch (...) {
        rethrowIfCancelled();
        trace(QStringLiteral("auto-connect failed: ") + exceptionText(std::current_exception()));
    }
}

QCoro::Task<bool> CardReaderProvider::connectToSpecificReader(QString identifier, QString type)
{
    return scope_.run([this, identifier, type] { return connectReader(identifier, type, false); });
}

QCoro::Task<bool> CardReaderProvider::connectReader(QString identifier, QString type, bool connectionFeedback)
{
    if (isConnected_ && readerIdentifier_ == identifier && isPolling_) {
        co_return true;
    }
    if (type != QLatin1String("PCSC")) {
        co_return false;
    }
    connecting_ = true;
    try {
        stopNativeVasPolling();
        registerBridgeHooks();
        if (preferences_ && preferences_->getBool(kWasInEmulationKey).value_or(false)) {
            qCInfo(lcReader).noquote() << QStringLiteral("Emulation crash recovery — forcing CLI restart");
            setPreference(kWasInEmulationKey, false);
            co_await bridge().forceReinitialize(QStringLiteral("recovery from an unclean emulation exit"));
        }
        if (!bridge().isInitialized()) {
            const bool started = co_await bridge().forceReinitialize(QStringLiteral("connect to ") + identifier);
            if (!started) {
                connecting_ = false;
                co_return false;
            }
        }
        isConnected_ = true;
        readerIdentifier_ = identifier;
        nativeVasMode_ = true;
        const auto info = co_await readReaderInfoForCurrentCli();
        supportsEmulation_ = info && jsonBool(*info, "supportsEmulation", false);
        clearScanState();
        co_await configureTerminalOnConnect();
        bridge().clearReconfigurationFlag();
        co_await ACSVasService::disableAutoBeep();
        if (connectionFeedback) {
            co_await ACSVasService::playConnectionFeedback();
        }
        if (stopped_ || !isConnected_) {
            connecting_ = false;
            co_return false;
        }
        startNativeVasPolling();
        connecting_ = false;
        connectedAt_ = now();
        bridge().clearReaderOfflineAlert(QStringLiteral("reconnected"));
        noteReaderConnectedHere();
        notify();
        qCInfo(lcReader).noquote() << QStringLiteral("connected: ") + identifier;
        co_return true;
    } catch (...) {
        rethrowIfCancelled();
        trace(QStringLiteral("connect failed: ") + exceptionText(std::current_exception()));
        connecting_ = false;
        co_return false;
    }
}

QCoro::Task<std::optional<Json>> CardReaderProvider::readReaderInfoForCurrentCli()
{
    try {
        if (!bridge().isInitialized()) {
            co_return std::nullopt;
        }
        const qint64 pid = bridge().currentPid();
        const auto info = co_await bridge().readerInfoForCurrentProcess();
        if (!info) {
            qCInfo(lcReader).noquote() << QStringLiteral("CLI process %1: get_reader_info unanswered — asked again at "
                                                         "the next configure")
                                              .arg(pid);
            co_return std::nullopt;
        }
        supportsEmulation_ = jsonBool(*info, "supportsEmulation", false);
        if (pid != loggedCliPid_) {
            loggedCliPid_ = pid;
            const auto quoted = [&](const char* key) {
                const auto text = jsonString(*info, key);
                return QLatin1Char('"') + (text ? QString::fromStdString(*text) : QStringLiteral("?")) +
                       QLatin1Char('"');
            };
            qCInfo(lcReader).noquote() << QStringLiteral("CLI process %1: ").arg(pid) + bridge().cliInfo().toString() +
                                              QStringLiteral("; reader=") + quoted("reader") +
                                              QStringLiteral(", firmware=") + quoted("firmware");
        }
        co_return info;
    } catch (...) {
        rethrowIfCancelled();
        co_return std::nullopt;
    }
}

void CardReaderProvider::noteReaderConnectedHere()
{
    readerSeenHere_ = true;
    readerListed_ = true;
    const qint64 moment = now();
    if (!readerLastConnectedAt_ || moment - *readerLastConnectedAt_ >= 3'600'000) {
        readerLastConnectedAt_ = moment;
        if (preferences_) {
            TaskScope::application().start(
                [store = preferences_, text = QDateTime::fromMSecsSinceEpoch(moment).toString(Qt::ISODateWithMs)] {
                    return writeText(store, kLastConnectedKey, text);
                });
        }
    }
}

void CardReaderProvider::loadReaderLastConnected()
{
    try {
        const auto text = preferences_ ? preferences_->getString(kLastConnectedKey) : std::nullopt;
        if (text) {
            const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
            readerLastConnectedAt_ =
                parsed.isValid() ? std::optional<qint64>(parsed.toMSecsSinceEpoch()) : std::nullopt;
        }
    } catch (...) {
    }
    syncReaderMissing();
}

void CardReaderProvider::startReaderDetectionPolling()
{
    detectionTimer_ = clock_.repeating(2'000, [this] { scope_.start([this] { return detectionTick(); }); });
}

void CardReaderProvider::stopReaderDetectionPolling()
{
    detectionTimer_.cancel();
}

QCoro::Task<> CardReaderProvider::detectionTick()
{
    if (stopped_) {
        co_return;
    }
    syncReaderMissing();
    if (isConnected_ && isPolling_) {
        stopReaderDetectionPolling();
        co_return;
    }
    if (connecting_) {
        co_return;
    }
    co_await autoConnectToReader();
    if (stopped_) {
        co_return;
    }
    if (isConnected_) {
        if (disconnectedSince_) {
            qCInfo(lcReader).noquote()
                << QStringLiteral("reconnected after %1min downtime").arg((now() - *disconnectedSince_) / 60'000);
        }
        disconnectedSince_.reset();
        absenceWarned_ = false;
        stopReaderDetectionPolling();
    } else if (disconnectedSince_ && !absenceWarned_) {
        const qint64 minutes = (now() - *disconnectedSince_) / 60'000;
        if (minutes >= 5) {
            absenceWarned_ = true;
            qCWarning(lcReader).noquote()
                << QStringLiteral("WARNING: reader absent for %1min — check USB connection or "
                                  "restart Windows Smart Card service")
                       .arg(minutes);
        }
    }
}

QCoro::Task<> CardReaderProvider::handleReaderDisconnected()
{
    qCInfo(lcReader).noquote() << QStringLiteral("disconnected");
    if (!disconnectedSince_) {
        disconnectedSince_ = now();
    }
    absenceWarned_ = false;
    phoneIndicator_.readEnded();
    if (!isConnected_ && !isPolling_) {
        co_return;
    }
    isPolling_ = false;
    isConnected_ = false;
    nativeVasMode_ = false;
    supportsEmulation_ = false;
    readerIdentifier_.clear();
    clearBridgeHooks();
    clearScanState();
    noReaderErrors_ = 0;
    healthFailures_ = 0;
    try {
        co_await bridge().dispose();
    } catch (...) {
        rethrowIfCancelled();
    }
    if (stopped_) {
        co_return;
    }
    notify();
    co_await sleepFor(1'000);
    if (!stopped_) {
        startReaderDetectionPolling();
    }
}

void CardReaderProvider::handleCliProcessDied()
{
    stopNativeVasPolling();
    if (isConnected_) {
        isConnected_ = false;
        nativeVasMode_ = false;
        supportsEmulation_ = false;
        readerIdentifier_.clear();
        if (!stopped_) {
            startReaderDetectionPolling();
            notify();
        }
    }
}

void CardReaderProvider::handleDriverEscapeUnsupported(const QString& readerName)
{
    qCWarning(lcReader).noquote() << QStringLiteral("WARNING: PC/SC driver rejecting escape commands on \"") +
                                         readerName +
                                         QStringLiteral(
                                             "\" — install the ACR1552U driver from ACS support to use Kestrune II");
    notify();
}

QCoro::Task<> CardReaderProvider::attemptReaderReconnection()
{
    isConnected_ = false;
    readerIdentifier_.clear();
    nativeVasMode_ = false;
    stopNativeVasPolling();
    clearScanState();
    notifyUnlessStopped();
    co_await sleepFor(1'000);
    if (stopped_) {
        co_return;
    }
    co_await autoConnectToReader();
    if (!isConnected_ && !stopped_) {
        startReaderDetectionPolling();
    }
}

QCoro::Task<QStringList> CardReaderProvider::getAvailablePcscReaders()
{
    return scope_.run([]() -> QCoro::Task<QStringList> {
        try {
            co_return co_await ACSVasService::listReaders();
        } catch (...) {
            rethrowIfCancelled();
            co_return QStringList();
        }
    });
}

QCoro::Task<QList<ReaderEntry>> CardReaderProvider::getAllAvailableReaders()
{
    return scope_.run([this] { return listAllReaders(); });
}

QCoro::Task<QList<ReaderEntry>> CardReaderProvider::listAllReaders()
{
    QList<ReaderEntry> entries;
    const auto entryFor = [](const QString& name, bool connected) {
        return ReaderEntry{{QStringLiteral("identifier"), name},
                           {QStringLiteral("name"), formatPcscReaderDisplayName(name)},
                           {QStringLiteral("slot"), classifyPcscReaderSlot(name)},
                           {QStringLiteral("type"), QStringLiteral("PCSC")},
                           {QStringLiteral("connected"), connected ? QStringLiteral("true") : QStringLiteral("false")}};
    };
    try {
        if (isPolling_ && isConnected_ && !readerIdentifier_.isEmpty()) {
            entries << entryFor(readerIdentifier_, true);
            co_return entries;
        }
        const QStringList names = co_await getAvailablePcscReaders();
        bool anyConnected = false;
        for (const QString& name : names) {
            if (name.isEmpty()) {
                continue;
            }
            const bool connected = isConnected_ && (readerIdentifier_ == name || readerIdentifier_ == "Kestrune");
            anyConnected = anyConnected || connected;
            entries << entryFor(name, connected);
        }
        if (isConnected_ && !anyConnected && !connecting_ && !isPolling_ &&
            (entries.isEmpty() || !readerIdentifier_.isEmpty())) {
            isConnected_ = false;
            readerIdentifier_.clear();
            nativeVasMode_ = false;
            stopNativeVasPolling();
            startReaderDetectionPolling();
            notify();
        }
        sortReaderEntries(entries);
        co_return entries;
    } catch (...) {
        rethrowIfCancelled();
        co_return entries;
    }
}

} // namespace merovin
