/*
 * Builds and paints the sidebar tiles: a shared box that draws the selection tint, hover tint and
 * keyboard focus outline, and three kinds of tile that fill it. The box constructor makes an inner
 * holder with an empty row, and each derived constructor then fetches that row and adds its icon,
 * texts or avatar. A collapsed tile centres its picture and moves its words to the tooltip, while
 * the accessible name is the same in both forms. Content is laid out once, during construction, so
 * a tile does not follow later changes of its data.
 */
#include "app/design/widgets/merovin_side_nav.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_side_nav_metrics.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_focus_ring.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

// The holder and its row must exist when this constructor ends, because the derived constructors
// add to them at once. Selection is fixed here for both the merovinSelected property and the tint.
MerovinSideNavBox::MerovinSideNavBox(bool selected, std::function<void()> onTap, bool collapsed, QWidget* parent)
    : MerovinTapTarget(parent), selected_(selected)
{
    const MerovinSideNavMetrics& m = kSideNavMetrics;
    setProperty("merovinSelected", selected);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(m.outer);
    inner_ = new QWidget;
    // Presses on the icon or text pass through the holder to the box, which is the tap target;
    // otherwise the child under the pointer would be hit first.
    inner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(inner_);
    auto* layout = new QHBoxLayout(inner_);
    // Collapsed tiles drop the side padding, which leaves the full box width for centring the
    // picture.
    const int side = collapsed ? 0 : m.innerSide;
    layout->setContentsMargins(side, m.innerVertical, side, m.innerVertical);
    layout->setSpacing(0);
    setRadius(m.radius);
    setHoverFill(Qt::transparent);
    setOnTap(std::move(onTap));
    // The outline depends on the highlight mode as well as on focus, and a change of mode brings
    // no focus event, so the box repaints on this signal too.
    connect(&MerovinFocusHighlight::instance(), &MerovinFocusHighlight::modeChanged, this,
            qOverload<>(&QWidget::update));
}

void MerovinSideNavBox::focusInEvent(QFocusEvent* event)
{
    focused_ = true;
    update();
    MerovinTapTarget::focusInEvent(event);
}

void MerovinSideNavBox::focusOutEvent(QFocusEvent* event)
{
    focused_ = false;
    update();
    MerovinTapTarget::focusOutEvent(event);
}

// Paints from back to front: selection tint, hover tint, focus outline. All three show together on
// a selected tile that is hovered and has keyboard focus. The base paintEvent is not called, so
// whatever the box should show has to be drawn here.
void MerovinSideNavBox::paintEvent(QPaintEvent*)
{
    const MerovinSideNavMetrics& m = kSideNavMetrics;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Takes off the same outer margins as the layout, so the tints cover the holder's area and the
    // gap around it stays unpainted.
    const QRectF box = QRectF(rect()).marginsRemoved(m.outer);
    p.setPen(Qt::NoPen);
    if (selected_) {
        p.setBrush(withOpacity(kAccent, m.selectedOpacity));
        p.drawRoundedRect(box, m.radius, m.radius);
    }
    if (hovered_ && isActive()) {
        p.setBrush(withOpacity(kWhite, m.hoverOpacity));
        p.drawRoundedRect(box, m.radius, m.radius);
    }
    if (focused_ && MerovinFocusHighlight::instance().isKeyboard()) {
        p.setPen(QPen(color(kAccent), m.focusRing));
        // The painter still holds a tint brush if a fill was drawn above; clearing it keeps the
        // outline hollow.
        p.setBrush(Qt::NoBrush);
        const qreal inset = m.focusInset;
        p.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), m.radius, m.radius);
    }
}

namespace {

// The cast relies on the box constructor having given the holder a QHBoxLayout; a different layout
// type there would break the tiles below.
QHBoxLayout* rowOf(MerovinSideNavBox* box)
{
    return static_cast<QHBoxLayout*>(box->contentHolder()->layout());
}

// The icon with the status dot at its bottom end corner.
class StatusIcon : public QWidget {
public:
    StatusIcon(const MerovinIcon& icon, const QColor& status) : icon_(icon), status_(status)
    {
        setFixedSize(kSideNavMetrics.icon, kSideNavMetrics.icon);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const MerovinSideNavMetrics& m = kSideNavMetrics;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintMerovinIcon(p, QRectF(0, 0, m.icon, m.icon), icon_, color(kSecondary));
        const int at = m.icon + m.statusDotOverhang - m.statusDot;
        const QRectF dot(at, at, m.statusDot, m.statusDot);
        // The rim takes the page colour, which sets the dot apart from the icon under it.
        p.setPen(QPen(color(kPage), m.statusDotRim));
        p.setBrush(status_);
        p.drawEllipse(dot.adjusted(m.statusDotRim / 2, m.statusDotRim / 2, -m.statusDotRim / 2, -m.statusDotRim / 2));
    }

private:
    MerovinIcon icon_;
    QColor status_;
};

} // namespace

