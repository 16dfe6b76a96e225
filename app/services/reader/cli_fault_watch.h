#pragma once

#include <QtGlobal>
#include <optional>

namespace merovin {

// What the tool's standard error says about the reader driver and the PC/SC service, counted in runs: escape
// commands the driver rejects (the fifth of a run whose gaps stay within 30 whole seconds finds the driver
// lacking) and fatal PC/SC errors (the second of a run raises the offline alert, the tenth finds the reader gone
// and starts the run again; a gap over 10 whole seconds starts it again too). Every reply of the tool ends the
// fatal run; a read ends the escape run and clears the driver verdict. Pure rules over the times given.
class CliFaultWatch {
public:
    struct FatalStep {
        int count = 0;            // in the run, this error included
        bool raisesAlert = false; // the offline alert goes up with this error
        bool readerGone = false;  // the tenth: the reader counts as disconnected
    };

    // True when this failure finds the driver lacking escape commands (once until a read).
    bool noteEscapeFailure(qint64 nowMs);
    FatalStep noteFatal(qint64 nowMs);
    // Any reply of the tool.
    void noteReply() { fatalCount_ = 0; }
    // A successful read; true when it cleared the driver verdict.
    bool noteRead();
    // Lowers the offline alert; true when it was raised.
    bool lowerAlert();

    bool alertRaised() const { return alert_; }
    bool escapeUnsupported() const { return escapeUnsupported_; }

private:
    int fatalCount_ = 0;
    std::optional<qint64> lastFatalAt_;
    bool alert_ = false;
    int escapeFailures_ = 0;
    std::optional<qint64> lastEscapeFailureAt_;
    bool escapeUnsupported_ = false;
};

} // namespace merovin
