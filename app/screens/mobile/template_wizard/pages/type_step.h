#pragma once

#include "app/screens/mobile/template_wizard/pages/wizard_draft_page.h"

namespace merovin {

// The loyalty type question at the top of page 1: points, stamps or both.
class TypeStep : public WizardDraftPage {
    Q_OBJECT
public:
    explicit TypeStep(WizardController& wizard, QWidget* parent = nullptr);

protected:
    void build() override;
};

} // namespace merovin
