/*
 * Finds a reader, connects it, notices its loss and brings it back. Start, manual connect,
 * recovery and the detection timer all go through autoConnect(), which picks a reader and hands it
 * to connectReader(); a caller that names a reader enters there directly. Losses come from the
 * bridge hooks, from read errors or from a listing that lacks the reader; they drop the link, and
 * the timer then tries until the link is up and polling. The other parts share link_, and its
 * state can change during any co_await, so stopped and connected are tested again after many of
 * them.
 */
#include "app/providers/card_reader/card_reader_connection.h"

#include "app/log/log_categories.h"
#include "app/providers/card_reader/card_reader_configuration.h"
#include "app/providers/card_reader/card_reader_preferences.h"
#include "app/providers/card_reader/card_reader_presence.h"
#include "app/providers/card_reader/card_reader_read_loop.h"
#include "app/providers/card_reader/card_reader_supervisor.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "app/services/reader/nfc_wallet_read.h"
#include "app/utils/exception_text.h"
#include "platform/json/json.h"
#include "platform/prefs/preferences.h"

#include <QDebug>

namespace merovin {

namespace {

void trace(const QString& line)
{
    qCDebug(lcReader).noquote() << line;
}

KestruneCliBridge& bridge()
{
    return ACSVasService::bridge();
}

} // namespace

CardReaderConnection::CardReaderConnection(Clock& clock, CardReaderLink& link, std::shared_ptr<Preferences> preferences,
                                           CardReaderReadLoop& loop, CardReaderConfiguration& configuration,
                                           CardReaderPresence& presence, CardReaderSupervisor& supervisor,
                                           PreferredReader preferredReader)
    : clock_(clock), link_(link), preferences_(std::move(preferences)), loop_(loop), configuration_(configuration),
      presence_(presence), supervisor_(supervisor), preferredReader_(std::move(preferredReader))
{
}

void CardReaderConnection::dispose()
{
    // The hooks capture this object but sit in a bridge reached through a static accessor, so they
    // are emptied before the object goes.
    clearBridgeHooks();
    // Cleared separately because clearBridgeHooks() leaves it alone; after a mere disconnect it
    // stays set.
    ACSVasService::onFullReconfigure = nullptr;
    scope_.cancel();
}

void CardReaderConnection::bootstrap()
{
    scope_.start([this] { return bootstrapReader(); });
}

QCoro::Task<> CardReaderConnection::bootstrapReader()
{
    const bool ready = co_await ACSVasService::initialize();
    // A bridge that did not start is no reason to give up, as autoConnect() tries to initialize it
    // once more.
    if (!ready) {
        trace(QStringLiteral("reader tool bridge did not start"));
    }
    if (!link_.stopped) {
        co_await autoConnect();
    }
}

// Called on each connect, because readerGone() empties the hooks. Assigning replaces the earlier
// hook, so repeated calls do not add up.
void CardReaderConnection::registerBridgeHooks()
{
    KestruneCliBridge& cli = bridge();
    cli.onProcessDied = [this] { handleCliProcessDied(); };
    cli.onReaderDisconnected = [this] {
        // Run in the next turn, outside the bridge's own handling.
        QMetaObject::invokeMethod(
            this, [this] { scope_.start([this] { return readerGone(); }); }, Qt::QueuedConnection);
    };
    cli.onDriverEscapeUnsupported = [this](const QString& name) { handleDriverEscapeUnsupported(name); };
    ACSVasService::onFullReconfigure = [this] { return configuration_.configure(); };
}

void CardReaderConnection::clearBridgeHooks()
{
    KestruneCliBridge& cli = bridge();
    cli.onProcessDied = nullptr;
    cli.onReaderDisconnected = nullptr;
    cli.onDriverEscapeUnsupported = nullptr;
}

QCoro::Task<> CardReaderConnection::connectNow()
{
    // Forgets the last attempt, so that this call is not turned away by the 3 s spacing in
    // autoConnect().
    lastAutoConnectAttempt_.reset();
    co_await autoConnect();
}

QCoro::Task<> CardReaderConnection::autoConnect()
{
    const qint64 started = clock_.nowMs();
    // The spacing runs from the start of one attempt to the start of the next. With detection
    // ticks every 2 s, a try at 0 s turns away the tick at 2 s and lets the one at 4 s through.
    if (lastAutoConnectAttempt_ && started - *lastAutoConnectAttempt_ < 3'000) {
        co_return;
    }
    lastAutoConnectAttempt_ = started;
    try {
        if (link_.connected && loop_.isPolling()) {
            bool healthy = false;
            try {
                healthy = co_await ACSVasService::checkReaderHealth();
            } catch (const std::exception&) {
                // A health check that throws counts as a failed one and leads to a new connection.
                healthy = false;
            }
            if (healthy) {
                co_return;
            }
            // Both the flag and the loop must be down before going on; otherwise connectReader()
            // would take the same identifier for a working connection and return at once.
            link_.connected = false;
            loop_.stop();
            loop_.clearScanState();
        }
        // configure() refuses a second pass, so a connection made now would go on without a pass
        // of its own.
        if (configuration_.isConfiguring()) {
            co_return;
        }
        if (!bridge().isInitialized()) {
            const bool started = co_await bridge().initialize();
            if (!started) {
                co_return;
            }
        }
        co_await clock_.sleep(500);
        if (link_.stopped) {
            co_return;
        }
        const QStringList readers = co_await ACSVasService::listReaders();
        const auto chosen = chooseReader(readers, preferredReader_ ? preferredReader_() : QString());
        if (!chosen || link_.stopped) {
            co_return;
        }
        co_await connectReader(*chosen, QStringLiteral("PCSC"), true);
    } catch (const std::exception&) {
        trace(QStringLiteral("auto-connect failed: ") + exceptionText(std::current_exception()));
    }
}

// Runs in this part's scope, so dispose() ends it too. Unlike autoConnect() it asks for no
// connection feedback.
QCoro::Task<bool> CardReaderConnection::connectToSpecificReader(QString identifier, QString type)
{
    return scope_.run([this, identifier, type] { return connectReader(identifier, type, false); });
}

QCoro::Task<bool> CardReaderConnection::connectReader(QString identifier, QString type, bool connectionFeedback)
{
    // Already reading from this very reader: success, with nothing touched. Another identifier
    // goes on and replaces the present connection.
    if (link_.connected && link_.identifier == identifier && loop_.isPolling()) {
        co_return true;
    }
    if (type != QLatin1String("PCSC")) {
        co_return false;
    }
    // Holds off detectionTick() and the drop in listAllReaders() while the link is half made. Each
    // co_return below has to clear it, or detection would stay blocked.
    connecting_ = true;
    try {
        loop_.stop();
        // Set before the tool may be restarted, so that its death during the steps below is
        // noticed.
        registerBridgeHooks();
        if (preferences_ && preferences_->getBool(reader_preferences::kWasInEmulationKey).value_or(false)) {
            qCInfo(lcReader).noquote() << QStringLiteral("Emulation crash recovery — forcing CLI restart");
            // Cleared before the restart is awaited, so one unclean exit forces one restart, even
            // if that restart fails.
            reader_preferences::saveFlag(preferences_, reader_preferences::kWasInEmulationKey, false);
            co_await bridge().forceReinitialize(QStringLiteral("recovery from an unclean emulation exit"));
        }
        if (!bridge().isInitialized()) {
            const bool started = co_await bridge().forceReinitialize(QStringLiteral("connect to ") + identifier);
            if (!started) {
                connecting_ = false;
                co_return false;
            }
        }
        // Set before the configuration runs, because source changes and the death of the tool are
        // acted on only while the link counts as connected.
        link_.connected = true;
        link_.identifier = identifier;
        link_.nativeVasMode = true;
        const auto info = co_await readReaderInfo();
        // readReaderInfo() sets this itself when it gets an answer; here a missing answer turns it
        // to false.
        link_.supportsEmulation = info && jsonBool(*info, "supportsEmulation", false);
        loop_.clearScanState();
        // The result is not looked at: a reader without usable keys still connects, and
        // isFullyConfigured() tells the difference.
        co_await configuration_.configure();
        bridge().clearReconfigurationFlag();
        co_await ACSVasService::disableAutoBeep();
        if (connectionFeedback) {
            co_await ACSVasService::playConnectionFeedback();
        }
        // During the awaits above a hook may have dropped the link; starting the loop then would
        // poll a reader that is gone.
        if (link_.stopped || !link_.connected) {
            connecting_ = false;
            co_return false;
        }
        loop_.start();
        connecting_ = false;
        link_.connectedAt = clock_.nowMs();
        bridge().clearReaderOfflineAlert(QStringLiteral("reconnected"));
        presence_.noteReaderConnectedHere();
        emit changed();
        qCInfo(lcReader).noquote() << QStringLiteral("connected: ") + identifier;
        co_return true;
    } catch (const std::exception&) {
        trace(QStringLiteral("connect failed: ") + exceptionText(std::current_exception()));
        connecting_ = false;
        co_return false;
    }
}

// Gives no value when the tool is not running, does not answer or throws, so callers need no
// handling of their own for a standard exception.
QCoro::Task<std::optional<Json>> CardReaderConnection::readReaderInfo()
{
    try {
        if (!bridge().isInitialized()) {
            co_return std::nullopt;
        }
        // Taken before the await, so that the log names the process that was asked even if another
        // has replaced it meanwhile.
        const qint64 pid = bridge().currentPid();
        const auto info = co_await bridge().readerInfoForCurrentProcess();
        if (!info) {
            qCInfo(lcReader).noquote() << QStringLiteral("CLI process %1: get_reader_info unanswered — asked again at "
                                                         "the next configure")
                                              .arg(pid);
            co_return std::nullopt;
        }
        link_.supportsEmulation = jsonBool(*info, "supportsEmulation", false);
        // Logs the tool and reader details once for each process, though every configure may ask.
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
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

void CardReaderConnection::startDetection()
{
    // Each tick is a task of its own and may overlap the one before; connecting_ and the spacing
    // in autoConnect() keep them from connecting twice in a row.
    detectionTimer_ = clock_.repeating(2'000, [this] { scope_.start([this] { return detectionTick(); }); });
}

QCoro::Task<> CardReaderConnection::detectionTick()
{
    if (link_.stopped) {
        co_return;
    }
    presence_.syncReaderMissing();
    if (link_.connected && loop_.isPolling()) {
        stopDetection();
        co_return;
    }
    if (connecting_) {
        co_return;
    }
    co_await autoConnect();
    if (link_.stopped) {
        co_return;
    }
    // Looks at the link rather than at a result, since autoConnect() returns none and may have
    // been turned away without trying.
    if (link_.connected) {
        if (disconnectedSince_) {
            qCInfo(lcReader).noquote() << QStringLiteral("reconnected after %1min downtime")
                                              .arg((clock_.nowMs() - *disconnectedSince_) / 60'000);
        }
        disconnectedSince_.reset();
        absenceWarned_ = false;
        stopDetection();
    } else if (disconnectedSince_ && !absenceWarned_) {
        // Whole minutes, rounded down: 299 999 ms gives 4 and stays quiet, 300 000 ms gives 5 and
        // warns. The flag then silences later ticks until a reconnect or a new disconnect report.
        const qint64 minutes = (clock_.nowMs() - *disconnectedSince_) / 60'000;
        if (minutes >= 5) {
            absenceWarned_ = true;
            qCWarning(lcReader).noquote()
                << QStringLiteral("WARNING: reader absent for %1min — check USB connection or "
                                  "restart Windows Smart Card service")
                       .arg(minutes);
        }
    }
}

QCoro::Task<> CardReaderConnection::readerGone()
{
    qCInfo(lcReader).noquote() << QStringLiteral("disconnected");
    // A repeated report keeps the first time, so the downtime counts from the beginning of the
    // absence.
    if (!disconnectedSince_) {
        disconnectedSince_ = clock_.nowMs();
    }
    absenceWarned_ = false;
    presence_.phoneIndicator().readEnded();
    // The link is already down and the loop idle, so only the bookkeeping above applies and no
    // second teardown or detection starts.
    if (!link_.connected && !loop_.isPolling()) {
        co_return;
    }
    link_.drop();
    link_.supportsEmulation = false;
    // Comes before the bridge is disposed, so that the intended end of the tool cannot come back
    // as handleCliProcessDied().
    clearBridgeHooks();
    loop_.dropAfterDisconnect();
    supervisor_.resetHealthFailures();
    try {
        // A failure while closing the tool is swallowed, because detection has to start either
        // way.
        co_await bridge().dispose();
    } catch (const std::exception&) {
    }
    if (link_.stopped) {
        co_return;
    }
    emit changed();
    co_await clock_.sleep(1'000);
    if (!link_.stopped) {
        startDetection();
    }
}

QCoro::Task<> CardReaderConnection::recoverAfterReadErrors()
{
    link_.drop();
    if (link_.stopped) {
        co_return;
    }
    emit changed();
    co_await clock_.sleep(2'000);
    if (link_.stopped) {
        co_return;
    }
    // One direct try; if it is turned away by the spacing or finds no reader, the timer takes
    // over.
    co_await autoConnect();
    if (!link_.connected && !link_.stopped) {
        startDetection();
    }
}

void CardReaderConnection::handleCliProcessDied()
{
    loop_.stop();
    // With the link already down, only the loop is stopped, so a late report neither starts
    // detection again nor notifies.
    if (link_.connected) {
        link_.drop();
        link_.supportsEmulation = false;
        if (!link_.stopped) {
            startDetection();
            emit changed();
        }
    }
}

void CardReaderConnection::handleDriverEscapeUnsupported(const QString& readerName)
{
    qCWarning(lcReader).noquote() << QStringLiteral("WARNING: PC/SC driver rejecting escape commands on \"") +
                                         readerName +
                                         QStringLiteral(
                                             "\" — install the ACR1552U driver from ACS support to use Kestrune II");
    emit changed();
}

QCoro::Task<> CardReaderConnection::reconnect()
{
    // Dropped before the new attempt, so that neither the health check nor the shortcut for the
    // same identifier keeps the old connection.
    link_.drop();
    loop_.stop();
    loop_.clearScanState();
    if (!link_.stopped) {
        emit changed();
    }
    co_await clock_.sleep(1'000);
    if (link_.stopped) {
        co_return;
    }
    co_await autoConnect();
    if (!link_.connected && !link_.stopped) {
        startDetection();
    }
}

QCoro::Task<QStringList> CardReaderConnection::availablePcscReaders()
{
    return scope_.run([]() -> QCoro::Task<QStringList> {
        try {
            co_return co_await ACSVasService::listReaders();
        } catch (const std::exception&) {
            // A failed listing looks the same to callers as a computer without readers.
            co_return QStringList();
        }
    });
}

QCoro::Task<QList<ReaderEntry>> CardReaderConnection::allAvailableReaders()
{
    return scope_.run([this] { return listAllReaders(); });
}

QCoro::Task<QList<ReaderEntry>> CardReaderConnection::listAllReaders()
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
        // While polling, the answer comes from the link alone: the tool is not asked, and other
        // attached readers do not appear.
        if (loop_.isPolling() && link_.connected && !link_.identifier.isEmpty()) {
            entries << entryFor(link_.identifier, true);
            co_return entries;
        }
        const QStringList names = co_await availablePcscReaders();
        bool anyConnected = false;
        for (const QString& name : names) {
            if (name.isEmpty()) {
                continue;
            }
            // An identifier of exactly "Kestrune" matches each listed name, so several entries can
            // be marked connected at once.
            const bool connected = link_.connected && (link_.identifier == name || link_.identifier == "Kestrune");
            anyConnected = anyConnected || connected;
            entries << entryFor(name, connected);
        }
        // The linked reader is missing from the list, so the link is given up. An empty list is
        // enough for that, also one from a failed listing; with other readers listed, the link
        // needs an identifier that could have matched. connecting_ matters because connectReader()
        // sets the link before polling begins.
        if (link_.connected && !anyConnected && !connecting_ && !loop_.isPolling() &&
            (entries.isEmpty() || !link_.identifier.isEmpty())) {
            link_.drop();
            loop_.stop();
            startDetection();
            emit changed();
        }
        sortReaderEntries(entries);
        co_return entries;
    } catch (const std::exception&) {
        // Returns the entries gathered so far, which may be none or not yet sorted.
        co_return entries;
    }
}

} // namespace merovin
