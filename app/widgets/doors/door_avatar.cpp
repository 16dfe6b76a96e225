/*
 * Draws a door's round badge in two layers. paintEvent paints the accent disc and the kind's icon,
 * while the link dot is a child widget that the constructor makes when a link is given, so it
 * paints itself on top and carries its own tooltip. The badge has no setters: a changed kind or
 * link needs a new DoorAvatar.
 */
#include "app/widgets/doors/door_avatar.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/terminals_metrics.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/door_texts.h"
#include "app/l10n/texts/terminal_texts.h"

#include <QPainter>

namespace merovin {

namespace {

// The status dot with its dark rim.
class LinkDot : public QWidget {
public:
    LinkDot(QColor colour, QWidget* parent) : QWidget(parent), colour_(colour)
    {
        setFixedSize(kTerminalsMetrics.avatarDot, kTerminalsMetrics.avatarDot);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(kTerminalsMetrics.dotRim), kTerminalsMetrics.avatarDotRim));
        p.setBrush(colour_);
        // A pen is centred on the outline, so half of the rim would fall outside the widget and be
        // clipped: a rim of 2 needs an inset of 1 on each side.
        const qreal inset = kTerminalsMetrics.avatarDotRim / 2.0;
        p.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }

private:
    QColor colour_;
};

} // namespace

MerovinIcon doorKindIcon(TerminalKind kind)
{
    switch (kind) {
    case TerminalKind::vtap:
        return MerovinIcon::outlined(QStringLiteral("contactless"));
    case TerminalKind::zkteco:
        return MerovinIcon::outlined(QStringLiteral("door_front"));
    // Leaves the switch for the question mark below; without a default label the compiler can warn
    // about a kind added later.
    case TerminalKind::unknown:
        break;
    }
    return MerovinIcon::outlined(QStringLiteral("help_outline"));
}

DoorAvatar::DoorAvatar(TerminalKind kind, std::optional<DoorLink> link, QWidget* parent) : QWidget(parent), kind_(kind)
{
    const TerminalsMetrics& m = kTerminalsMetrics;
    setFixedSize(m.avatarSize, m.avatarSize);
    if (!link) {
        return;
    }
    const ScreenTexts t(nullptr);
    // Online is the starting value: a link that is neither lagging nor disconnected keeps this
    // colour and tooltip.
    QRgb colour = m.online;
    QString tip = texts::terminalOnline(*t);
    if (*link == DoorLink::lagging) {
        colour = m.lagging;
        tip = texts::doorStatusStale(*t);
    } else if (*link == DoorLink::disconnected) {
        colour = m.failed;
        tip = texts::terminalOffline(*t);
    }
    auto* dot = new LinkDot(QColor::fromRgba(colour), this);
    dot->setObjectName(QStringLiteral("door-status-") + doorLinkName(*link));
    dot->setToolTip(tip);
    // A badge of 40 with a dot of 12 puts the dot at (28, 28), or at (0, 28) in a right-to-left
    // layout.
    dot->move(layoutDirection() == Qt::RightToLeft ? 0 : m.avatarSize - m.avatarDot, m.avatarSize - m.avatarDot);
}

void DoorAvatar::paintEvent(QPaintEvent*)
{
    const TerminalsMetrics& m = kTerminalsMetrics;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor disc = QColor::fromRgba(m.accent);
    disc.setAlphaF(m.accentDiscAlpha);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(rect()));
    // The icon takes half the badge, centred: a badge of 40 gives an icon of 20 and an inset of
    // 10.
    const qreal icon = m.avatarSize / 2.0;
    const qreal inset = (m.avatarSize - icon) / 2;
    paintMerovinIcon(p, QRectF(inset, inset, icon, icon), doorKindIcon(kind_), QColor::fromRgba(m.accent));
}

} // namespace merovin
