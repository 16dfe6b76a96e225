#include "app/screens/mobile/template_wizard/pages/wizard_draft_page.h"

#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"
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
    build();
    connect(&wizard_, &WizardController::changed, this, [this] { refresh(); });
}

const TemplateDraft& WizardDraftPage::draft() const
{
    return wizard_.draft();
}

void WizardDraftPage::report(const TemplateDraftEdit& edit)
{
    // The tapped card goes away with the rebuild: change the draft once its click has finished.
    QTimer::singleShot(0, this, [this, edit] { wizard_.setDraft(wizard_.draft().copyWith(edit)); });
}

void WizardDraftPage::refresh()
{
    clearWizardLayout(column_);
    build();
}

} // namespace merovin
