/*
 * Builds the page shown when a draft could not be made, once, in the constructor; nothing on it
 * changes afterwards. The body goes into the column of a non-scrolling AiScaffold, which also
 * places the back arrow and the account button. The caller decides through canRetry which primary
 * action is offered, and the step's own buttons run the callbacks handed in through Actions, so no
 * state is kept here.
 */
#include "app/screens/mobile/template_wizard/ai/ai_failure_step.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/ai/ai_page_parts.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_metrics.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_gradient_button.h"

#include <QVBoxLayout>

namespace merovin {

AiFailureStep::AiFailureStep(QString message, bool canRetry, Actions actions, QWidget* accountButton, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ai-failure-step"));
    const ScreenTexts texts(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    auto* page = new AiScaffold(actions.back, accountButton, false);
    root->addWidget(page);
    QVBoxLayout* column = page->column();
    column->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("error_outline")),
                                          kWizardAiMetrics.errorGlyph, palette::color(wizard_ai_colors::kError)),
                      0, Qt::AlignHCenter);
    column->addWidget(aiHeading(texts::wizardAiThatDidntWork(*texts)));
    QWidget* text = aiSubheading(message);
    text->setObjectName(QStringLiteral("ai-failure-message"));
    column->addWidget(text);
    // With canRetry true the button runs actions.retry; with false it runs actions.changeSource,
    // and the other callback is then wired to nothing.
    auto* primary = canRetry
                        ? new WizardGradientButton(texts::wizardTryAgain(*texts), actions.retry)
                        : new WizardGradientButton(texts::wizardAiUseDifferentAddress(*texts), actions.changeSource);
    // The object name follows the same choice, so a lookup finds either ai-retry or
    // ai-change-source, not both.
    primary->setObjectName(canRetry ? QStringLiteral("ai-retry") : QStringLiteral("ai-change-source"));
    column->addWidget(primary);
    auto* manual = MerovinButton::text(texts::wizardAiDesignMyselfInstead(*texts), actions.designManually);
    manual->setObjectName(QStringLiteral("ai-design-manually"));
    column->addWidget(manual, 0, Qt::AlignHCenter);
}

} // namespace merovin
