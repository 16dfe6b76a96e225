/*
 * Base for wizard pages that redraw themselves from the draft: refresh collects the rows that a
 * subclass's build places, then lays them out in one column. A subclass must call start once it is
 * constructed.
 */
#include "app/screens/mobile/template_wizard/pages/wizard_draft_page.h"

#include "app/screens/mobile/template_wizard/wizard_controller.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"

#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

WizardDraftPage::WizardDraftPage(WizardController& wizard, QWidget* parent)
    : QWidget(parent), wizard_(wizard), column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(QMargins());
    column_->setSpacing(kWizardMetrics.gap);
}

void WizardDraftPage::start()
{
    refresh();
    connect(&wizard_, &WizardController::changed, this, [this] { refresh(); });
}

const TemplateDraft& WizardDraftPage::draft() const
{
    return wizard_.draft();
}

// The draft is read when the timer fires, so two edits queued together both survive. If the page
// is destroyed first, the edit is dropped.
void WizardDraftPage::report(const TemplateDraftEdit& edit)
{
    // A row the change drops may be the tapped one: change the draft once its click has finished.
    QTimer::singleShot(0, this, [this, edit] { wizard_.setDraft(wizard_.draft().copyWith(edit)); });
}

void WizardDraftPage::place(QWidget* row, Qt::Alignment alignment)
{
    places_.push_back(WizardPlace{row, alignment, 0, 0});
}

void WizardDraftPage::space(int size)
{
    places_.push_back(wizardSpace(size));
}

void WizardDraftPage::refresh()
{
    kept_.begin();
    // Only the list of places starts afresh; the widgets live on through kept_.
    places_.clear();
    build();
    showWizardRows(column_, places_);
    kept_.finish();
}

} // namespace merovin
