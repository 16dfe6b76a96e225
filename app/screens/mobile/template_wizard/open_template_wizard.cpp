/*
 * Shows the wizard as a sheet over the context's window and waits until that sheet has closed.
 * Each build of the sheet gets its own copy of the inputs, with callbacks that close the sheet
 * first.
 */
#include "app/screens/mobile/template_wizard/open_template_wizard.h"

#include "app/design/widgets/merovin_sheet.h"

#include <QPointer>
#include <memory>

namespace merovin {

QCoro::Task<> openTemplateWizardPage(QWidget* context, TemplateWizardInputs inputs)
{
    MerovinSheetOptions options;
    options.barrierDismissible = false;
    options.maxWidth = 1 << 16;
    const QSize fill = context != nullptr && context->window() != nullptr ? context->window()->size() : QSize();
    MerovinSheetBuilder build = [inputs, fill]() -> QWidget* {
        TemplateWizardInputs given = inputs;
        // The callbacks are made before the wizard exists, so they share this pointer, which is
        // set once it does. It turns null when the wizard is destroyed, and a late call then
        // closes nothing.
        auto page = std::make_shared<QPointer<TemplateWizardScreen>>();
        given.close = [page] {
            if (*page) {
                closeMerovinSheet(page->data());
            }
            return true;
        };
        given.navigate = [page, navigate = inputs.navigate](const QString& location) {
            if (*page) {
                closeMerovinSheet(page->data());
            }
            if (navigate) {
                navigate(location);
            }
        };
        auto* wizard = new TemplateWizardScreen(given);
        *page = wizard;
        if (fill.isValid()) {
            wizard->setFillSize(fill);
        }
        return wizard;
    };
    co_await showMerovinSheetAny(context, build, options);
}

} // namespace merovin
