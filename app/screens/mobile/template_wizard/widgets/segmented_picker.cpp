#include "app/screens/mobile/template_wizard/widgets/segmented_picker.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace merovin {

SegmentedPicker::SegmentedPicker(const std::vector<QString>& options, int selected, const QString& accessibleName,
                                 std::function<void(int)> onChanged, QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(accessibleName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kWizardMetrics.halfGap, kWizardMetrics.halfGap, kWizardMetrics.halfGap,
                            kWizardMetrics.halfGap);
    row->setSpacing(0);
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        auto* segment = new MerovinTapTarget();
        segment->setObjectName(QStringLiteral("segment-%1").arg(i));
        segment->setAccessibleName(options[static_cast<std::size_t>(i)]);
        segment->setRadius(kWizardMetrics.cardRadius);
        const bool current = i == selected;
        if (current) {
            segment->setFill(palette::color(palette::kPage));
        }
        auto* layout = new QHBoxLayout(segment);
        layout->setContentsMargins(kWizardMetrics.introGapSmall, kWizardMetrics.halfGap, kWizardMetrics.introGapSmall,
                                   kWizardMetrics.halfGap);
        auto* label = new MerovinText(options[static_cast<std::size_t>(i)],
                                      merovinFont(kWizardMetrics.smallText, current ? 700 : 500),
                                      current ? palette::color(palette::kWhite) : palette::color(palette::kSecondary));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
        if (!current && onChanged) {
            segment->setOnTap([onChanged, i] { onChanged(i); });
        }
        row->addWidget(segment);
    }
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(pill, palette::color(wizard_colors::kTrack));
}

QWidget* buildPassFacePicker(PassFace face, bool poster, std::function<void(PassFace)> onFace,
                             std::function<void(bool)> onPoster)
{
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("pass-face-picker"));
    const ScreenTexts texts(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(QMargins());
    row->setSpacing(kWizardMetrics.gap);
    row->addStretch(1);
    auto* wallet =
        new SegmentedPicker({QStringLiteral("Apple"), QStringLiteral("Google")}, face == PassFace::apple ? 0 : 1,
                            texts::wizardAiWalletLabel(*texts),
                            [onFace](int index) { onFace(index == 0 ? PassFace::apple : PassFace::google); });
    wallet->setObjectName(QStringLiteral("face-picker"));
    row->addWidget(wallet);
    if (face == PassFace::apple) {
        auto* layout =
            new SegmentedPicker({texts::wizardAiPoster(*texts), texts::wizardAiClassic(*texts)}, poster ? 0 : 1,
                                texts::wizardAiDesignLabel(*texts), [onPoster](int index) { onPoster(index == 0); });
        layout->setObjectName(QStringLiteral("poster-picker"));
        row->addWidget(layout);
    }
    row->addStretch(1);
    return box;
}

} // namespace merovin
