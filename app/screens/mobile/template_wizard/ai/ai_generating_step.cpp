/*
 * Shows the wait for a draft and keeps its status line current. The constructor builds the page,
 * starts one endless animation that it shares with the mark, and calls update for the first text;
 * later calls to update bring new stages and progress. Each update turns them into a single line
 * and hands it to showStatus, which fades between two labels lying in the same place. The source
 * given at construction is kept, because the wording of later updates depends on it too.
 */
#include "app/screens/mobile/template_wizard/ai/ai_generating_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/ai_progress_texts.h"
#include "app/screens/mobile/template_wizard/ai/ai_page_parts.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_metrics.h"
#include "app/widgets/ai_connect/meta_connect_rules.h"
#include "app/widgets/ai_connect/status_cross_fade.h"
#include "app/widgets/wizard_visuals/ai_generating_mark.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace merovin {

// cycle_ is created in the initialiser list because the mark takes it in its constructor; as a
// child of the step it is destroyed with it.
AiGeneratingStep::AiGeneratingStep(QStringList stages, std::optional<AiDraftProgress> progress, AiDraftSource source,
                                   std::optional<MetaConnection> connection, std::function<void()> onCancel,
                                   std::function<void()> onBack, QWidget* accountButton, AvatarFetch fetch,
                                   QWidget* parent)
    : QWidget(parent), source_(source), cycle_(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("ai-generating-step"));
    const ScreenTexts texts(this);
    cycle_->setStartValue(0.0);
    cycle_->setEndValue(1.0);
    cycle_->setDuration(kWizardAiMetrics.cycleMs);
    // A loop count of -1 repeats until stopped, so the mark keeps turning however long the draft
    // takes.
    cycle_->setLoopCount(-1);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    auto* page = new AiScaffold(std::move(onBack), accountButton, false);
    root->addWidget(page);
    QVBoxLayout* column = page->column();
    auto* mark = new AiGeneratingMark(cycle_, palette::color(wizard_ai_colors::kBackground));
    mark->setObjectName(QStringLiteral("ai-generating-mark"));
    mark->setFixedSize(kWizardAiMetrics.mark, kWizardAiMetrics.mark);
    column->addWidget(mark, 0, Qt::AlignHCenter);
    column->addWidget(aiHeading(texts::wizardAiDesigningYourPass(*texts)));
    // The account row needs three things: a source other than the website, a connection, and an
    // identity for it. If one is missing the row is left out; a missing picture alone only passes
    // an empty address.
    if (source != AiDraftSource::website && connection) {
        if (const std::optional<QString> identity = meta_connect::identity(*connection)) {
            column->addWidget(sourceAccount(connection->pictureUrl.value_or(QString()), *identity, std::move(fetch)), 0,
                              Qt::AlignHCenter);
        }
    }
    // The fixed height keeps Cancel in place while the labels inside are hidden, shown or given
    // new text.
    auto* line = new QWidget();
    line->setFixedHeight(kWizardAiMetrics.statusLineHeight);
    auto* stack = new QGridLayout(line);
    stack->setContentsMargins(QMargins());
    status_ = new MerovinText(QString(), merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary), 1);
    status_->setObjectName(QStringLiteral("ai-status-line"));
    status_->setAlignment(Qt::AlignHCenter);
    fading_ = new MerovinText(QString(), merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary), 1);
    fading_->setAlignment(Qt::AlignHCenter);
    fading_->hide();
    // Both labels share cell 0,0 so that they overlap during a fade; status_ is added last and so
    // lies on top.
    stack->addWidget(fading_, 0, 0);
    stack->addWidget(status_, 0, 0);
    column->addWidget(line);
    auto* cancel = MerovinButton::text(texts::cancel(*texts), std::move(onCancel));
    cancel->setObjectName(QStringLiteral("ai-cancel"));
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    cycle_->start();
    // Comes last because update writes to status_ and fading_, which have to exist by then.
    update(std::move(stages), std::move(progress));
}

QString AiGeneratingStep::statusText() const
{
    return status_->text();
}

void AiGeneratingStep::showStatus(const QString& text)
{
    crossFadeStatus(status_, fading_, text, kWizardAiMetrics.fadeMs);
}

// This overload hides QWidget::update, so a plain repaint request on this type has to be written
// QWidget::update().
void AiGeneratingStep::update(QStringList stages, std::optional<AiDraftProgress> progress)
{
    const ScreenTexts texts(this);
    showStatus(ai_progress::statusLine(*texts.operator->(), stages, progress, ai_progress::Variant::compact, source_));
}

} // namespace merovin
