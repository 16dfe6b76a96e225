#pragma once

#include "app/screens/mobile/template_wizard/pages/wizard_draft_page.h"

namespace merovin {

// Page 4: how people join (sent by the business, a QR sign-up, or both), and a skip past the sign-up page.
class EnrollMethodStep : public WizardDraftPage {
    Q_OBJECT
public:
    explicit EnrollMethodStep(WizardController& wizard, QWidget* parent = nullptr);

protected:
    void build() override;
};

} // namespace merovin
