/*
 * Builds the rows of settings and list screens, together with the small trailing views and the
 * switch they hold. Each row reads its data struct once in the constructor and lays out leading
 * part, texts and trailing part from it. A switch tile joins a row and a switch that share one
 * change callback. The switch never flips itself on a tap: it reports the wanted value, and the
 * owner shows the accepted one through setValue() or setMerovinSwitchTileValue().
 */
#include "app/design/widgets/merovin_settings_tile.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_layout.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

MerovinSettingsTile::MerovinSettingsTile(const MerovinSettingsTileData& d, QWidget* parent)
    : MerovinTapTarget(parent), enabled_(d.enabled)
{
    const MerovinSettingsTileMetrics& m = kSettingsTileMetrics;
    setObjectName("merovin-settings-tile");
    const QRgb tint = d.destructive ? kError : kAccent;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(d.padding);
    row->setSpacing(0);
    // A leading widget from the caller wins over the icon. With neither, the gap is left out too,
    // and the texts start right at the padding.
    QWidget* leading = d.leading;
    if (!leading && !d.icon.isNull()) {
        auto* box = new MerovinBox(withOpacity(tint, m.iconTintOpacity), Qt::transparent, 0, m.iconBoxRadius);
        box->setFixedSize(m.iconBox, m.iconBox);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(m.iconBoxInset, m.iconBoxInset, m.iconBoxInset, m.iconBoxInset);
        boxLayout->addWidget(new MerovinIconView(d.icon, m.icon, color(tint)));
        leading = box;
    }
    if (leading) {
        row->addWidget(leading, 0, Qt::AlignVCenter);
        row->addSpacing(m.leadingGap);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* title = new MerovinText(d.title, merovinFont(m.title), d.destructive ? color(kError) : QColor(Qt::white));
    title->setPlainValue(d.titleIsValue);
    texts->addWidget(title);
    if (d.subtitle && !d.subtitle->isEmpty()) {
        texts->addSpacing(m.subtitleGap);
        texts->addWidget(
            new MerovinText(*d.subtitle, merovinFont(m.subtitle), d.subtitleColor.value_or(color(kSecondary)), 0));
    }
    if (d.content) {
        texts->addSpacing(m.contentGap);
        texts->addWidget(d.content);
    }
    row->addLayout(texts, 1);
    // A trailing widget takes the place of the chevron. Otherwise the chevron depends on the
    // action alone, so a disabled tile that has an action still shows it, while a destructive one
    // does not.
    if (d.trailing) {
        row->addSpacing(m.trailingGap);
        row->addWidget(d.trailing, 0, Qt::AlignVCenter);
    } else if (d.onTap && !d.destructive) {
        chevron_ = true;
        auto* chevron = new MerovinIconView(MerovinIcon::filled("chevron_right"), m.chevron, color(kMuted));
        chevron->setObjectName("merovin-chevron");
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    }
    setRadius(m.radius);
    // There are three outcomes. An enabled tile with an action reacts to taps, hover and focus; a
    // disabled tile is dimmed and its action is not connected; an enabled tile without an action
    // is a plain row at full strength.
    if (d.enabled && d.onTap) {
        setOnTap(d.onTap);
        setHoverFill(withOpacity(kWhite, m.hoverOpacity));
        setFocusRing(m.radius, 0);
        setAccessibleName(d.title);
    } else if (!d.enabled) {
        setDimmed(true);
    }
}

QWidget* MerovinTrailing::button(const QString& label, std::function<void()> onPressed, bool busy)
{
    return MerovinButton::secondary(label, std::move(onPressed), MerovinButtonSize::small, {}, busy);
}

QWidget* MerovinTrailing::status(const QColor& c, bool chevron, const QString& label)
{
    const MerovinTrailingMetrics& m = kTrailingMetrics;
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m.gap);
    // A corner radius of half the side turns the square box into a circle: a dot of 8 gets a
    // radius of 4.
    auto* dot = new MerovinBox(c, Qt::transparent, 0, m.statusDot / 2);
    dot->setObjectName("merovin-status-dot");
    dot->setFixedSize(m.statusDot, m.statusDot);
    row->addWidget(dot);
    // An empty label adds no widget, since even an empty one would bring a second row gap before
    // the chevron.
    if (!label.isEmpty()) {
        row->addWidget(new MerovinText(label, merovinFont(m.statusLabel), color(kSecondary)));
    }
    if (chevron) {
        row->addWidget(new MerovinIconView(MerovinIcon::filled("chevron_right"), m.chevron, color(kMuted)));
    }
    return box;
}

