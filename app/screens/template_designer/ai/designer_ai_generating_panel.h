#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/models/ai_draft_events.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;
class QVBoxLayout;

namespace merovin {

class MerovinText;

// While the draft is made: the turning mark, "Designing your pass", the status line (the old text fading
// into the new one) and the stages passed, with Cancel.
class DesignerAiGeneratingPanel : public QWidget {
public:
    DesignerAiGeneratingPanel(QStringList stages, std::optional<AiDraftProgress> progress,
                              std::function<void()> onCancel, QWidget* parent = nullptr);

    void update(QStringList stages, std::optional<AiDraftProgress> progress);
    QString statusText() const;

private:
    void showStatus(const QString& text);

    QVariantAnimation* cycle_;
    MerovinText* status_;
    MerovinText* fading_;
    QVBoxLayout* completed_;
    KeptRows kept_;
};

} // namespace merovin
