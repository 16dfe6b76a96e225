/*
 * Shows a failed AI draft inside a DesignerAiFrame: error icon, heading, one main button and a
 * link to designing by hand. The panel decides nothing itself; its owner picks the main button
 * through canRetry and reacts through the callbacks.
 */
#include "app/screens/template_designer/ai/designer_ai_failure_panel.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/template_designer/ai/designer_ai_frame.h"
#include "app/screens/template_designer/ai/designer_ai_metrics.h"

#include <QVBoxLayout>

namespace merovin {

DesignerAiFailurePanel::DesignerAiFailurePanel(QString message, bool canRetry, Actions actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ai-failure-panel"));
    const ScreenTexts texts(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    // An empty back callback leaves the frame without its "Back" link.
    auto* frame = new DesignerAiFrame(kDesignerAiMetrics.panelWidth, actions.back);
    root->addWidget(frame);
    frame->column()->addWidget(new MerovinIconView(MerovinIcon::rounded("error"), kDesignerAiMetrics.mark / 2,
                                                   palette::color(palette::kError)),
                               0, Qt::AlignHCenter);
    // With an empty message only the title appears, as addHeading() skips an empty subtitle.
    frame->addHeading(texts::wizardAiThatDidntWork(*texts), message);
    // Just one of retry and changeSource is wired up, and the object name below follows the same
    // flag so that it matches the button shown.
    auto* primary = canRetry ? new MerovinButton(texts::wizardTryAgain(*texts), actions.retry)
                             : new MerovinButton(texts::wizardAiUseDifferentAddress(*texts), actions.changeSource);
    primary->setObjectName(canRetry ? QStringLiteral("ai-retry") : QStringLiteral("ai-change-source"));
    frame->column()->addWidget(primary);
    frame->addLink(QStringLiteral("ai-design-manually"), texts::wizardAiDesignMyselfInstead(*texts),
                   actions.designManually);
}

} // namespace merovin
