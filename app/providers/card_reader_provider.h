#pragma once

#include "app/models/apple_slot_plan.h"
#include "app/models/bool_notifier.h"
#include "app/models/reader_hint.h"
#include "app/models/reader_names.h"
#include "app/providers/card_reader/card_reader_configuration.h"
#include "app/providers/card_reader/card_reader_connection.h"
#include "app/providers/card_reader/card_reader_feedback.h"
#include "app/providers/card_reader/card_reader_link.h"
#include "app/providers/card_reader/card_reader_preferences.h"
#include "app/providers/card_reader/card_reader_presence.h"
#include "app/providers/card_reader/card_reader_read_loop.h"
#include "app/providers/card_reader/card_reader_supervisor.h"
#include "app/providers/card_reader/terminal_config_rules.h"
#include "app/providers/card_reader_context.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class Preferences;

// The one application-wide state of the contactless reader: chooses and connects the PC/SC reader through
// the reader tool, runs the read loop, configures the terminal keys on connect, supervises the tool, tracks
// presence, absence and hints, gives the scan feedback and lists the readers, each in a part of its own.
// Emits changed() on every state change listeners care about and hintRaised() for each (throttled) hint.
// Its coroutines, those its public calls start included, are its parts' own: dispose() (or destruction) ends
// each at the wait it is in, so it may be deleted right after; after dispose() nothing runs and no timer is
// left. UI thread only; lives for the run.
class CardReaderProvider : public QObject {
    Q_OBJECT
public:
    // The payload of a read and its wallet type ("apple", "google", "physical"; none when unknown).
    using CardReadCallback = CardReaderReadLoop::CardReadCallback;

    // `clock`: none for the process-wide one; `preferences`: none for the process-wide store.
    explicit CardReaderProvider(Clock* clock = nullptr, std::shared_ptr<Preferences> preferences = nullptr,
                                QObject* parent = nullptr);
    ~CardReaderProvider() override;

    // Set by the main shell once it shows; without it no read and no configuration runs.
    void setContext(std::optional<CardReaderContext> context) { configuration_.setContext(std::move(context)); }
    const std::optional<CardReaderContext>& context() const { return configuration_.context(); }

    void startReading(CardReadCallback callback);
    void stopReading();
    QCoro::Task<> refreshConnection();
    void dispose();
    // A screen may swap the callback for a while and put it back.
    const CardReadCallback& onCardRead() const { return loop_.onCardRead(); }
    void setOnCardRead(CardReadCallback callback) { loop_.setOnCardRead(std::move(callback)); }

    QCoro::Task<bool> connectToSpecificReader(QString identifier, QString type)
    {
        return connection_.connectToSpecificReader(std::move(identifier), std::move(type));
    }
    QCoro::Task<QStringList> getAvailablePcscReaders() { return connection_.availablePcscReaders(); }
    QCoro::Task<QList<ReaderEntry>> getAllAvailableReaders() { return connection_.allAvailableReaders(); }
    QCoro::Task<bool> reconfigureTerminal() { return configuration_.reconfigureTerminal(); }

    bool pauseVasPolling() { return loop_.pause(); }
    QCoro::Task<> resumeVasPolling() { return loop_.resume(); }
    void markCardProcessingComplete() { loop_.markCardProcessingComplete(); }
    bool isProcessingScan() { return loop_.isProcessingScan(); }

    QCoro::Task<> playBeepForScanResult(bool isValid) { return feedback_.playBeepForScanResult(isValid); }
    QCoro::Task<> playRepeatConfirmation(bool isValid) { return feedback_.playRepeatConfirmation(isValid); }

    QCoro::Task<> onWindowFocused() { return supervisor_.onWindowFocused(); }
    void onWindowBlurred() { supervisor_.onWindowBlurred(); }
    static void noteWindowRaisedByApp() { CardReaderSupervisor::noteWindowRaisedByApp(); }
    // Whether a plain read of `uid` came from a phone, by the last read's verdict.
    static bool physicalReadIsPhone(const QString& uid);

    // State.
    bool isConnected() const { return link_.connected; }
    const QString& readerIdentifier() const { return link_.identifier; }
    QString readerDisplayName() const;
    bool isPolling() const { return loop_.isPolling(); }
    bool nativeVasMode() const { return link_.nativeVasMode; }
    bool supportsEmulation() const { return link_.supportsEmulation; }
    const std::optional<QString>& lastWalletType() const { return loop_.lastWalletType(); }
    bool isDetecting() const { return configuration_.detectionDepth() > 0; }
    int detectionDepth() const { return configuration_.detectionDepth(); }
    bool isCardParked() const;
    bool isStopped() const { return link_.stopped; }
    const AppleSlotPlan& appleSlotPlan() const { return configuration_.appleSlotPlan(); }
    const std::optional<ReaderConfigIssue>& configIssue() const { return configuration_.configIssue(); }
    bool vasFullyConfigured() const { return configuration_.isFullyConfigured(); }
    BoolNotifier& phoneReadInProgress() { return presence_.phoneIndicator().value(); }
    BoolNotifier& readerMissing() { return presence_.readerMissing(); }
    bool hintsClosed() const { return presence_.hintsClosed(); }

    // Replaceable: the preferred PC/SC reader (default: the preference "preferred_pcsc_reader") and the
    // keyboard wedge, which answers whether it typed the payload (default: none, never typed).
    std::function<QString()> preferredReader;
    CardReaderReadLoop::KeyboardWedge keyboardWedge;

    static inline const QString kWasInEmulationKey = reader_preferences::kWasInEmulationKey;
    static inline const QString kLastConnectedKey = reader_preferences::kLastConnectedKey;
    static inline const QString kInvalidPassBeepKey = reader_preferences::kInvalidPassBeepKey;
    static inline const QString kPreferredReaderKey = reader_preferences::kPreferredReaderKey;

signals:
    void changed();
    void hintRaised(merovin::ReaderHint hint);

private:
    QCoro::Task<> refreshConnectionNow();

    Clock& clock_;
    std::shared_ptr<Preferences> preferences_;
    CardReaderLink link_;
    CardReaderFeedback feedback_;
    CardReaderPresence presence_;
    CardReaderConfiguration configuration_;
    CardReaderReadLoop loop_;
    CardReaderSupervisor supervisor_;
    CardReaderConnection connection_;
    QMetaObject::Connection selfListener_;
    TaskScope scope_{this};
};

} // namespace merovin
