/*
 * Builds the fixed frame of a wizard page from top to bottom: header, progress bar, scrolling body
 * and an optional footer button. The constructor does all the layout from its inputs, and
 * afterwards only the continue button can be changed, through setContinue. The body and the
 * account button passed in become part of the frame's widget tree, so they are destroyed with it
 * unless moved elsewhere first. With fillHeight, a small event filter keeps the scrolled content
 * at least as tall as the visible area.
 */
#include "app/screens/mobile/template_wizard/widgets/wizard_chrome.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_account_button.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_gradient_button.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_progress_bar.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace merovin {
namespace {

// Lays the body out at least as tall as the scroll area's viewport.
class FillHeight : public QObject {
public:
    // The scroll area is the parent, so the filter lives as long as the area and needs no other
    // owner.
    FillHeight(QScrollArea* area, QWidget* content) : QObject(area), area_(area), content_(content)
    {
        area->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            // Qt sends the resize event after the new geometry is set, so the height read here is
            // the new one. It is a minimum: a taller body still grows and scrolls.
            content_->setMinimumHeight(area_->viewport()->height());
        }
        // The event is only observed; returning true would keep it from the viewport.
        return false;
    }

private:
    QScrollArea* area_;
    QWidget* content_;
};

} // namespace

qreal WizardChrome::barShare(int step, int stepCount)
{
    if (stepCount <= 0) {
        return 0;
    }
    // The cast comes before the division, as whole numbers would give 0 for each step short of the
    // last. Step 3 of 7 gives about 0.43, step 9 of 7 is cut to 1 and step -1 to 0.
    return std::clamp(static_cast<qreal>(step) / stepCount, 0.0, 1.0);
}

WizardChrome::WizardChrome(WizardChromeInputs inputs, QWidget* body, WizardAccountButton* account, QWidget* parent)
    : QWidget(parent), body_(body)
{
    setObjectName(QStringLiteral("wizard-chrome"));
    setAutoFillBackground(true);
    // palette() is the widget's own Qt palette, while palette::color reads the theme's namespace;
    // a name before :: is never looked up as a function, so the two do not clash.
    QPalette page = palette();
    page.setColor(QPalette::Window, palette::color(palette::kPage));
    setPalette(page);
    const ScreenTexts texts(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    root->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(kWizardMetrics.headerPadding);
    header->setSpacing(0);
    auto* back = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("arrow_back")), texts::back(*texts),
                                       std::move(inputs.onBack));
    back->setObjectName(QStringLiteral("wizard-back-button"));
    back->setFixedSize(kWizardMetrics.iconBox, kWizardMetrics.iconBox);
    header->addWidget(back);
    auto* step = new MerovinText(texts::wizardStepOf(*texts, inputs.step, inputs.stepCount),
                                 merovinFont(kWizardStepFont), palette::color(palette::kSecondary));
    step->setObjectName(QStringLiteral("wizard-step-counter"));
    step->setAlignment(Qt::AlignCenter);
    header->addWidget(step, 1);
    if (account != nullptr) {
        header->addWidget(account);
    }
    root->addLayout(header);

    auto* barRow = new QHBoxLayout();
    barRow->setContentsMargins(kWizardMetrics.barSide, 0, kWizardMetrics.barSide, 0);
    bar_ = new WizardProgressBar(barShare(inputs.step, inputs.stepCount));
    bar_->setObjectName(QStringLiteral("wizard-progress"));
    barRow->addWidget(bar_);
    root->addLayout(barRow);
    root->addSpacing(kWizardMetrics.bodyGap);

    auto* content = new QWidget();
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kWizardMetrics.bodySide, 0, kWizardMetrics.bodySide, 0);
    column->setSpacing(0);
    column->addWidget(body);
    if (!inputs.fillHeight) {
        // The stretch takes up the spare height, so a short body stays at the top at its own
        // height. With fillHeight it is left out and the body gets that space.
        column->addStretch(1);
    }
    scroll_ = new QScrollArea();
    scroll_->setObjectName(QStringLiteral("wizard-body"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content already has its layout here, which QScrollArea asks for before it takes the
    // widget over.
    scroll_->setWidget(content);
    paintWizardBackground(content);
    paintWizardBackground(scroll_->viewport());
    if (inputs.fillHeight) {
        // Not kept in a variable, because the scroll area owns it.
        new FillHeight(scroll_, content);
    }
    root->addWidget(scroll_, 1);

    if (inputs.showContinue) {
        auto* footer = new QHBoxLayout();
        footer->setContentsMargins(kWizardMetrics.buttonEdge, kWizardMetrics.buttonEdge, kWizardMetrics.buttonEdge,
                                   kWizardMetrics.buttonEdge);
        continue_ = new WizardGradientButton(inputs.continueLabel, std::move(inputs.onContinue));
        continue_->setObjectName(QStringLiteral("wizard-continue"));
        footer->addWidget(continue_);
        root->addLayout(footer);
    }
}

void WizardChrome::setContinue(const QString& label, std::function<void()> action)
{
    // Pages built with showContinue false have no button, and the call then does nothing.
    if (continue_ == nullptr) {
        return;
    }
    continue_->setLabel(label);
    continue_->setAction(std::move(action));
}

} // namespace merovin
