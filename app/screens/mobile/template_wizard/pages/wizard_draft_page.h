#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/models/template_draft.h"
#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"

#include <QWidget>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace merovin {

class WizardController;

// A wizard page that holds no template data: it reads the wizard's draft, hands every change back as a new
// draft, and shows the stored draft again whenever it changes. Its rows are kept by key, so a change keeps the
// keyboard focus and the scroll place.
class WizardDraftPage : public QWidget {
    Q_OBJECT
public:
    explicit WizardDraftPage(WizardController& wizard, QWidget* parent = nullptr);

protected:
    const TemplateDraft& draft() const;
    void report(const TemplateDraftEdit& edit);
    // Asks for each row the draft shows with row() and places them in order with place() and space().
    virtual void build() = 0;
    // Call at the end of the derived constructor.
    void start();

    // The widget of the row `key` showing `view`: see KeptRows::row.
    template <typename View, typename Build, typename Update>
    QWidget* row(const QString& key, const View& view, Build&& build, Update&& update)
    {
        return kept_.row(key, view, std::forward<Build>(build), std::forward<Update>(update));
    }
    template <typename View, typename Build>
    QWidget* row(const QString& key, const View& view, Build&& build)
    {
        return kept_.row(key, view, std::forward<Build>(build));
    }
    void place(QWidget* row, Qt::Alignment alignment = {});
    void space(int size);

    WizardController& wizard_;

private:
    void refresh();

    QVBoxLayout* column_;
    KeptRows kept_;
    std::vector<WizardPlace> places_;
};

} // namespace merovin
