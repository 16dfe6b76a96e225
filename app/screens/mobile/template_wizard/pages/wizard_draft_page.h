#pragma once

#include "app/models/template_draft.h"

#include <QWidget>

class QVBoxLayout;

namespace merovin {

class WizardController;

// A wizard page that holds no template data: it reads the wizard's draft, hands every change back as a new
// draft, and is drawn again from the stored draft whenever it changes.
class WizardDraftPage : public QWidget {
    Q_OBJECT
public:
    explicit WizardDraftPage(WizardController& wizard, QWidget* parent = nullptr);

protected:
    const TemplateDraft& draft() const;
    void report(const TemplateDraftEdit& edit);
    QVBoxLayout* column() const { return column_; }
    // Builds the content again from the draft (the default clears the column and calls build()).
    virtual void refresh();
    virtual void build() = 0;
    // Call at the end of the derived constructor.
    void start();

    WizardController& wizard_;

private:
    QVBoxLayout* column_;
};

} // namespace merovin
