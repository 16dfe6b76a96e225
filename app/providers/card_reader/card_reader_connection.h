#pragma once

#include "app/models/reader_names.h"
#include "app/providers/card_reader/card_reader_link.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class CardReaderConfiguration;
class CardReaderPresence;
class CardReaderReadLoop;
class CardReaderSupervisor;
class Preferences;

// The link to the PC/SC reader through the reader tool: chooses and connects the reader (configured, then
// polled), polls for it while none is connected, handles the reader or the tool going away, and lists the
// readers. The only writer of the shared link. Emits changed() when the link changes. UI thread only.
class CardReaderConnection : public QObject {
    Q_OBJECT
public:
    // The preferred PC/SC reader, or empty.
    using PreferredReader = std::function<QString()>;

    CardReaderConnection(Clock& clock, CardReaderLink& link, std::shared_ptr<Preferences> preferences,
                         CardReaderReadLoop& loop, CardReaderConfiguration& configuration, CardReaderPresence& presence,
                         CardReaderSupervisor& supervisor, PreferredReader preferredReader);

    // Starts the tool and connects the preferred reader, in this part's scope.
    void bootstrap();
    // In this part's scope, awaited from the caller's.
    QCoro::Task<bool> connectToSpecificReader(QString identifier, QString type);
    QCoro::Task<QStringList> availablePcscReaders();
    QCoro::Task<QList<ReaderEntry>> allAvailableReaders();

    // In the caller's scope: connects the preferred reader (at most once in three seconds), past that
    // throttle, and after dropping the link.
    QCoro::Task<> autoConnect();
    QCoro::Task<> connectNow();
    QCoro::Task<> reconnect();
    // The reader went: the link and the tool are dropped and detection polling starts.
    QCoro::Task<> readerGone();
    // Reads kept failing: the link is dropped and connected again.
    QCoro::Task<> recoverAfterReadErrors();
    // Reads the reader's info from the running tool, and its emulation support.
    QCoro::Task<std::optional<Json>> readReaderInfo();

    void startDetection();
    void stopDetection() { detectionTimer_.cancel(); }

    // Withdraws the bridge hooks, then ends this part's tasks.
    void dispose();

signals:
    void changed();

private:
    QCoro::Task<> bootstrapReader();
    // With `connectionFeedback`, the reader beeps and blinks once connected, before the loop starts.
    QCoro::Task<bool> connectReader(QString identifier, QString type, bool connectionFeedback);
    QCoro::Task<QList<ReaderEntry>> listAllReaders();
    QCoro::Task<> detectionTick();
    void handleCliProcessDied();
    void handleDriverEscapeUnsupported(const QString& readerName);
    void registerBridgeHooks();
    void clearBridgeHooks();

    Clock& clock_;
    CardReaderLink& link_;
    std::shared_ptr<Preferences> preferences_;
    CardReaderReadLoop& loop_;
    CardReaderConfiguration& configuration_;
    CardReaderPresence& presence_;
    CardReaderSupervisor& supervisor_;
    PreferredReader preferredReader_;
    bool connecting_ = false;
    std::optional<qint64> lastAutoConnectAttempt_;
    std::optional<qint64> disconnectedSince_;
    bool absenceWarned_ = false;
    qint64 loggedCliPid_ = -1;
    TimerHandle detectionTimer_;
    TaskScope scope_{this};
};

} // namespace merovin
