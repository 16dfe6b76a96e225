/*
 * Shows a scan result as a toast, with its wording made by scanResultText and its tone taken from
 * `isValid` alone, whatever the message says.
 */
#include "app/main/scan_answer_presenter.h"

#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/pass_texts.h"

namespace merovin {

namespace {

class ToastScanAnswerPresenter final : public ScanAnswerPresenter {
public:
    void present(QWidget* over, const ScanAnswer& answer) override
    {
        MerovinToastOptions options;
        options.tone = answer.result.isValid ? MerovinToastTone::success : MerovinToastTone::error;
        showMerovinToast(over, scanResultText(answer), options);
    }
};

} // namespace

QString scanResultText(const ScanAnswer& answer)
{
    const ScreenTexts texts(nullptr);
    const PassValidationResult& result = answer.result;
    // The result's own message wins over the standard text, even when it is empty.
    const QString text =
        result.message.value_or(result.isValid ? texts::passValid(*texts) : texts::invalidPass(*texts));
    // An absent or empty name adds no separator. With the name "Ana" and the message "Welcome" the
    // text is "Ana · Welcome".
    if (answer.memberName && !answer.memberName->isEmpty()) {
        return *answer.memberName + QStringLiteral(" · ") + text;
    }
    return text;
}

std::shared_ptr<ScanAnswerPresenter> makeToastScanAnswerPresenter()
{
    return std::make_shared<ToastScanAnswerPresenter>();
}

} // namespace merovin
