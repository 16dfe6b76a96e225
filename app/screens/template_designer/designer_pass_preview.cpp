/*
 * Turns a draft and the designer's art into the inputs of a pass drawing, and puts a switch
 * between three faces above it. The widget keeps copies of the draft, the art, the barcode flag
 * and the face, so a change to one of them can rebuild the full inputs. The constructor, show()
 * and setFace() all build them with designerPassInputs(), so they cannot drift apart.
 */
#include "app/screens/template_designer/designer_pass_preview.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/template_designer/designer_metrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

inline constexpr double kDesignerBarcodeScale = 1.5;

PassDepictionInputs designerPassInputs(const TemplateDraft& draft, const DesignerArt& art, bool showBarcode,
                                       DesignerPassFace face)
{
    PassDepictionInputs inputs;
    inputs.draft = draft;
    inputs.heroBytes = art.bannerBytes;
    inputs.stampBytes = art.stampBytes;
    inputs.logoBytes = art.logoBytes;
    inputs.heroUrl = art.bannerUrl;
    inputs.logoUrl = art.logoUrl;
    inputs.iconUrl = art.iconUrl;
    inputs.useDefaultArt = false;
    inputs.showBarcode = showBarcode;
    // Both Apple faces map to PassFace::apple; only the poster flag below tells them apart, and it
    // is false for Google.
    inputs.face = face == DesignerPassFace::google ? PassFace::google : PassFace::apple;
    inputs.poster = face == DesignerPassFace::applePoster;
    inputs.barcodeScale = kDesignerBarcodeScale;
    return inputs;
}

// face_ is declared before pass_ and so is already set when pass_ is built from it. The sources
// are handed over once; later refreshes replace only the inputs.
DesignerPassPreview::DesignerPassPreview(const TemplateDraft& draft, const DesignerArt& art, bool showBarcode,
                                         PassDepictionSources sources, DesignerPassFace face, QWidget* parent)
    : QWidget(parent), draft_(draft), art_(art), showBarcode_(showBarcode), face_(face),
      pass_(new PassDepiction(designerPassInputs(draft, art, showBarcode, face_), std::move(sources)))
{
    setMaximumWidth(kDesignerMetrics.choiceMaxWidth);
    const ScreenTexts texts(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    // Multiplies first: 24 * 2 / 3 is 16, while 2 / 3 on its own would be 0 in integers.
    column->setSpacing(kDesignerMetrics.sectionGap * 2 / 3);
    auto* row = new QHBoxLayout();
    row->setSpacing(kDesignerMetrics.smallGap);
    row->addStretch(1);
    // This list sets the order on screen, with the poster first. kFaceNames below follows the enum
    // instead, because it is indexed by the face's value: applePoster is 1 and finds the second
    // name. A new face needs an entry in both.
    const std::vector<std::pair<DesignerPassFace, QString>> faces{
        {DesignerPassFace::applePoster, QStringLiteral("Apple · ") + texts::wizardAiPoster(*texts)},
        {DesignerPassFace::appleClassic, QStringLiteral("Apple · ") + texts::wizardAiClassic(*texts)},
        {DesignerPassFace::google, QStringLiteral("Google")}};
    static const char* const kFaceNames[] = {"appleClassic", "applePoster", "google"};
    for (const auto& entry : faces) {
        const DesignerPassFace face = entry.first;
        auto* button = MerovinButton::secondary(
            entry.second, [this, face] { setFace(face); }, MerovinButtonSize::small);
        button->setObjectName(QStringLiteral("designer-face-") + QLatin1String(kFaceNames[static_cast<int>(face)]));
        switches_.emplace_back(face, button);
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addLayout(row);
    pass_->setObjectName(QStringLiteral("designer-pass-preview"));
    column->addWidget(pass_);
    refreshSwitch();
}

// Keeps the chosen face, so the switch needs no refresh. The name hides QWidget::show() for
// callers that hold this type.
void DesignerPassPreview::show(const TemplateDraft& draft, const DesignerArt& art)
{
    draft_ = draft;
    art_ = art;
    pass_->setInputs(designerPassInputs(draft_, art_, showBarcode_, face_));
}

// The buttons have no state of their own to go by, so the switch is redrawn after face_ has
// changed.
void DesignerPassPreview::setFace(DesignerPassFace face)
{
    face_ = face;
    pass_->setInputs(designerPassInputs(draft_, art_, showBarcode_, face_));
    refreshSwitch();
}

void DesignerPassPreview::refreshSwitch()
{
    for (const auto& [face, button] : switches_) {
        const bool on = face == face_;
        button->setProperty("checked", on);
        button->setForegroundOverride(palette::color(on ? palette::kAccent : palette::kLight));
    }
}

} // namespace merovin
