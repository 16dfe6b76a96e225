#pragma once

#include "app/models/template_draft.h"

#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace merovin {

class MerovinTextController;

// The links of the back of the pass: its own copy of the list taken once, a chip per link that steps to the
// next kind, delete, and an input that adds a link; every change hands the whole list on.
class LinkRowEditor : public QWidget {
    Q_OBJECT
public:
    LinkRowEditor(std::vector<WizardLink> links, std::function<void(std::vector<WizardLink>)> onChanged,
                  QWidget* parent = nullptr);

    const std::vector<WizardLink>& links() const { return links_; }
    void add();

private:
    void set(std::vector<WizardLink> links);
    void rebuildRows();

    std::vector<WizardLink> links_;
    std::function<void(std::vector<WizardLink>)> onChanged_;
    QVBoxLayout* rows_;
    MerovinTextController* input_;
};

// Page 3: the title, the subtitle and the link editor over the draft's links.
QWidget* buildLinksStep(std::vector<WizardLink> links, std::function<void(std::vector<WizardLink>)> onChanged);

} // namespace merovin
