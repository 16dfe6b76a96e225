#include "app/main/dialog_scan_answer_presenter.h"

#include "app/widgets/scan_result/scan_result_dialog.h"
#include "app/widgets/scan_result/scan_result_presenter.h"
#include "platform/async/detach.h"

#include <QPointer>
#include <QWidget>

namespace merovin {

namespace {

class DialogScanAnswerPresenter final : public ScanAnswerPresenter {
public:
    void present(QWidget* over, const ScanAnswer& answer) override
    {
        ScanResultPresenter& dialogs = dialogsOver(over);
        if (answer.repeatAgeMs) {
            dialogs.showRepeatedResult(answer.payload, answer.result, *answer.repeatAgeMs, answer.stack);
            return;
        }
        detach(dialogs.showScanResultDialog(answer.payload, answer.result, answer.stack), &dialogs);
    }

private:
    // One opener per shell: a new shell (after signing in again) gets a fresh one.
    ScanResultPresenter& dialogsOver(QWidget* over)
    {
        if (!dialogs_ || host_ != over) {
            delete dialogs_.data();
            host_ = over;
            dialogs_ = new ScanResultPresenter(over, ScanResultServices{}, ScanResultPresenter::Hooks{}, over);
        }
        return *dialogs_;
    }

    QPointer<QWidget> host_;
    QPointer<ScanResultPresenter> dialogs_;
};

} // namespace

std::shared_ptr<ScanAnswerPresenter> makeDialogScanAnswerPresenter()
{
    return std::make_shared<DialogScanAnswerPresenter>();
}

} // namespace merovin
