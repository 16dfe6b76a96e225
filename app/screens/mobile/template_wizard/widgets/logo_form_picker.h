#pragma once

#include "app/models/logo_forms.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_image_box.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace merovin {

// The logo treatments offered as cards with a miniature on the background (the one-colour one as a
// silhouette); the chosen one and every card while busy ignore taps. Shows nothing with fewer than two.
class LogoFormPicker : public QWidget {
    Q_OBJECT
public:
    LogoFormPicker(const LogoForms& forms, const QString& background, bool busy, WizardImageFetch fetch,
                   std::function<void(const QString& role)> onChosen, QWidget* parent = nullptr);
};

} // namespace merovin
