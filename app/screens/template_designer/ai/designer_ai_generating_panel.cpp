/*
 * Shows the progress of an AI draft: an animated mark, a status line that cross-fades and a
 * growing list of completed stages. The constructor builds the fixed parts once and then calls
 * update(), which the owner calls again for each progress change. Updating in place keeps the
 * animation running, where a rebuilt panel would start it over. The texts come from the
 * ai_progress helpers, and kept_ manages the stage rows between updates.
 */
#include "app/screens/template_designer/ai/designer_ai_generating_panel.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/ai_progress_texts.h"
#include "app/screens/template_designer/ai/designer_ai_frame.h"
#include "app/screens/template_designer/ai/designer_ai_metrics.h"
#include "app/widgets/ai_connect/status_cross_fade.h"
#include "app/widgets/wizard_visuals/ai_generating_mark.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace merovin {

DesignerAiGeneratingPanel::DesignerAiGeneratingPanel(QStringList stages, std::optional<AiDraftProgress> progress,
                                                     std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), cycle_(new QVariantAnimation(this)), completed_(new QVBoxLayout())
{
    setObjectName(QStringLiteral("ai-generating-panel"));
    const ScreenTexts texts(this);
    // One endless run from 0 to 1 that is handed to the mark below; a loop count of -1 repeats it
    // until it is stopped or the panel, its parent, goes.
    cycle_->setStartValue(0.0);
    cycle_->setEndValue(1.0);
    cycle_->setDuration(kDesignerAiMetrics.cycleMs);
    cycle_->setLoopCount(-1);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    // No back callback, so the frame shows no "Back" link and Cancel is the way out that this
    // panel offers.
    auto* frame = new DesignerAiFrame(kDesignerAiMetrics.panelWidth, nullptr);
    root->addWidget(frame);
    QVBoxLayout* column = frame->column();
    auto* mark = new AiGeneratingMark(cycle_, palette::color(palette::kPage));
    // The mark keeps its own size: its glow and ring reach beyond the disc.
    column->addWidget(mark, 0, Qt::AlignHCenter);
    frame->addHeading(texts::wizardAiDesigningYourPass(*texts));
    auto* line = new QWidget();
    // The fixed height keeps the rows below from moving when the status text changes or is empty.
    line->setFixedHeight(kDesignerAiMetrics.statusLineHeight);
    auto* stack = new QGridLayout(line);
    stack->setContentsMargins(QMargins());
    status_ = new MerovinText(QString(), merovinFont(MerovinFontRole::body), palette::color(palette::kLight), 1);
    status_->setObjectName(QStringLiteral("ai-status-line"));
    status_->setAlignment(Qt::AlignHCenter);
    fading_ = new MerovinText(QString(), merovinFont(MerovinFontRole::body), palette::color(palette::kLight), 1);
    fading_->setAlignment(Qt::AlignHCenter);
    fading_->hide();
    // Both labels share one grid cell, so the old and the new text lie on top of each other during
    // the fade rather than side by side.
    stack->addWidget(fading_, 0, 0);
    stack->addWidget(status_, 0, 0);
    column->addWidget(line);
    completed_->setSpacing(kDesignerAiMetrics.smallGap);
    column->addLayout(completed_);
    auto* cancel = MerovinButton::secondary(texts::cancel(*texts), std::move(onCancel));
    cancel->setObjectName(QStringLiteral("ai-cancel"));
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    cycle_->start();
    // The first fill comes last because update() uses the status labels and the completed_ layout,
    // which must exist by then.
    update(std::move(stages), std::move(progress));
}

QString DesignerAiGeneratingPanel::statusText() const
{
    return status_->text();
}

void DesignerAiGeneratingPanel::showStatus(const QString& text)
{
    crossFadeStatus(status_, fading_, text, kDesignerAiMetrics.fadeMs);
}

// This name hides QWidget::update(), so a plain repaint of the panel has to be requested as
// QWidget::update().
void DesignerAiGeneratingPanel::update(QStringList stages, std::optional<AiDraftProgress> progress)
{
    const ScreenTexts texts(this);
    showStatus(ai_progress::statusLine(*texts.operator->(), stages, progress, ai_progress::Variant::designer));
    // The row() and box() calls of one pass stay between begin() and finish().
    kept_.begin();
    QList<QWidget*> rows;
    int index = 0;
    for (const QString& label : ai_progress::completedLabels(*texts.operator->(), stages)) {
        // Rows are keyed by position: two completed stages give "ai-completed-0" and
        // "ai-completed-1". The builder captures the label and texts by reference, so it may only
        // run during this call and must not be stored.
        rows << kept_.row(QStringLiteral("ai-completed-%1").arg(index++), label, [&] {
            auto* host = new QWidget();
            auto* row = new QHBoxLayout(host);
            row->setContentsMargins(QMargins());
            row->setSpacing(kDesignerAiMetrics.smallGap);
            auto* check = new MerovinIconView(MerovinIcon::rounded("check_circle"), kDesignerAiMetrics.avatarGlyph,
                                              palette::color(palette::kSuccess));
            row->addStretch(1);
            row->addWidget(check);
            auto* text =
                new MerovinText(label, merovinFont(MerovinFontRole::caption), palette::color(palette::kSecondary), 1);
            text->setObjectName(QStringLiteral("ai-completed-stage"));
            row->addWidget(text);
            row->addStretch(1);
            return host;
        });
    }
    QWidget* box =
        kept_.box(QStringLiteral("ai-completed"), Qt::Vertical, rows, QMargins(), kDesignerAiMetrics.smallGap);
    // indexOf() gives -1 for a widget that is not in the layout, so a box that is handed back
    // again is not added twice.
    if (completed_->indexOf(box) < 0) {
        completed_->addWidget(box);
    }
    // With no completed stage yet the box is hidden and takes no room above Cancel.
    box->setVisible(!rows.isEmpty());
    kept_.finish();
}

} // namespace merovin
