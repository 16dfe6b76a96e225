#include "app/screens/template_designer/open_template_designer.h"

#include "app/design/widgets/merovin_sheet.h"
#include "app/screens/template_designer/designer_metrics.h"

#include <QPointer>
#include <memory>

namespace merovin {

QCoro::Task<std::optional<QString>> openTemplateDesignerPage(QWidget* context, DesignerScreenInputs inputs)
{
    MerovinSheetOptions options;
    options.barrierDismissible = false;
    options.maxWidth = kDesignerMetrics.sheetMaxWidth;
    // The designer fills the window but for a small margin.
    const QSize fill =
        context != nullptr && context->window() != nullptr
            ? context->window()->size() - QSize(kDesignerMetrics.sheetInset, kDesignerMetrics.sheetHeightInset)
            : QSize();
    MerovinSheetBuilder build = [inputs, fill]() -> QWidget* {
        DesignerScreenInputs given = inputs;
        auto page = std::make_shared<QPointer<TemplateDesignerScreen>>();
        given.onClosed = [page](std::optional<QString> id) {
            if (*page) {
                closeMerovinSheetWith(page->data(), id.value_or(QString()));
            }
        };
        auto* designer = new TemplateDesignerScreen(given);
        *page = designer;
        if (fill.isValid()) {
            designer->setMinimumSize(fill);
        }
        // Escape and back requests go through the designer's own leaving rules.
        addMerovinPopGuard(designer, [page] {
            if (*page) {
                (*page)->requestClose();
            }
            return false;
        });
        return designer;
    };
    QCoro::Task<std::optional<QString>> answer = showMerovinSheet<QString>(context, build, options);
    const std::optional<QString> id = co_await std::move(answer);
    if (!id || id->isEmpty()) {
        co_return std::nullopt;
    }
    co_return id;
}

} // namespace merovin
