/*
 * Builds the parts of the reader state and wires them together, leaving the work to them. The
 * parts share the clock, the link and the preferences, and reach one another by reference or
 * through small hooks that call back into this object. Starting and stopping switch the parts in a
 * set order, and their change signals are merged into this object's own. Disposal is final: it
 * cancels the scope, after which startReading() does nothing.
 */
#include "app/providers/card_reader_provider.h"

#include "app/log/log_categories.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "app/services/reader/nfc_wallet_read.h"
#include "platform/prefs/preferences.h"

#include <QDebug>

namespace merovin {

// Parts are built in the order of their declaration, so some hooks name parts that do not exist
// yet: presence_ reaches supervisor_ and connection_, both built after it. A part must therefore
// not call its hooks from its constructor.
CardReaderProvider::CardReaderProvider(Clock* clock, std::shared_ptr<Preferences> preferences, QObject* parent)
    : QObject(parent), clock_(clock ? *clock : Clock::instance()),
      preferences_(reader_preferences::orProcessStore(std::move(preferences))), feedback_(clock_, link_, preferences_),
      presence_(clock_, link_, preferences_,
                {.isRestarting = [this] { return supervisor_.isRestarting(); },
                 .isConfiguring = [this] { return configuration_.isConfiguring(); },
                 .readerGone = [this] { return connection_.readerGone(); },
                 .evaluate = [this](QString trigger) { return supervisor_.evaluatePresence(std::move(trigger)); }}),
      configuration_(clock_, link_,
                     {.isPolling = [this] { return loop_.isPolling(); },
                      .isRestarting = [this] { return supervisor_.isRestarting(); },
                      .isProcessingScan = [this] { return loop_.isProcessingScan(); },
                      .readReaderInfo = [this] { return connection_.readReaderInfo(); }}),
      loop_(clock_, link_, configuration_, feedback_, preferences_,
            {.isRestarting = [this] { return supervisor_.isRestarting(); },
             .restartInLoop = [this](QString reason) { return supervisor_.restart(std::move(reason), true); },
             .readerGone = [this] { return connection_.readerGone(); },
             .readerFailing = [this] { return connection_.recoverAfterReadErrors(); },
             .keyboardWedge = [this] { return keyboardWedge; }}),
      supervisor_(clock_, link_, loop_, configuration_, presence_,
                  {.reconnect = [this] { return connection_.reconnect(); },
                   .connectNow = [this] { return connection_.connectNow(); }}),
      connection_(clock_, link_, preferences_, loop_, configuration_, presence_, supervisor_,
                  [this] { return preferredReader ? preferredReader() : QString(); })
{
    // Makes the type known to Qt's meta-object system, which queued connections need to carry a
    // hint.
    qRegisterMetaType<merovin::ReaderHint>();
    // connection_ was given a function that looks this member up on each call, so setting it here,
    // or replacing it later, takes effect; an emptied one reads as no preference.
    preferredReader = [this] {
        try {
            return preferences_ ? preferences_->getString(kPreferredReaderKey).value_or(QString()) : QString();
        } catch (...) {
            // Synchronous: no preferred reader.
            return QString();
        }
    };
    connect(&configuration_, &CardReaderConfiguration::changed, this, &CardReaderProvider::changed);
    connect(&connection_, &CardReaderConnection::changed, this, &CardReaderProvider::changed);
    connect(&presence_, &CardReaderPresence::hintRaised, this, &CardReaderProvider::hintRaised);
    // Every change notification re-evaluates the absence state.
    selfListener_ = connect(this, &CardReaderProvider::changed, this, [this] { presence_.syncReaderMissing(); });
    clock_.monotonicMs(); // the suspend detector's stopwatch is the clock's monotonic time
}

CardReaderProvider::~CardReaderProvider()
{
    // dispose() cancels the scope as its last step, so a cancelled scope means it has already run.
    if (!scope_.isCancelled()) {
        dispose();
    }
}

QString CardReaderProvider::readerDisplayName() const
{
    // A blank identifier gives an empty name and is not passed to the formatter.
    const QString name = link_.identifier.trimmed();
    return name.isEmpty() ? QString() : formatPcscReaderDisplayName(name);
}

bool CardReaderProvider::isCardParked() const
{
    return ACSVasService::bridge().isCardParked();
}

void CardReaderProvider::startReading(CardReadCallback callback)
{
    if (scope_.isCancelled()) {
        return;
    }
    // The callback and the stopped flag are set before the parts start, so that they find the new
    // state from their first step.
    loop_.setOnCardRead(std::move(callback));
    link_.stopped = false;
    presence_.listen();
    loop_.registerScanVeto();
    presence_.loadReaderLastConnected();
    connection_.bootstrap();
    // Supervision and detection are stopped before they are started, so a call while reading is
    // already on begins both afresh.
    supervisor_.stop();
    connection_.stopDetection();
    connection_.startDetection();
    supervisor_.start();
    qCDebug(lcReader).noquote() << "Card reading started.";
}

// Leaves the read callback in place; refreshConnectionNow() takes it from loop_ to start again.
void CardReaderProvider::stopReading()
{
    link_.stopped = true;
    supervisor_.stop();
    connection_.stopDetection();
    loop_.stop();
}

QCoro::Task<> CardReaderProvider::refreshConnection()
{
    // Run in the scope because the body uses this object after its wait; disposal ends it there.
    return scope_.run([this] { return refreshConnectionNow(); });
}

QCoro::Task<> CardReaderProvider::refreshConnectionNow()
{
    stopReading();
    if (!loop_.onCardRead()) {
        qCDebug(lcReader).noquote() << "refreshConnection: no card-read callback, reading stays stopped";
        co_return;
    }
    co_await clock_.sleep(100);
    // The callback is looked up after the wait, so one swapped in during the 100 ms is the one
    // used. It is passed by value, which leaves startReading() a copy of its own to move into
    // loop_.
    startReading(loop_.onCardRead());
}

void CardReaderProvider::dispose()
{
    link_.stopped = true;
    loop_.stop();
    // Every timer the holder started stops here, the periodic ones included.
    supervisor_.stop();
    connection_.stopDetection();
    // Cut before the parts are disposed, so a change they report while ending no longer reaches
    // presence_.
    disconnect(selfListener_);
    // Each part withdraws its hooks and ends its coroutines, at the wait each is in.
    configuration_.dispose();
    presence_.dispose();
    loop_.dispose();
    connection_.dispose();
    supervisor_.dispose();
    feedback_.dispose();
    // Ends a refresh still in its wait and marks this object as disposed for the destructor and
    // startReading().
    scope_.cancel();
}

bool CardReaderProvider::physicalReadIsPhone(const QString& uid)
{
    // The qualifier is needed: the bare name would find this member and call itself without end.
    return merovin::physicalReadIsPhone(uid);
}

} // namespace merovin