// This text is drawn in the error colour; value() is the variant in the muted colour.
QWidget* MerovinTrailing::label(const QString& text)
{
    return new MerovinText(text, merovinFont(kTrailingMetrics.label), color(kError));
}

QWidget* MerovinTrailing::busy()
{
    return new MerovinSpinner(kTrailingMetrics.spinner, color(kAccent), kTrailingMetrics.spinnerStroke);
}

QWidget* MerovinTrailing::value(const QString& text)
{
    return new MerovinText(text, merovinFont(kTrailingMetrics.value), color(kMuted));
}

MerovinSwitch::MerovinSwitch(bool value, std::function<void(bool)> onChanged, bool readOnly, QWidget* parent)
    : QWidget(parent), value_(value), onChanged_(std::move(onChanged)), readOnly_(readOnly)
{
    setObjectName("merovin-switch");
    setFixedSize(kSwitchMetrics.width, kSwitchMetrics.height);
    // The switch stays out of the tab order and takes no focus on a click. In a switch tile the
    // row's own action does the same job.
    setFocusPolicy(Qt::NoFocus);
    setCursor(interactive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Changes only what is shown and does not call the callback, so an owner can set the value from
// inside its change handler without starting a loop. An unchanged value costs no repaint.
void MerovinSwitch::setValue(bool value)
{
    if (value_ != value) {
        value_ = value;
        update();
    }
}

void MerovinSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    if (interactive() && event->button() == Qt::LeftButton) {
        // The callback may destroy this switch, for example by rebuilding the screen, and the
        // member would go with it. The local copy stays alive until the call returns, and no
        // member is touched afterwards.
        auto changed = onChanged_;
        changed(!value_);
        // Skipping the base handler leaves the event accepted, so the release does not travel on
        // to the tile, whose action would report the change a second time.
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MerovinSwitch::paintEvent(QPaintEvent*)
{
    const MerovinSwitchMetrics& m = kSwitchMetrics;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A switch that only shows a value is dimmed, so it does not look as if it could be turned.
    if (readOnly_) {
        p.setOpacity(m.readOnlyOpacity);
    }
    const QRectF track = QRectF(rect()).adjusted(m.trackInset, m.trackInset, -m.trackInset, -m.trackInset);
    // The outline belongs to the off state; when on, the filled track is drawn without one.
    p.setPen(value_ ? QPen(Qt::NoPen) : QPen(color(kStrongLine), m.offBorder));
    p.setBrush(color(value_ ? kFilled : kLine));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = value_ ? m.onKnob : m.offKnob;
    // On sits at the end of the reading direction.
    const bool atRight = value_ != (layoutDirection() == Qt::RightToLeft);
    // The knob is at the right for on in left-to-right and for off in right-to-left layouts. With
    // a width of 52 and an inset of 16, its centre is at 36 on the right and at 16 on the left.
    const qreal cx = atRight ? width() - m.knobCentreInset : m.knobCentreInset;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(cx, height() / 2.0), d / 2, d / 2);
}

MerovinSettingsTile* makeMerovinSwitchTile(const MerovinSwitchTileData& d)
{
    MerovinSettingsTileData tile;
    tile.icon = d.icon;
    tile.leading = d.leading;
    tile.title = d.title;
    tile.subtitle = d.subtitle;
    tile.padding = d.padding;
    // A read-only tile drops the callback even if one was given, so neither the row nor the switch
    // reacts. The row stays enabled and only the switch is drawn dimmed.
    if (d.readOnly) {
        tile.trailing = new MerovinSwitch(d.value, {}, true);
        tile.buttonSemantics = true;
        return new MerovinSettingsTile(tile);
    }
    auto* control = new MerovinSwitch(d.value, d.onChanged);
    tile.trailing = control;
    tile.buttonSemantics = false;
    // Without a callback there is nothing to change, so the whole row is disabled and dimmed.
    tile.enabled = static_cast<bool>(d.onChanged);
    // The action asks the switch for its value at the time of the tap. If the tile was built off
    // and setValue(true) followed, the next tap reports false; a value captured at build time
    // would report true again.
    if (d.onChanged) {
        // The switch is a child of the tile, so it lives as long as this action.
        tile.onTap = [changed = d.onChanged, control] { changed(!control->value()); };
    }
    auto* result = new MerovinSettingsTile(tile);
    // The read-only tile returned above keeps the name of a plain settings tile, so a lookup by
    // this name finds only tiles whose switch was built to take a callback.
    result->setObjectName("merovin-switch-tile");
    return result;
}

bool setMerovinSwitchTileValue(QWidget* tile, bool value)
{
    // The row layout makes the trailing switch a direct child of the tile. Searching only that
    // level leaves out switches nested inside a content widget.
    auto* control = tile ? tile->findChild<MerovinSwitch*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!control) {
        return false;
    }
    control->setValue(value);
    return true;
}

MerovinInitialAvatar::MerovinInitialAvatar(const QString& initial, int radius, QWidget* parent)
    : QWidget(parent), initial_(initial)
{
    // The widget is a square with the diameter as its side: a radius of 20 gives 40 by 40.
    setFixedSize(radius * 2, radius * 2);
}

void MerovinInitialAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(kAccent, kAvatarMetrics.fillOpacity));
    p.drawEllipse(rect());
    p.setPen(color(kAccent));
    // The letter grows with the avatar: at a height of 40, a scale of 0.5 would give a font size
    // of 20.
    p.setFont(merovinFont(height() * kAvatarMetrics.initialScale, kAvatarMetrics.initialWeight));
    // An empty initial draws no letter and leaves the bare disc.
    p.drawText(rect(), Qt::AlignCenter, initial_.left(1).toUpper());
}

