#pragma once

#include "app/models/cli_reader_event.h"
#include "app/services/reader/bridge_log.h"
#include "app/services/reader/cli_fault_watch.h"
#include "app/services/reader/scard_code_tally.h"
#include "platform/async/clock.h"
#include "platform/json/json_fwd.h"

#include <QString>
#include <functional>
#include <optional>

namespace merovin {

// What the tool says besides its answers, read for the reader's state: standard-error lines, the telemetry of
// every reply and the reader events both show. Events go to `publish` as they are found; a reader found gone
// ends the waiting command through `failPending`. UI thread only.
class KestruneCliDiagnostics {
public:
    struct Outlets {
        std::function<void(const CliReaderEvent&)> publish;
        std::function<void(const Json&)> failPending;
        // The owner's hooks, read when called (either may be empty).
        const std::function<void()>* onReaderDisconnected = nullptr;
        const std::function<void(const QString&)>* onDriverEscapeUnsupported = nullptr;
    };

    // The last telemetry the tool's replies carried.
    struct Telemetry {
        bool googleCircuitBreakerActive = false;
        std::optional<qint64> consecutiveGoogleTimeouts;
        std::optional<double> uptimeHours;
        std::optional<double> memoryMB;
        std::optional<QString> lastReaderName;
    };

    KestruneCliDiagnostics(Clock& clock, BridgeLog& log, Outlets outlets);

    // A line of the running tool's standard error; of a longer line only its first kLoggedTextLimit characters count.
    void handleStderrLine(const QString& line);
    // A reply of the running tool, whoever it answers.
    void handleReply(const Json& reply);
    void clearReaderOfflineAlert(std::optional<QString> why = std::nullopt);
    // A new tool process may tell of a disconnected reader again.
    void rearmDisconnectNotice() { disconnectNotified_ = false; }

    // A card or phone lies on the reader (the tool said so within the last ten minutes).
    bool isCardParked() const;
    bool driverEscapeUnsupported() const { return faults_.escapeUnsupported(); }
    const Telemetry& telemetry() const { return telemetry_; }

private:
    void noteTelemetry(const Json& reply);
    void publishReplyEvents(const Json& reply);
    void notePresenceAndCodes(const QString& line);
    void emitEvent(CliReaderEventKind kind, std::optional<QString> detail = std::nullopt,
                   std::optional<QString> atr = std::nullopt, bool isPhone = false);
    void log(const QString& message) { log_.write(message); }
    qint64 nowMs() const { return clock_.monotonicMs(); }

    Clock& clock_;
    BridgeLog& log_;
    Outlets outlets_;
    Telemetry telemetry_;
    CliFaultWatch faults_;
    bool disconnectNotified_ = false;
    std::optional<qint64> lastGetUidFailedAt_;
    std::optional<qint64> parkedSince_;
    ScardCodeTally scardTally_;
};

} // namespace merovin
