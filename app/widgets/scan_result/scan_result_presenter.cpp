/*
 * Turns a scan answer into an open ScanResultDialog and keeps its bookkeeping until it closes. A
 * request runs inside the scope, checks the host, takes a number, uses the prepared dialog or
 * builds one, and registers its pulse before the sheet opens. Closing comes back through callbacks
 * that first check the presenter is still alive, then clear state only where the number and the
 * pulse still match. The showing flag, active id and active handle describe the unstacked dialog
 * alone.
 */
#include "app/widgets/scan_result/scan_result_presenter.h"

#include "app/log/log_categories.h"
#include "app/widgets/scan_result/repeat_pulse.h"
#include "app/widgets/scan_result/scan_result_dialog.h"
#include "platform/async/clock.h"

#include <QLayout>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace merovin {

ScanResultPresenter::ScanResultPresenter(QWidget* host, ScanResultServices services, Hooks hooks, QObject* parent)
    : QObject(parent), host_(host), services_(std::move(services)), hooks_(std::move(hooks))
{
}

ScanResultPresenter::~ScanResultPresenter()
{
    dispose();
}

// Cancels the scope first, so that hostGone() holds from here on and markClosed() no longer
// changes state. The prepared dialog has no parent widget, so it would leak if it were not dropped
// here. The destructor may repeat the call, since prepared_ is empty by then.
void ScanResultPresenter::dispose()
{
    scope_.cancel();
    if (prepared_) {
        drop(*prepared_);
        prepared_.reset();
    }
}

bool ScanResultPresenter::hostGone() const
{
    return scope_.isCancelled() || !host_;
}

QCoro::Task<> ScanResultPresenter::showScanResultDialog(QString payload, PassValidationResult result, bool stack,
                                                        std::optional<qint64> repeatSinceMs)
{
    return scope_.run(
        [this, payload, result, stack, repeatSinceMs] { return openDialog(payload, result, stack, repeatSinceMs); });
}

// The arguments are taken by value because the coroutine frame must own them across the wait
// below; the lambda that starts it may be gone by then.
QCoro::Task<> ScanResultPresenter::openDialog(QString payload, PassValidationResult result, bool stack,
                                              std::optional<qint64> repeatSinceMs)
{
    QPointer<ScanResultPresenter> self(this); // for the dialog's callbacks
    if (hostGone()) {
        co_return;
    }
    if (stack) {
        qCDebug(lcScanResult) << "Stacking: the new result opens over the previous one";
    } else {
        if (isDialogShowing_) {
            qCDebug(lcScanResult) << "One result at a time: closing the open one first";
            if (QPointer<ScanResultDialog> open = activeDialog_) {
                open->closeDialog();
                Clock& clock = services_.clock ? *services_.clock : Clock::instance();
                co_await clock.sleep(kReplaceDelayMs);
            }
        }
        // Cleared even if the old dialog has not reported its close yet. When dialog 3 reports
        // late while 4 is active, markClosed() sees the differing id and leaves 4 alone.
        isDialogShowing_ = false;
        activeDialogId_.reset();
        activeDialog_.clear();
    }
    // The host or the scope may have ended during the wait, so the first check no longer counts.
    if (hostGone()) {
        co_return;
    }
    qCDebug(lcScanResult) << "Showing a scan result, stacking:" << stack;
    const int id = ++dialogCounter_;
    if (!stack) {
        isDialogShowing_ = true;
        activeDialogId_ = id;
    }
    // Emptied whether or not it fits, so a prepared dialog is used at most once. It was built
    // without a repeat age, hence a repeat never takes it, and its handle is null if the dialog
    // was deleted meanwhile.
    std::optional<Built> ready = std::exchange(prepared_, std::nullopt);
    Built built;
    if (ready && !repeatSinceMs && ready->payload == payload && ready->dialog && ready->result == result) {
        built = *std::move(ready);
    } else {
        if (ready) {
            drop(*ready);
        }
        built = build(payload, result, repeatSinceMs);
    }
    // The callbacks made in build() share this placement and read it when they run, so a dialog
    // prepared before its number was known still reports the right one.
    built.placement->id = id;
    built.placement->stack = stack;
    // Registered only now: while a dialog is merely prepared, a repeated scan must not find its
    // pulse, or it would pulse something unseen instead of opening a result.
    repeatPulses_.insert(payload, built.pulse);
    const std::shared_ptr<Placement> placement = built.placement;
    const QPointer<RepeatPulse> pulse = built.pulse;
    QPointer<ScanResultDialog> dialog = ScanResultDialog::open(host_, built.dialog, [self, placement, payload, pulse] {
        qCDebug(lcScanResult) << "Scan result dismissed";
        if (self) {
            self->markClosed(placement->stack, placement->id);
            self->forgetPulse(payload, pulse);
        }
    });
    // If the close callback has already run inside open(), the id is reset and the handle must not
    // be tracked.
    if (!stack && activeDialogId_ == id) {
        activeDialog_ = dialog;
    }
    qCDebug(lcScanResult) << "Scan result shown";
}

