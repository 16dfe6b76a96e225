#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/widgets/pass_preview/pass_depiction.h"

#include <QWidget>

class QVBoxLayout;

namespace merovin {

class MerovinTextController;
class WizardController;

// Page 7: the name (for a draft made by hand), the Apple poster preview and one summary line per choice.
class ReviewStep : public QWidget {
    Q_OBJECT
public:
    ReviewStep(WizardController& wizard, PassDepictionSources preview, QWidget* parent = nullptr);

private:
    void refresh();

    WizardController& wizard_;
    MerovinTextController* name_;
    PassDepiction* preview_ = nullptr;
    QVBoxLayout* rows_;
    KeptRows kept_;
};

} // namespace merovin
