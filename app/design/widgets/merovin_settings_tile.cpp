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
    setObjectName("merovin-settings-tile");
    const QRgb tint = d.destructive ? kError : kAccent;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(d.padding);
    row->setSpacing(0);
    QWidget* leading = d.leading;
    if (!leading && !d.icon.isNull()) {
        auto* box = new MerovinBox(withOpacity(tint, 0.12), Qt::transparent, 0, 8);
        box->setFixedSize(36, 36);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(8, 8, 8, 8);
        boxLayout->addWidget(new MerovinIconView(d.icon, 20, color(tint)));
        leading = box;
    }
    if (leading) {
        row->addWidget(leading, 0, Qt::AlignVCenter);
        row->addSpacing(16);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new MerovinText(d.title, merovinFont(16, 600), d.destructive ? color(kError) : QColor(Qt::white)));
    if (d.subtitle && !d.subtitle->isEmpty()) {
        texts->addSpacing(2);
        texts->addWidget(new MerovinText(*d.subtitle, merovinFont(12), d.subtitleColor.value_or(color(kSecondary)), 0));
    }
    if (d.content) {
        texts->addSpacing(12);
        texts->addWidget(d.content);
    }
    row->addLayout(texts, 1);
    if (d.trailing) {
        row->addSpacing(12);
        row->addWidget(d.trailing, 0, Qt::AlignVCenter);
    } else if (d.onTap && !d.destructive) {
        chevron_ = true;
        auto* chevron = new MerovinIconView(MerovinIcon::filled("chevron_right"), 20, color(kMuted));
        chevron->setObjectName("merovin-chevron");
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    }
    setRadius(12);
    if (d.enabled && d.onTap) {
        setOnTap(d.onTap);
        setHoverFill(withOpacity(kWhite, 0.04));
        setFocusRing(12, 0);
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
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* dot = new MerovinBox(c, Qt::transparent, 0, 4);
    dot->setObjectName("merovin-status-dot");
    dot->setFixedSize(8, 8);
    row->addWidget(dot);
    if (!label.isEmpty()) {
        row->addWidget(new MerovinText(label, merovinFont(12), color(kSecondary)));
    }
    if (chevron) {
        row->addWidget(new MerovinIconView(MerovinIcon::filled("chevron_right"), 20, color(kMuted)));
    }
    return box;
}

QWidget* MerovinTrailing::label(const QString& text)
{
    return new MerovinText(text, merovinFont(14, 600), color(kError));
}

QWidget* MerovinTrailing::busy()
{
    return new MerovinSpinner(18, color(kAccent), 2);
}

QWidget* MerovinTrailing::value(const QString& text)
{
    return new MerovinText(text, merovinFont(13), color(kMuted));
}

MerovinSwitch::MerovinSwitch(bool value, std::function<void(bool)> onChanged, bool readOnly, QWidget* parent)
    : QWidget(parent), value_(value), onChanged_(std::move(onChanged)), readOnly_(readOnly)
{
    setObjectName("merovin-switch");
    setFixedSize(52, 32);
    setFocusPolicy(Qt::NoFocus);
    setCursor(interactive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MerovinSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    if (interactive() && event->button() == Qt::LeftButton) {
        auto changed = onChanged_;
        changed(!value_);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MerovinSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(value_ ? QPen(Qt::NoPen) : QPen(color(kStrongLine), 2));
    p.setBrush(color(value_ ? kFilled : kLine));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = value_ ? 24 : 16;
    const qreal cx = value_ ? width() - 16 : 16;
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
    if (d.readOnly) {
        tile.trailing = new MerovinSwitch(d.value, {}, true);
        tile.buttonSemantics = true;
        return new MerovinSettingsTile(tile);
    }
    tile.trailing = new MerovinSwitch(d.value, d.onChanged);
    tile.buttonSemantics = false;
    tile.enabled = static_cast<bool>(d.onChanged);
    if (d.onChanged) {
        tile.onTap = [changed = d.onChanged, value = d.value] { changed(!value); };
    }
    auto* result = new MerovinSettingsTile(tile);
    result->setObjectName("merovin-switch-tile");
    return result;
}

MerovinInitialAvatar::MerovinInitialAvatar(const QString& initial, int radius, QWidget* parent)
    : QWidget(parent), initial_(initial)
{
    setFixedSize(radius * 2, radius * 2);
}

void MerovinInitialAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(kAccent, 0.2));
    p.drawEllipse(rect());
    p.setPen(color(kAccent));
    p.setFont(merovinFont(height() * 0.4, 700));
    p.drawText(rect(), Qt::AlignCenter, initial_.left(1).toUpper());
}

MerovinAccountTile::MerovinAccountTile(const MerovinAccountTileData& d, QWidget* parent) : MerovinTapTarget(parent)
{
    setObjectName("merovin-account-tile");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(new MerovinInitialAvatar(d.initial, 24));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new MerovinText(d.name, merovinFont(16, 700), Qt::white));
    if (d.email && !d.email->isEmpty()) {
        texts->addSpacing(2);
        texts->addWidget(new MerovinText(*d.email, merovinFont(12), color(kSecondary)));
    }
    row->addLayout(texts, 1);
    row->addWidget(new MerovinIconView(MerovinIcon::filled("chevron_right"), 20, color(kMuted)));
    setRadius(12);
    setOnTap(d.onTap);
    setFocusRing(12, 0);
    setAccessibleName(d.name);
}

MerovinListTile::MerovinListTile(const MerovinListTileData& d, QWidget* parent) : MerovinTapTarget(parent)
{
    setObjectName("merovin-list-tile");
    setMinimumHeight(64);
    auto [row, texts] = merovinTileRow(this, QMargins(16, 12, 16, 12), d.leading);
    texts->addStretch(1);
    texts->addWidget(new MerovinText(d.title, merovinFont(16, 600), Qt::white));
    if (d.subtitle && !d.subtitle->isEmpty()) {
        texts->addSpacing(2);
        texts->addWidget(new MerovinText(*d.subtitle, merovinFont(14), color(kSecondary), d.subtitleMaxLines));
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    if (d.trailing) {
        row->addSpacing(8);
        row->addWidget(d.trailing, 0, Qt::AlignVCenter);
    } else if (d.showChevron) {
        chevron_ = true;
        row->addSpacing(8);
        row->addWidget(new MerovinIconView(MerovinIcon::filled("chevron_right"), 18, color(kSecondary)), 0,
                       Qt::AlignVCenter);
    }
    setHoverFill(withOpacity(kAccent, 0.05));
    setPressFill(withOpacity(kAccent, 0.08));
    setOnTap(d.onTap);
}

} // namespace merovin