ScanResultPresenter::Built ScanResultPresenter::build(const QString& payload, const PassValidationResult& result,
                                                      std::optional<qint64> repeatSinceMs)
{
    QPointer<ScanResultPresenter> self(this); // for the dialog's callbacks
    Built built;
    built.payload = payload;
    built.result = result;
    built.placement = std::make_shared<Placement>();
    built.pulse = new RepeatPulse(repeatSinceMs, this);
    const std::shared_ptr<Placement> placement = built.placement;
    const QPointer<RepeatPulse> pulse = built.pulse;
    ScanResultDialogInputs inputs;
    inputs.result = result;
    inputs.isRepeat = repeatSinceMs.has_value();
    inputs.repeatPulse = pulse;
    // The close can arrive here and through the callback given to open(). The second arrival
    // changes nothing, because the id and the pulse entry are gone after the first.
    inputs.onDialogStateChange = [self, placement, payload, pulse](bool open) {
        if (self && !open) {
            self->markClosed(placement->stack, placement->id);
            self->forgetPulse(payload, pulse);
        }
        qCDebug(lcScanResult) << "Scan result open:" << open;
    };
    inputs.onPassChanged = [self, payload] {
        if (self && self->hooks_.forgetAnswer) {
            self->hooks_.forgetAnswer(payload);
        }
    };
    inputs.onPassUpdated = [self, payload, result](firestore::Map pass) {
        if (self && self->hooks_.updateAnswer) {
            self->hooks_.updateAnswer(payload, result.withPassData(std::move(pass)));
        }
    };
    built.dialog = new ScanResultDialog(std::move(inputs), services_);
    return built;
}

// The dialog is deleted at once and the pulse later; either handle may already be null.
void ScanResultPresenter::drop(Built& built)
{
    delete built.dialog.data();
    if (built.pulse) {
        built.pulse->deleteLater();
    }
}

void ScanResultPresenter::prepareScanResultDialog(QString payload, PassValidationResult result)
{
    if (hostGone()) {
        return;
    }
    if (prepared_) {
        drop(*prepared_);
    }
    prepared_ = build(payload, result, std::nullopt);
    // Laid out at the width its sheet gives it, so that placing it lays out nothing again.
    ScanResultDialog* dialog = prepared_->dialog;
    // Polishing comes before measuring, as the style can change fonts and margins and with them
    // the height.
    dialog->ensurePolished();
    const int width = ScanResultDialog::kMaxWidth;
    const int height = dialog->hasHeightForWidth() ? dialog->heightForWidth(width) : dialog->sizeHint().height();
    // The height never falls below the layout's minimum: a computed 280 with a minimum of 300
    // gives 300.
    dialog->resize(width, std::max(height, dialog->minimumSizeHint().height()));
    if (QLayout* layout = dialog->layout()) {
        layout->activate();
    }
}

void ScanResultPresenter::startScanResultDialog(QString payload, PassValidationResult result, bool stack)
{
    scope_.start([this, payload, result, stack] { return openDialog(payload, result, stack, std::nullopt); });
}

void ScanResultPresenter::showRepeatedResult(QString payload, PassValidationResult result, qint64 ageMs, bool stack)
{
    // An entry whose pulse was deleted counts as absent, so the result opens again. With a live
    // pulse only the age is passed on, and the result and stack arguments go unused.
    if (const auto found = repeatPulses_.find(payload); found != repeatPulses_.end() && *found) {
        (*found)->setValue(ageMs);
        return;
    }
    scope_.start([this, payload, result, stack, ageMs] { return openDialog(payload, result, stack, ageMs); });
}

void ScanResultPresenter::markClosed(bool stacked, int id)
{
    if (scope_.isCancelled() || stacked || activeDialogId_ != id) {
        return;
    }
    isDialogShowing_ = false;
    activeDialogId_.reset();
    activeDialog_.clear();
}

void ScanResultPresenter::forgetPulse(const QString& payload, RepeatPulse* pulse)
{
    const auto found = repeatPulses_.find(payload);
    // A newer dialog of the same payload may have replaced the entry; closing the older one must
    // not remove the newer one's pulse.
    if (found == repeatPulses_.end() || found->data() != pulse) {
        return;
    }
    repeatPulses_.erase(found);
    if (pulse) {
        pulse->deleteLater();
    }
}

} // namespace merovin