// The label gets the stretch and so the width left beside the icon. Selection changes the colour
// of icon and text and, when expanded, the font weight too.
MerovinSideNavTile::MerovinSideNavTile(const MerovinIcon& icon, const QString& label, bool selected,
                                       std::function<void()> onTap, bool collapsed, QWidget* parent)
    : MerovinSideNavBox(selected, std::move(onTap), collapsed, parent)
{
    const MerovinSideNavMetrics& m = kSideNavMetrics;
    const QColor fg = selected ? color(kAccent) : color(kSecondary);
    QHBoxLayout* row = rowOf(this);
    if (collapsed) {
        row->addStretch(1);
        row->addWidget(new MerovinIconView(icon, m.icon, fg));
        row->addStretch(1);
        setToolTip(label);
    } else {
        row->addWidget(new MerovinIconView(icon, m.icon, fg));
        row->addSpacing(m.labelGap);
        row->addWidget(
            new MerovinText(label, merovinFont(m.label.size, selected ? m.selectedWeight : m.label.weight), fg), 1);
    }
    setAccessibleName(label);
}

// Joins label and detail with a middle dot, or gives the label alone when the detail is blank:
// "Sync" with " 3 left " gives "Sync · 3 left", and "Sync" with "  " gives "Sync".
QString MerovinSideNavStatusTile::fullText(const QString& label, const QString& detail)
{
    const QString trimmed = detail.trimmed();
    return trimmed.isEmpty() ? label : label + QStringLiteral(" \u00B7 ") + trimmed;
}

// Passes false as the selection, so this tile gets no accent tint; its state shows in the colour
// of the dot.
MerovinSideNavStatusTile::MerovinSideNavStatusTile(const MerovinIcon& icon, const QString& label,
                                                   const QColor& statusColor, const QString& detail,
                                                   std::function<void()> onTap, bool collapsed, QWidget* parent)
    : MerovinSideNavBox(false, std::move(onTap), collapsed, parent)
{
    QHBoxLayout* row = rowOf(this);
    if (collapsed) {
        row->addStretch(1);
        row->addWidget(new StatusIcon(icon, statusColor));
        row->addStretch(1);
        setToolTip(fullText(label, detail));
    } else {
        row->addWidget(new StatusIcon(icon, statusColor));
        row->addSpacing(kSideNavMetrics.labelGap);
        row->addWidget(new MerovinText(label, merovinFont(kSideNavMetrics.label), color(kSecondary)), 1);
        // The label is already visible here, so the tooltip holds just the detail, and a blank
        // detail sets no tooltip.
        if (!detail.trimmed().isEmpty()) {
            setToolTip(detail.trimmed());
        }
    }
    setAccessibleName(fullText(label, detail));
}

// Trims the subtitle before both tests, so a missing or blank one gives no line, and neither does
// " Ann " for the name "Ann".
std::optional<QString> MerovinSideNavAccountTile::secondLine(const QString& name,
                                                             const std::optional<QString>& subtitle)
{
    const QString trimmed = subtitle.value_or(QString()).trimmed();
    if (trimmed.isEmpty() || trimmed == name) {
        return std::nullopt;
    }
    return trimmed;
}

// Puts the trailing label first and skips blank parts: trailing label "Switch", name "Ann" and
// subtitle "Admin" give "Switch · Ann · Admin", while a subtitle equal to the name is left out.
QString MerovinSideNavAccountTile::description(const MerovinSideNavAccountData& d)
{
    QStringList parts;
    if (!d.trailingLabel.trimmed().isEmpty()) {
        parts << d.trailingLabel.trimmed();
    }
    parts << d.name;
    if (auto second = secondLine(d.name, d.subtitle)) {
        parts << *second;
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

// Adding the avatar to the row makes it a child within this tile, so one avatar widget cannot
// serve two tiles. A null avatar is skipped.
MerovinSideNavAccountTile::MerovinSideNavAccountTile(const MerovinSideNavAccountData& d, QWidget* parent)
    : MerovinSideNavBox(d.selected, d.onTap, d.collapsed, parent)
{
    QHBoxLayout* row = rowOf(this);
    if (d.collapsed) {
        row->addStretch(1);
        if (d.avatar) {
            row->addWidget(d.avatar);
        }
        row->addStretch(1);
        setToolTip(description(d));
    } else {
        if (d.avatar) {
            row->addWidget(d.avatar);
        }
        const MerovinSideNavMetrics& m = kSideNavMetrics;
        row->addSpacing(m.accountGap);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(
            new MerovinText(d.name, merovinFont(m.accountName), d.selected ? color(kAccent) : QColor(Qt::white)));
        if (auto second = secondLine(d.name, d.subtitle)) {
            texts->addWidget(new MerovinText(*second, merovinFont(m.accountSubtitle), color(kSecondary)));
        }
        // The texts take the spare width, which pushes the trailing icon to the far end of the
        // row.
        row->addLayout(texts, 1);
        row->addSpacing(m.trailingGap);
        auto* trailing =
            new MerovinIconView(d.trailingIcon, m.trailingIcon, d.selected ? color(kAccent) : color(kSecondary));
        if (!d.trailingLabel.trimmed().isEmpty()) {
            trailing->setToolTip(d.trailingLabel.trimmed());
            trailing->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        }
        row->addWidget(trailing);
    }
    setAccessibleName(description(d));
}

} // namespace merovin
