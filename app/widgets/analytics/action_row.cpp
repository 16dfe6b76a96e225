/*
 * Lays out one row from start to end: icon, title with an optional second line, value and, for a
 * row with an action, a chevron. Everything is built in the constructor, with no way here to
 * change the contents later. Whether onTap holds a callable is recorded once in chevron_, and that
 * flag decides the icon colour, the chevron, the press fill and the tap handler together.
 */
#include "app/widgets/analytics/action_row.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/widgets/analytics/analytics_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace merovin {

// chevron_ is set from onTap in the initialiser list, before the body moves onTap away; later code
// should test the flag and not the parameter.
ActionRow::ActionRow(const MerovinIcon& icon, const QString& label, const std::optional<QString>& detail,
                     const QString& value, std::function<void()> onTap, QWidget* parent)
    : MerovinTapTarget(parent), chevron_(static_cast<bool>(onTap))
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    ensureAnalyticsIcons();
    setObjectName(QStringLiteral("actionRow"));
    // A screen reader gets the label and the value as one phrase; the detail line is not part of
    // it.
    setAccessibleName(label + QStringLiteral(", ") + value);
    setMinimumHeight(m.actionMinHeight);
    setRadius(m.actionRadius);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(QMargins());
    row->setSpacing(m.actionSpacing);
    auto* glyph = new MerovinIconView(icon, m.actionIconSize, QColor::fromRgba(chevron_ ? m.accent : m.muted));
    glyph->setObjectName(QStringLiteral("actionIcon"));
    row->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* title = new QLabel(label);
    title->setFont(merovinFont(MerovinFontRole::body));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(palette::color(palette::kWhite).name()));
    texts->addWidget(title);
    // Only a missing detail leaves out the second line; a present but empty string still adds a
    // label.
    if (detail) {
        auto* second = new QLabel(*detail);
        second->setFont(merovinFont(MerovinFontRole::caption));
        // name() yields #RRGGBB, so any alpha in the colour is lost in the style sheet.
        second->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(m.muted).name()));
        texts->addWidget(second);
    }
    // The stretch gives the texts all spare width, which pushes the value and the chevron to the
    // end edge.
    row->addLayout(texts, 1);
    auto* shown = new QLabel(value);
    shown->setObjectName(QStringLiteral("actionValue"));
    shown->setFont(merovinFont(MerovinFontRole::subtitleBold));
    shown->setStyleSheet(QStringLiteral("color: %1;").arg(palette::color(palette::kWhite).name()));
    row->addWidget(shown);
    if (chevron_) {
        // The arrow points towards the end side. The direction is read once here, so a later
        // change of layout direction does not swap the glyph.
        const MerovinIcon next =
            MerovinIcon::filled(isRightToLeft() ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"));
        row->addWidget(new MerovinIconView(next, m.actionIconSize, QColor::fromRgba(m.muted)));
        setPressFill(QColor::fromRgba(m.hairline));
        setOnTap(std::move(onTap));
    }
}

} // namespace merovin
