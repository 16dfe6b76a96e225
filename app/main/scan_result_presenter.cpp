/*
 * Words a validation result as one line of text and shows it as a toast, toned by validity; the
 * payload and the repeat age play no part in it.
 */
#include "app/main/scan_result_presenter.h"

#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/services/scan/scan_event_fields.h"

namespace merovin {

namespace {

class ToastScanResultPresenter final : public ScanResultPresenter {
public:
    void present(QWidget* over, const QString&, const PassValidationResult& result, std::optional<qint64>) override
    {
        MerovinToastOptions options;
        options.tone = result.isValid ? MerovinToastTone::success : MerovinToastTone::error;
        showMerovinToast(over, scanResultText(result), options);
    }
};

} // namespace

QString scanResultText(const PassValidationResult& result)
{
    const auto texts = lookupAppLocalizations(AppL10n::locale());
    // The result's own message wins; the localized text is built only from validity when there is
    // none.
    QString text = result.message.value_or(result.isValid ? texts->passValid() : texts->invalidPass());
    if (result.passData) {
        // An empty name counts as no name, so the text never opens with a bare separator; a named
        // pass reads as the name, the dot, then the message.
        if (const std::optional<QString> name = memberNameForPass(*result.passData, nullptr);
            name && !name->isEmpty()) {
            text = *name + QStringLiteral(" · ") + text;
        }
    }
    return text;
}

std::shared_ptr<ScanResultPresenter> makeToastScanResultPresenter()
{
    return std::make_shared<ToastScanResultPresenter>();
}

} // namespace merovin
