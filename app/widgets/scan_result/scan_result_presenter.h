#pragma once

#include "app/models/pass_validation_result.h"
#include "app/widgets/scan_result/repeat_pulse.h"
#include "app/widgets/scan_result/scan_result_services.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace merovin {

class RepeatPulse;
class ScanResultDialog;

// The shell's opener of scan result dialogs: stacks them or keeps one open (replacing the tracked dialog
// by its handle, whatever stands above it), numbers them so a late close never clears a newer one's
// state, and keeps one pulse value per payload for the newest dialog of it. Its work stops when it goes or at
// dispose(). UI thread; lives with the shell.
class ScanResultPresenter : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kReplaceDelayMs = 50;

    struct Hooks {
        std::function<void(QString payload)> forgetAnswer;                               // after renew / unfreeze
        std::function<void(QString payload, PassValidationResult updated)> updateAnswer; // after stamps / points
    };

    // `host` is the shell's view: dialogs open over its window, and nothing opens once it is gone.
    ScanResultPresenter(QWidget* host, ScanResultServices services, Hooks hooks, QObject* parent = nullptr);
    ~ScanResultPresenter() override;

    // Completes once the dialog has been asked to open (the opening is the presenter's own work).
    QCoro::Task<> showScanResultDialog(QString payload, PassValidationResult result, bool stack,
                                       std::optional<qint64> repeatSinceMs = std::nullopt);
    // The same, awaited by nobody.
    void startScanResultDialog(QString payload, PassValidationResult result, bool stack);
    // Pulses the open dialog of the payload, or opens the result again as a repeat.
    void showRepeatedResult(QString payload, PassValidationResult result, qint64 ageMs, bool stack);
    // Builds, unseen, the dialog a later showScanResultDialog of this payload and an equal result opens, so that
    // opening it then only places it; any other answer drops it.
    void prepareScanResultDialog(QString payload, PassValidationResult result);

    void dispose();

    bool isDialogShowing() const { return isDialogShowing_; }
    std::optional<int> activeDialogId() const { return activeDialogId_; }
    int dialogCounter() const { return dialogCounter_; }
    bool hasPulse(const QString& payload) const { return repeatPulses_.contains(payload) && repeatPulses_[payload]; }
    // The tracked single-mode dialog, none in stack mode.
    ScanResultDialog* activeDialog() const { return activeDialog_; }

private:
    // How a dialog was opened, known once it is: its number and whether it stacks.
    struct Placement {
        int id = 0;
        bool stack = false;
    };
    // A dialog built for a result, with its pulse and the placement it is opened with.
    struct Built {
        QString payload;
        PassValidationResult result;
        QPointer<ScanResultDialog> dialog;
        QPointer<RepeatPulse> pulse;
        std::shared_ptr<Placement> placement;
    };
    Built build(const QString& payload, const PassValidationResult& result, std::optional<qint64> repeatSinceMs);
    void drop(Built& built);
    QCoro::Task<> openDialog(QString payload, PassValidationResult result, bool stack,
                             std::optional<qint64> repeatSinceMs);
    void markClosed(bool stacked, int id);
    void forgetPulse(const QString& payload, RepeatPulse* pulse);
    bool hostGone() const;

    QPointer<QWidget> host_;
    ScanResultServices services_;
    Hooks hooks_;
    bool isDialogShowing_ = false;
    std::optional<int> activeDialogId_;
    int dialogCounter_ = 0;
    QPointer<ScanResultDialog> activeDialog_;
    QHash<QString, QPointer<RepeatPulse>> repeatPulses_;
    std::optional<Built> prepared_;
    TaskScope scope_{this};
};

} // namespace merovin
