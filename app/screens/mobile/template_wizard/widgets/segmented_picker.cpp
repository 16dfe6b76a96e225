/*
 * Draws a pill-shaped row of segments with one marked as current, and joins two such rows into the
 * picker for pass face and design. The constructor creates the segments and leaves their look and
 * tap handlers to setSelected, which may be called again at any time. A tap only reports its
 * index; the mark moves when setSelected is called, for the joined picker through
 * updatePassFacePicker.
 */
#include "app/screens/mobile/template_wizard/widgets/segmented_picker.h"

#include "app/design/theme/merovin_font_specs.h"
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
    : QWidget(parent), onChanged_(std::move(onChanged))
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
        auto* layout = new QHBoxLayout(segment);
        layout->setContentsMargins(kWizardMetrics.introGapSmall, kWizardMetrics.halfGap, kWizardMetrics.introGapSmall,
                                   kWizardMetrics.halfGap);
        auto* label = new MerovinText(options[static_cast<std::size_t>(i)], merovinFont(kWizardSegmentFont),
                                      palette::color(palette::kSecondary));
        // The label lies over the segment, so it has to let clicks through for the segment to
        // receive them.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
        row->addWidget(segment);
        // Both vectors grow together, so one index names a segment and its label; setSelected
        // relies on this.
        segments_.push_back(segment);
        labels_.push_back(label);
    }
    // Has to come after the loop, since it gives the finished segments their fill, font and tap
    // handlers.
    setSelected(selected);
}

// Restyles all segments on each call, so the previous mark needs no separate clearing. An index
// outside the range marks none and leaves every segment without the current look.
void SegmentedPicker::setSelected(int selected)
{
    for (int i = 0; i < static_cast<int>(segments_.size()); ++i) {
        const bool current = i == selected;
        MerovinTapTarget* segment = segments_[static_cast<std::size_t>(i)];
        MerovinText* label = labels_[static_cast<std::size_t>(i)];
        segment->setFill(current ? palette::color(palette::kPage) : QColor(Qt::transparent));
        label->setTextFont(current ? merovinFont(MerovinFontRole::captionBold) : merovinFont(kWizardSegmentFont));
        label->setColor(current ? palette::color(palette::kWhite) : palette::color(palette::kSecondary));
        if (!current && onChanged_) {
            // The handler holds its own copies of the callback and index, so it doesn't depend on
            // the loop variable or reach back into the picker.
            segment->setOnTap([onChanged = onChanged_, i] { onChanged(i); });
        } else {
            // Also removes the handler left from an earlier call, so tapping the current segment
            // reports nothing.
            segment->setOnTap({});
        }
    }
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    // A radius of half the height rounds the ends into semicircles, such as 20 for a height of 40.
    pill.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(pill, palette::color(wizard_colors::kTrack));
}

// Returns a widget without a parent, which the caller has to place or own. Index 0 stands for
// Apple in the first picker and for the poster in the second, and updatePassFacePicker uses the
// same order.
QWidget* buildPassFacePicker(PassFace face, bool poster, std::function<void(PassFace)> onFace,
                             std::function<void(bool)> onPoster)
{
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("pass-face-picker"));
    const ScreenTexts texts(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(QMargins());
    row->setSpacing(kWizardMetrics.gap);
    // Together with the stretch at the end, this centres the two pickers.
    row->addStretch(1);
    auto* wallet =
        new SegmentedPicker({QStringLiteral("Apple"), QStringLiteral("Google")}, face == PassFace::apple ? 0 : 1,
                            texts::wizardAiWalletLabel(*texts),
                            [onFace](int index) { onFace(index == 0 ? PassFace::apple : PassFace::google); });
    // updatePassFacePicker finds the pickers by these object names, so a renamed one would
    // silently stop being updated.
    wallet->setObjectName(QStringLiteral("face-picker"));
    row->addWidget(wallet);
    auto* layout =
        new SegmentedPicker({texts::wizardAiPoster(*texts), texts::wizardAiClassic(*texts)}, poster ? 0 : 1,
                            texts::wizardAiDesignLabel(*texts), [onPoster](int index) { onPoster(index == 0); });
    layout->setObjectName(QStringLiteral("poster-picker"));
    row->addWidget(layout);
    // Only Apple has a poster layout (hidden once it is a child, so it never shows as a window of its own).
    layout->setHidden(face != PassFace::apple);
    row->addStretch(1);
    return box;
}

// Brings an existing picker up to date without rebuilding it. setSelected doesn't call the
// callbacks, so updating from within onFace or onPoster causes no loop. The picker must not be
// null, but a missing child is skipped.
void updatePassFacePicker(QWidget* picker, PassFace face, bool poster)
{
    if (auto* wallet = picker->findChild<SegmentedPicker*>(QStringLiteral("face-picker"))) {
        wallet->setSelected(face == PassFace::apple ? 0 : 1);
    }
    if (auto* layout = picker->findChild<SegmentedPicker*>(QStringLiteral("poster-picker"))) {
        // Set even when the face is Google, so the hidden picker already shows the right design
        // when Apple returns.
        layout->setSelected(poster ? 0 : 1);
        layout->setVisible(face == PassFace::apple);
    }
}

} // namespace merovin
