#pragma once

#include "app/models/template_draft.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace merovin {

// One step of the designer (no moc: the template model's AI names collide with the integrations' in one
// moc unit): shows the screen's draft and reports each change as a whole new draft. Boxes
// take their text when the step is built and are not refilled while it stays shown.
class DesignerStepView : public QWidget {
public:
    using DraftChanged = std::function<void(TemplateDraft draft)>;

    DesignerStepView(TemplateDraft draft, DraftChanged onChanged, QWidget* parent = nullptr);

    // The screen's stored draft after any change.
    void showDraft(const TemplateDraft& draft);

protected:
    // Redraws what depends on the draft (cards, rows); the boxes keep their text.
    virtual void refresh() = 0;
    const TemplateDraft& draft() const { return draft_; }
    void report(TemplateDraft draft) { onChanged_(std::move(draft)); }
    QVBoxLayout* column() const { return column_; }
    // The step title with its subtitle, and a section label.
    void addTitle(const QString& title, const QString& subtitle);
    void addSection(const QString& label);
    // A label added to `layout`; with an information text, the info button beside it.
    static void addSectionTo(QVBoxLayout* layout, const QString& label, const QString& info = QString());
    // A row of selectable cards, the selected one marked; each card carries its key as objectName.
    struct Card {
        QString key;
        QString title;
        bool selected = false;
        std::function<void()> onTap;
    };
    static QWidget* cardRow(const std::vector<Card>& cards);

private:
    TemplateDraft draft_;
    DraftChanged onChanged_;
    QVBoxLayout* column_;
};

} // namespace merovin
