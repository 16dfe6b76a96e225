#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"
#include "app/widgets/enroll_qr/wizard_info_button.h"

#include <QHBoxLayout>
#include <QLayout>

namespace merovin {

QWidget* wizardTitle(const QString& text)
{
    return new MerovinText(text, merovinFont(kWizardMetrics.titleText, 800), palette::color(palette::kWhite), 0);
}

QWidget* wizardSubtitle(const QString& text)
{
    return new MerovinText(text, merovinFont(kWizardMetrics.bodyText), palette::color(palette::kSecondary), 0);
}

QWidget* wizardLabel(const QString& text)
{
    return new MerovinText(text, merovinFont(kWizardMetrics.labelText, 600), palette::color(palette::kLight), 0);
}

QWidget* wizardLabelWithInfo(const QString& text, const QString& body)
{
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(0);
    layout->addWidget(wizardLabel(text));
    layout->addWidget(new WizardInfoButton(text, body));
    layout->addStretch(1);
    return row;
}

QWidget* wizardRow(const std::vector<QWidget*>& items)
{
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(kWizardMetrics.gap);
    for (QWidget* item : items) {
        layout->addWidget(item, 1);
    }
    return row;
}

void paintWizardBackground(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    QPalette page = widget->palette();
    page.setColor(QPalette::Window, palette::color(palette::kPage));
    widget->setPalette(page);
}

void clearWizardLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            delete widget;
        } else if (QLayout* inner = item->layout()) {
            clearWizardLayout(inner);
        }
        delete item;
    }
}

} // namespace merovin
