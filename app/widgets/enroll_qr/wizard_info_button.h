#pragma once

#include "app/design/widgets/merovin_buttons.h"

#include <QString>

namespace merovin {

// A small info button; pressing it opens a sheet with the title and the explanation.
class WizardInfoButton : public MerovinIconButton {
    Q_OBJECT
public:
    WizardInfoButton(const QString& title, const QString& body, QWidget* parent = nullptr);
};

// The sheet's content: an accent info icon with the bold title, then the body.
QWidget* buildWizardInfoSheet(const QString& title, const QString& body);

} // namespace merovin