MerovinAccountTile::MerovinAccountTile(const MerovinAccountTileData& d, QWidget* parent) : MerovinTapTarget(parent)
{
    const MerovinAccountTileMetrics& m = kAccountTileMetrics;
    setObjectName("merovin-account-tile");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m.padding);
    row->setSpacing(m.gap);
    row->addWidget(new MerovinInitialAvatar(d.initial, m.avatarRadius));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new MerovinText(d.name, merovinFont(m.name), Qt::white));
    // A missing or empty address leaves out both its line and its gap, so the name stands alone
    // beside the avatar.
    if (d.email && !d.email->isEmpty()) {
        texts->addSpacing(m.emailGap);
        texts->addWidget(new MerovinText(*d.email, merovinFont(m.email), color(kSecondary)));
    }
    row->addLayout(texts, 1);
    row->addWidget(new MerovinIconView(MerovinIcon::filled("chevron_right"), m.chevron, color(kMuted)));
    setRadius(m.radius);
    setOnTap(d.onTap);
    setFocusRing(m.radius, 0);
    setAccessibleName(d.name);
}

MerovinListTile::MerovinListTile(const MerovinListTileData& d, QWidget* parent) : MerovinTapTarget(parent)
{
    const MerovinListTileMetrics& m = kListTileMetrics;
    setObjectName("merovin-list-tile");
    setMinimumHeight(m.minHeight);
    auto [row, texts] = merovinTileRow(this, m.padding, d.leading);
    // This stretch and its twin below the subtitle centre the texts when the minimum height makes
    // the row taller than they are: 20 spare pixels become 10 above and 10 below.
    texts->addStretch(1);
    texts->addWidget(new MerovinText(d.title, merovinFont(m.title), Qt::white));
    if (d.subtitle && !d.subtitle->isEmpty()) {
        texts->addSpacing(m.subtitleGap);
        texts->addWidget(new MerovinText(*d.subtitle, merovinFont(m.subtitle), color(kSecondary), d.subtitleMaxLines));
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    // A trailing widget suppresses the chevron even when one is asked for, and showsChevron() then
    // answers false. Unlike in the settings tile, the chevron does not depend on there being an
    // action.
    if (d.trailing) {
        row->addSpacing(m.trailingGap);
        row->addWidget(d.trailing, 0, Qt::AlignVCenter);
    } else if (d.showChevron) {
        chevron_ = true;
        row->addSpacing(m.trailingGap);
        row->addWidget(new MerovinIconView(MerovinIcon::filled("chevron_right"), m.chevron, color(kSecondary)), 0,
                       Qt::AlignVCenter);
    }
    setHoverFill(withOpacity(kAccent, m.hoverOpacity));
    setPressFill(withOpacity(kAccent, m.pressOpacity));
    setOnTap(d.onTap);
}

} // namespace merovin
