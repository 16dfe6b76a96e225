#pragma once

#include "app/models/template_draft.h"
#include "app/screens/template_designer/designer_art.h"
#include "app/widgets/pass_preview/pass_depiction.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;

namespace merovin {

// The drafted pass, drawn as the designer's preview draws it once adopted: its preview beside the text from 720
// wide (above it below that), the AI's reasoning and warnings, the AI content notice with its report link, and
// the ways on.
class DesignerAiPreviewPanel : public QWidget {
public:
    struct Actions {
        std::function<void()> use;
        std::function<void()> tryAgain;
        std::function<void()> designManually;
        std::function<void()> back;
        std::function<void()> report;
    };

    DesignerAiPreviewPanel(TemplateDraft draft, DesignerArt art, PassDepictionSources sources,
                           std::optional<QString> rationale, QStringList warnings, Actions actions,
                           QWidget* parent = nullptr);

    bool sideBySide() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QBoxLayout* split_ = nullptr;
    QWidget* splitBox_ = nullptr;
};

} // namespace merovin
