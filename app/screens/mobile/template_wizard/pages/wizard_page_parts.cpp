/*
 * Builds the text and row widgets the wizard's pages share, and brings a box layout in line with a
 * wanted list of places. The builders return widgets without a parent, so a layout or parent has
 * to take them over. showWizardRows compares the layout with the list through shows() and relays
 * it only on a difference.
 */
#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"
#include "app/widgets/enroll_qr/wizard_info_button.h"

#include <QBoxLayout>
#include <QHBoxLayout>

namespace merovin {

QWidget* wizardTitle(const QString& text)
{
    return new MerovinText(text, merovinFont(kWizardPageTitleFont), palette::color(palette::kWhite), 0);
}

QWidget* wizardSubtitle(const QString& text)
{
    return new MerovinText(text, merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary), 0);
}

QWidget* wizardLabel(const QString& text)
{
    return new MerovinText(text, merovinFont(MerovinFontRole::bodyStrong), palette::color(palette::kLight), 0);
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

WizardPlace wizardSpace(int size)
{
    return WizardPlace{nullptr, {}, size, 0};
}

WizardPlace wizardStretch()
{
    return WizardPlace{nullptr, {}, 0, 1};
}

namespace {

// Tells whether the item at `index` is already what showWizardRows would add for `place`; the
// stretch must match for rows and spacers alike.
bool shows(QBoxLayout* layout, int index, const WizardPlace& place)
{
    QLayoutItem* item = layout->itemAt(index);
    if (item == nullptr || layout->stretch(index) != place.stretch) {
        return false;
    }
    if (place.row != nullptr) {
        return item->widget() == place.row && item->alignment() == place.alignment;
    }
    // A spacer is sized along the layout's direction only, so its larger side is the space: in a
    // column, a space of 12 has the hint 0 x 12 and gives 12. A stretch has the hint 0 x 0 and
    // matches its space of 0.
    const QSize size = item->sizeHint();
    return item->spacerItem() != nullptr && qMax(size.width(), size.height()) == place.space;
}

} // namespace

void showWizardRows(QBoxLayout* layout, const std::vector<WizardPlace>& places)
{
    // Equal counts also keep the index below inside both lists.
    bool same = layout->count() == static_cast<int>(places.size());
    for (int i = 0; same && i < layout->count(); ++i) {
        same = shows(layout, i, places[static_cast<std::size_t>(i)]);
    }
    if (same) {
        return;
    }
    // Deleting a layout item leaves its widget alive, so a row taken out here can be added again
    // below.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item;
    }
    for (const WizardPlace& place : places) {
        if (place.row != nullptr) {
            layout->addWidget(place.row, place.stretch, place.alignment);
        } else if (place.stretch > 0) {
            layout->addStretch(place.stretch);
        } else {
            layout->addSpacing(place.space);
        }
    }
}

} // namespace merovin
