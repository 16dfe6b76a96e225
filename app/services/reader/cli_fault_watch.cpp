/*
 * Counts driver and service errors in runs and reports the step at which a run becomes serious;
 * the caller supplies the times and acts on the answers.
 */
#include "app/services/reader/cli_fault_watch.h"

namespace merovin {

namespace {

constexpr qint64 kEscapeRunGapSeconds = 30;
constexpr int kEscapeFailuresToReport = 5;
constexpr qint64 kFatalRunGapSeconds = 10;
constexpr int kFatalToRaiseAlert = 2;
constexpr int kFatalToDisconnect = 10;

} // namespace

bool CliFaultWatch::noteEscapeFailure(qint64 nowMs)
{
    // Whole-second division: a gap of 30,999 ms counts as 30 and continues the run, 31,000 ms
    // starts a new one.
    if (lastEscapeFailureAt_ && (nowMs - *lastEscapeFailureAt_) / 1000 > kEscapeRunGapSeconds) {
        escapeFailures_ = 0;
    }
    lastEscapeFailureAt_ = nowMs;
    ++escapeFailures_;
    if (escapeFailures_ == kEscapeFailuresToReport && !escapeUnsupported_) {
        escapeUnsupported_ = true;
        return true;
    }
    return false;
}

CliFaultWatch::FatalStep CliFaultWatch::noteFatal(qint64 nowMs)
{
    if (lastFatalAt_ && (nowMs - *lastFatalAt_) / 1000 > kFatalRunGapSeconds) {
        fatalCount_ = 0;
    }
    lastFatalAt_ = nowMs;
    FatalStep step;
    step.count = ++fatalCount_;
    // At or above, not equal: an alert lowered in mid-run goes up again with the next fatal error.
    if (fatalCount_ >= kFatalToRaiseAlert && !alert_) {
        alert_ = true;
        step.raisesAlert = true;
    }
    if (fatalCount_ >= kFatalToDisconnect) {
        // step.count was taken before this reset, so the caller still sees 10.
        fatalCount_ = 0;
        step.readerGone = true;
    }
    return step;
}

bool CliFaultWatch::noteRead()
{
    escapeFailures_ = 0;
    const bool cleared = escapeUnsupported_;
    escapeUnsupported_ = false;
    return cleared;
}

bool CliFaultWatch::lowerAlert()
{
    const bool raised = alert_;
    alert_ = false;
    return raised;
}

} // namespace merovin
