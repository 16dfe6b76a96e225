/*
 * Holds a step's copy of the draft and its column layout, and supplies the titles, labels and card
 * rows that steps are built from. A draft comes in through showDraft(), which stores it and
 * redraws; a change goes out through report(), which leaves the stored copy as it was until the
 * receiver calls showDraft().
 */
#include "app/screens/template_designer/steps/designer_step_view.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"
#include "app/screens/template_designer/designer_metrics.h"
#include "app/screens/template_designer/designer_resources.h"

#include "app/design/widgets/merovin_select_card.h"
#include "app/widgets/enroll_qr/wizard_info_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

DesignerStepView::DesignerStepView(TemplateDraft draft, DraftChanged onChanged, QWidget* parent)
    : QWidget(parent), draft_(std::move(draft)), onChanged_(std::move(onChanged)), column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(QMargins());
    ensureDesignerResources();
    column_->setSpacing(kDesignerMetrics.rowGap);
}

void DesignerStepView::showDraft(const TemplateDraft& draft)
{
    // Stored before the redraw, because refresh() reads it back through draft().
    draft_ = draft;
    refresh();
}

void DesignerStepView::addTitle(const QString& title, const QString& subtitle)
{
    column_->addWidget(
        new MerovinText(title, merovinFont(MerovinFontRole::headline), palette::color(palette::kWhite), 0));
    if (!subtitle.isEmpty()) {
        column_->addWidget(
            new MerovinText(subtitle, merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary), 0));
    }
    column_->addSpacing(kDesignerMetrics.smallGap);
}

void DesignerStepView::addSection(const QString& label)
{
    addSectionTo(column_, label);
}

void DesignerStepView::addSectionTo(QVBoxLayout* layout, const QString& label, const QString& info)
{
    layout->addSpacing(kDesignerMetrics.smallGap);
    auto* text = new MerovinText(label, merovinFont(MerovinFontRole::labelStrong), palette::color(palette::kLight), 1);
    // Without information the label goes straight into the layout. Otherwise the label and its
    // button share a row whose trailing stretch keeps them side by side at the start.
    if (info.isEmpty()) {
        layout->addWidget(text);
        return;
    }
    auto* row = new QHBoxLayout();
    row->setSpacing(kDesignerMetrics.smallGap / 2);
    row->addWidget(text);
    row->addWidget(new WizardInfoButton(label, info));
    row->addStretch(1);
    layout->addLayout(row);
}

QWidget* DesignerStepView::cardRow(const std::vector<Card>& cards)
{
    // The row is returned without a parent, so the caller has to place it in a layout or otherwise
    // own it.
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(kDesignerMetrics.rowGap);
    for (const Card& card : cards) {
        MerovinSelectCardData data;
        data.title = card.title;
        data.selected = card.selected;
        data.radio = true;
        data.onTap = card.onTap;
        auto* widget = new MerovinSelectCard(data);
        widget->setObjectName(card.key);
        widget->setAccessibleName(card.title);
        // An equal stretch gives the cards the same share of the width.
        layout->addWidget(widget, 1);
    }
    return row;
}

} // namespace merovin
