#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/models/template_draft.h"

#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace merovin {

class MerovinTextController;

// The links of the back of the pass: its own copy of the list taken once, a chip per link that steps to the
// next kind, delete, and an input that adds a link; every change hands the whole list on. Its rows are kept
// by key, so a change keeps the keyboard focus.
class LinkRowEditor : public QWidget {
    Q_OBJECT
public:
    LinkRowEditor(std::vector<WizardLink> links, std::function<void(std::vector<WizardLink>)> onChanged,
                  QWidget* parent = nullptr);

    const std::vector<WizardLink>& links() const { return links_; }
    void add();

private:
    void refresh();
    void set(std::vector<WizardLink> links);
    QWidget* makeRow(std::size_t index, const WizardLink& link);
    QWidget* makeAddRow();

    std::vector<WizardLink> links_;
    std::function<void(std::vector<WizardLink>)> onChanged_;
    MerovinTextController* input_;
    QVBoxLayout* column_;
    KeptRows kept_;
};

// Page 3: the title, the subtitle and the link editor over the draft's links.
QWidget* buildLinksStep(std::vector<WizardLink> links, std::function<void(std::vector<WizardLink>)> onChanged);

} // namespace merovin
