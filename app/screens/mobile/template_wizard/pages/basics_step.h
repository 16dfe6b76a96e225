#pragma once

#include "app/screens/mobile/template_wizard/pages/wizard_draft_page.h"

namespace merovin {

// Page 1's pass basics: barcode type, who can hold the pass and whether it needs an unlock.
class BasicsStep : public WizardDraftPage {
    Q_OBJECT
public:
    explicit BasicsStep(WizardController& wizard, QWidget* parent = nullptr);

protected:
    void build() override;
};

} // namespace merovin
