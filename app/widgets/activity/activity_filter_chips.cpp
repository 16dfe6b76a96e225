/*
 * Shows the activity filter as a strip of painted chips that scrolls sideways. The pills are
 * computed once in the constructor and each chip keeps its own copy, so a tap reports the new
 * choice through the callback but does not move the highlight here. Showing another selection
 * takes a newly built strip.
 */
#include "app/widgets/activity/activity_filter_chips.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/l10n/screen_texts_core.h"
#include "app/widgets/activity/activity_metrics.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Paints its pill by hand and has a fixed size, so the layout can neither stretch nor squeeze it.
class ActivityChip : public MerovinTapTarget {
public:
    ActivityChip(const ActivityFilterPill& pill, std::function<void()> onTap) : pill_(pill)
    {
        setObjectName(pill.key);
        setOnTap(std::move(onTap));
        // The label is drawn, not held in a child widget, so assistive tools need it set as the
        // name.
        setAccessibleName(pill.label);
        const ActivityMetrics& m = kActivityMetrics;
        // Must be the same font that paintEvent uses, or the measured width would not fit the
        // drawn label. A label 40 wide with side paddings of 10 would give a chip 60 wide.
        const QFontMetrics metrics(merovinFont(kActivityChipFont));
        const QMargins& pad = m.chipPadding;
        setFixedSize(metrics.horizontalAdvance(pill.label) + pad.left() + pad.right(),
                     metrics.height() + pad.top() + pad.bottom());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ActivityMetrics& m = kActivityMetrics;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(pill_.selected ? palette::kFilled : palette::kSurface));
        p.drawRoundedRect(QRectF(rect()), m.chipRadius, m.chipRadius);
        p.setFont(merovinFont(kActivityChipFont));
        p.setPen(QColor::fromRgba(pill_.selected ? palette::kWhite : palette::kSecondary));
        p.drawText(rect(), Qt::AlignCenter, pill_.label);
    }

private:
    ActivityFilterPill pill_;
};

} // namespace

ActivityFilterChips::ActivityFilterChips(const QList<ActivityAction>& offered,
                                         const std::optional<ActivityAction>& selected, ActivityFilterChanged onChanged,
                                         QWidget* parent)
    : QWidget(parent)
{
    const ScreenTexts texts(parent);
    pills_ = activityFilterPills(offered, selected, *texts.operator->());
    auto* strip = new QWidget();
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(QMargins());
    row->setSpacing(kActivityMetrics.filterGap);
    for (const ActivityFilterPill& pill : pills_) {
        // Pill and callback are captured by value, since the loop reference and the constructor's
        // parameter are gone when a tap arrives. An empty callback makes the tap do nothing.
        row->addWidget(new ActivityChip(pill, [pill, onChanged] {
            if (onChanged) {
                onChanged(activityFilterTap(pill));
            }
        }));
    }
    // The resizable scroll area widens the strip to its viewport; this stretch takes the surplus
    // and keeps the chips together at the start.
    row->addStretch(1);
    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(strip);
    // Measured after the chips are added, because the strip's size hint comes from them.
    scroll->setFixedHeight(strip->sizeHint().height());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(scroll);
}

} // namespace merovin
