#include "app/screens/template_designer/steps/designer_design_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts.h"
#include "app/models/template_wizard_rules.h"
#include "app/screens/template_designer/designer_metrics.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace merovin {

inline constexpr int kMinStamps = 2;
inline constexpr int kMaxStamps = 10;

DesignerDesignStep::DesignerDesignStep(TemplateDraft draft, DraftChanged onChanged, bool manualChosen,
                                       std::function<void()> onAi, std::function<void()> onManual, QWidget* parent)
    : DesignerStepView(std::move(draft), std::move(onChanged), parent), manual_(manualChosen), onAi_(std::move(onAi)),
      onManual_(std::move(onManual)), body_(new QVBoxLayout())
{
    body_->setContentsMargins(QMargins());
    body_->setSpacing(kDesignerMetrics.rowGap);
    column()->addLayout(body_);
    column()->addStretch(1);
    refresh();
}

void DesignerDesignStep::setManualChosen(bool chosen)
{
    manual_ = chosen;
    refresh();
}

void DesignerDesignStep::refresh()
{
    clear(body_);
    if (!draft().aiDesign && !manual_) {
        buildChoice();
    } else {
        buildFull();
    }
}

void DesignerDesignStep::buildChoice()
{
    const ScreenTexts texts(this);
    body_->addWidget(
        new MerovinText(texts->wizardDesignTitle(), merovinFont(22, 700), palette::color(palette::kWhite), 0));
    auto* ai = new MerovinButton(texts->designWithAi(), [this] { onAi_(); });
    ai->setObjectName(QStringLiteral("design-with-ai-button"));
    body_->addWidget(ai);
    auto* manual = MerovinButton::secondary(texts->designManually(), [this] { onManual_(); });
    manual->setObjectName(QStringLiteral("design-manually-button"));
    body_->addWidget(manual);
}

void DesignerDesignStep::buildFull()
{
    const ScreenTexts texts(this);
    const TemplateDraft& d = draft();
    auto* titleRow = new QHBoxLayout();
    titleRow->addWidget(
        new MerovinText(texts->wizardDesignTitle(), merovinFont(22, 700), palette::color(palette::kWhite), 0), 1);
    auto* redo = MerovinButton::text(
        texts->designWithAi(), [this] { onAi_(); }, MerovinButtonSize::small, MerovinIcon::rounded("auto_awesome"));
    redo->setObjectName(QStringLiteral("designer-redo-with-ai"));
    titleRow->addWidget(redo);
    body_->addLayout(titleRow);

    addSectionTo(body_, texts->backgroundColorLabel());
    auto* swatches = new QWidget();
    swatches->setObjectName(QStringLiteral("designer-swatches"));
    auto* swatchRow = new QHBoxLayout(swatches);
    swatchRow->setContentsMargins(QMargins());
    swatchRow->setSpacing(kDesignerMetrics.smallGap);
    for (const QString& color : paletteColors()) {
        auto* swatch = new QPushButton();
        swatch->setObjectName(QStringLiteral("designer-swatch-") + color.mid(1));
        swatch->setAccessibleName(color);
        swatch->setFixedSize(kDesignerMetrics.swatch, kDesignerMetrics.swatch);
        const bool chosen = color.compare(d.backgroundColor, Qt::CaseInsensitive) == 0;
        swatch->setStyleSheet(
            QStringLiteral("background:%1;border-radius:%2px;border:%3px solid %4;")
                .arg(color)
                .arg(kDesignerMetrics.swatch / 2)
                .arg(chosen ? kDesignerMetrics.chosenSwatchBorder : kDesignerMetrics.swatchBorder)
                .arg(chosen ? palette::color(palette::kWhite).name() : palette::color(palette::kStrongLine).name()));
        connect(swatch, &QPushButton::clicked, this,
                [this, color] { report(draft().copyWith({.backgroundColor = color})); });
        swatchRow->addWidget(swatch);
    }
    swatchRow->addStretch(1);
    body_->addWidget(swatches);

    if (d.subtype == LoyaltySubtype::points) {
        return;
    }
    addSectionTo(body_, texts->stampCountLabel());
    auto* stepper = new QHBoxLayout();
    stepper->setSpacing(kDesignerMetrics.rowGap);
    const int count = d.stampCount;
    auto* minus = new MerovinIconButton(MerovinIcon::rounded("remove"), QString(),
                                        [this, count] { report(withStampCount(draft(), count - 1)); });
    minus->setObjectName(QStringLiteral("designer-stamps-minus"));
    minus->setEnabled(count > kMinStamps);
    stepper->addWidget(minus);
    auto* value = new MerovinText(QString::number(count), merovinFont(18, 700), palette::color(palette::kWhite), 1);
    value->setObjectName(QStringLiteral("designer-stamps-count"));
    stepper->addWidget(value);
    auto* plus = new MerovinIconButton(MerovinIcon::rounded("add"), QString(),
                                       [this, count] { report(withStampCount(draft(), count + 1)); });
    plus->setObjectName(QStringLiteral("designer-stamps-plus"));
    // Above the top only minus works, bringing an AI count back into range.
    plus->setEnabled(count < kMaxStamps);
    stepper->addWidget(plus);
    stepper->addStretch(1);
    body_->addLayout(stepper);
}

} // namespace merovin
