/*
 * Lays out one activity event as a row and draws the line beneath it. The constructor computes the
 * presentation once and builds the badge, headline, optional subtitle and optional time from it;
 * later changes to the event do not reach the tile. The text accessors read the labels back, and
 * the two optional labels stay null when they are not built.
 */
#include "app/widgets/activity/activity_event_tile.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/widgets/activity/activity_metrics.h"
#include "app/widgets/activity/activity_resources.h"
#include "app/widgets/activity/platform_marked.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace merovin {

ActivityEventTile::ActivityEventTile(const ScanEvent& event, bool isLoyalty, ActivityRowStyle style, QWidget* parent)
    : QWidget(parent)
{
    // Looks the texts up through the parent, so the parent passed in matters for more than
    // ownership.
    const ScreenTexts texts(parent);
    presentation_ = ActivityEventPresentation::of(event, *texts.operator->(), isLoyalty, style);
    ensureActivityResources();
    const ActivityMetrics& m = kActivityMetrics;
    setObjectName(QStringLiteral("activity-tile-") + event.id);
    setMinimumHeight(m.tileMinHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m.tilePadding);
    row->setSpacing(m.tileGap);
    auto* disc = new MerovinEventBadge(presentation_.icon, presentation_.color, presentation_.title);
    // The disc is wrapped, not added to the row itself; the row holds the wrapper, which gets the
    // platform pointer even when it is null.
    badge_ = new PlatformMarked(presentation_.platform, m.mark, disc, QColor::fromRgba(palette::kPage));
    row->addWidget(badge_, 0, Qt::AlignVCenter);

    auto* lines = new QVBoxLayout();
    lines->setSpacing(m.tileLineGap);
    headline_ =
        new MerovinText(presentation_.headline, merovinFont(kActivityHeadlineFont), QColor::fromRgba(palette::kWhite));
    lines->addWidget(headline_);
    // A missing subtitle creates no label, so the headline is the single item in the column and no
    // line gap is spent on it.
    if (presentation_.subtitle && !presentation_.subtitle->isEmpty()) {
        subtitle_ = new MerovinText(*presentation_.subtitle, merovinFont(MerovinFontRole::label),
                                    QColor::fromRgba(palette::kSecondary));
        lines->addWidget(subtitle_);
    }
    // The stretch gives the text column the spare width, which pushes the time to the end of the
    // row.
    row->addLayout(lines, 1);
    // In the member style the headline already is this formatted time, so a second label would
    // repeat it.
    if (style != ActivityRowStyle::memberDetails) {
        time_ = new MerovinText(ActivityEventPresentation::formatTime(event), merovinFont(MerovinFontRole::caption),
                                QColor::fromRgba(palette::kSecondary));
        row->addWidget(time_, 0, Qt::AlignVCenter);
    }
}

QString ActivityEventTile::headlineText() const
{
    return headline_->text();
}

QString ActivityEventTile::subtitleText() const
{
    return subtitle_ != nullptr ? subtitle_->text() : QString();
}

QString ActivityEventTile::timeText() const
{
    return time_ != nullptr ? time_->text() : QString();
}

void ActivityEventTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor::fromRgba(palette::kLine));
    // The last pixel row inside the widget: at a height of 64 the line lies at y = 63, while y =
    // 64 would be clipped.
    p.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace merovin
