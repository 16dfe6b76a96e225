/*
 * Builds a segmented control, a chip row, a pill and an overflow menu out of tap targets that hand
 * an index or a bare call back to their owner. The constructors create the child widgets once from
 * the shared metrics and palette. Tapping a segment, chip or pill reports the tap but does not
 * move the highlight; the segmented control can be re-highlighted in place, while chips and pills
 * take their look at construction. The menu lays a catcher over the whole window with the popup as
 * its child, so deleting the catcher takes the popup with it.
 */
#include "app/design/widgets/merovin_choice_controls.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/design/theme/merovin_choice_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_menu_placement.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

MerovinSegmentedBase::MerovinSegmentedBase(const QList<Item>& items, int selected, std::function<void(int)> onIndex,
                                           bool expand, QWidget* parent)
    : QWidget(parent)
{
    const MerovinSegmentedMetrics& m = kSegmentedMetrics;
    setObjectName("merovin-segmented");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m.padding);
    row->setSpacing(0);
    // Segments and labels are created without a parent; adding them to a layout that is already
    // installed on a widget makes that widget their owner. The position in this loop is the index
    // reported on a tap and the one setSelectedIndex() compares with.
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* segment = new MerovinTapTarget;
        segment->setObjectName("merovin-segment");
        segment->setRadius(m.segmentRadius);
        segment->setAccessibleName(items[i].label);
        auto* content = new QHBoxLayout(segment);
        content->setContentsMargins(m.segmentPadding);
        content->setSpacing(m.gap);
        content->setAlignment(Qt::AlignCenter);
        Face face;
        if (!items[i].icon.isNull()) {
            face.icon = new MerovinIconView(items[i].icon, m.icon, color(kSecondary));
            content->addWidget(face.icon);
        }
        face.label = new MerovinText(items[i].label, merovinFont(m.label), color(kSecondary));
        face.label->setAlignment(Qt::AlignCenter);
        content->addWidget(face.label);
        // Without a callback no tap handler is installed at all, and the opacity effect below dims
        // the whole control to match.
        if (onIndex) {
            const int index = static_cast<int>(i);
            segment->setOnTap([onIndex, index] { onIndex(index); });
        }
        // An ignored width hint together with the equal stretch of 1 gives segments the same width
        // however long their labels are. Without expand, each segment keeps its natural width.
        if (expand) {
            segment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        }
        row->addWidget(segment, expand ? 1 : 0);
        segments_.append(segment);
        faces_.append(face);
    }
    // Has to come after the loop, since it walks the lists filled there. It also replaces the
    // secondary colour the icons and labels were created with.
    setSelectedIndex(selected);
    setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (!onIndex) {
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(kDimmedOpacity);
        setGraphicsEffect(effect);
    }
}

// Restyles each segment on every call, so the previous selection is cleared without being
// remembered. With three segments, 1 highlights the middle one, while -1 or 3 matches no index and
// leaves all of them plain. No callback is invoked from here.
void MerovinSegmentedBase::setSelectedIndex(int selected)
{
    const MerovinSegmentedMetrics& m = kSegmentedMetrics;
    for (qsizetype i = 0; i < segments_.size(); ++i) {
        const bool isSelected = i == selected;
        MerovinTapTarget* segment = segments_[i];
        segment->setProperty("merovinSelected", isSelected);
        segment->setFill(isSelected ? color(kFilled) : QColor(Qt::transparent));
        // The selected segment gets a transparent hover fill, so hovering adds no tint to its
        // filled background.
        segment->setHoverFill(isSelected ? QColor(Qt::transparent) : withOpacity(kWhite, m.hoverOpacity));
        segment->setFocusRing(m.segmentRadius, isSelected ? m.selectedRingGap : 0);
        const QColor fg = isSelected ? QColor(Qt::white) : color(kSecondary);
        // A segment built from a null icon has no icon view, so the pointer must be checked; the
        // label always exists.
        if (faces_[i].icon) {
            faces_[i].icon->setColor(fg);
        }
        faces_[i].label->setColor(fg);
    }
}

void MerovinSegmentedBase::paintEvent(QPaintEvent*)
{
    paintMerovinRaisedBox(this);
}

namespace {

// One chip of the row, with its selected state fixed at construction. It paints its own box
// instead of calling the base paintEvent, so the fill and border come from selected_ alone.
class Chip : public MerovinTapTarget {
public:
    Chip(const QString& label, bool selected) : selected_(selected)
    {
        const MerovinChipMetrics& m = kChipMetrics;
        setObjectName("merovin-chip");
        setProperty("merovinSelected", selected);
        setFixedHeight(m.height);
        setRadius(m.radius);
        setFocusRing(m.radius, m.ringGap);
        setHoverFill(Qt::transparent);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(m.sidePadding, 0, m.sidePadding, 0);
        auto* text = new MerovinText(label, merovinFont(m.label), selected ? QColor(Qt::white) : color(kLight));
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
        // Ignoring the label's width hint lets the stretch of 1 in the row divide the space
        // equally between chips.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const MerovinChipMetrics& m = kChipMetrics;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the outline, so the box is inset by half the border to keep the
        // stroke inside the widget. With a border of 2, a 100 by 40 chip is outlined on a 98 by 38
        // box; without the inset the outer half of the line would be clipped.
        const qreal half = m.border / 2;
        const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
        if (selected_) {
            QLinearGradient g(box.topLeft(), box.topRight());
            g.setColorAt(0, color(kAccent));
            g.setColorAt(1, color(kWarmRed));
            p.setBrush(g);
            p.setPen(QPen(color(kAccent), m.border));
        } else {
            p.setBrush(color(kLine));
            p.setPen(QPen(color(kLine), m.border));
        }
        p.drawRoundedRect(box, m.radius, m.radius);
    }

private:
    bool selected_;
};

} // namespace

MerovinChoiceChipsBase::MerovinChoiceChipsBase(const QStringList& labels, const QList<bool>& selected,
                                               std::function<void(int)> onIndex, const QStringList& keys,
                                               QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kChipMetrics.gap);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // The flags may be shorter than the labels: for three labels and one flag, the second and
        // third chips are unselected. Keys below are bounds-checked the same way, and a missing or
        // empty key keeps the chip's default object name.
        auto* chip = new Chip(labels[i], i < selected.size() && selected[i]);
        if (i < keys.size() && !keys[i].isEmpty()) {
            chip->setObjectName(keys[i]);
        }
        const int index = static_cast<int>(i);
        // The callback is called without a check, so it must not be empty. The typed subclass
        // meets this by passing a lambda that tests its own onChanged.
        chip->setOnTap([onIndex, index] { onIndex(index); });
        row->addWidget(chip, 1);
    }
}

MerovinPill::MerovinPill(const QString& label, bool selected, std::function<void()> onTap, const MerovinIcon& icon,
                         QWidget* parent)
    : MerovinTapTarget(parent)
{
    const MerovinPillMetrics& m = kPillMetrics;
    setObjectName("merovin-pill");
    setProperty("merovinSelected", selected);
    setRadius(m.radius);
    setFill(color(selected ? kFilled : kLine));
    setHoverFill(withOpacity(kWhite, m.hoverOpacity));
    setFocusRing(m.radius, selected ? m.selectedRingGap : 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m.padding);
    row->setSpacing(m.gap);
    const QColor fg = selected ? QColor(Qt::white) : color(kSecondary);
    if (!icon.isNull()) {
        row->addWidget(new MerovinIconView(icon, m.icon, fg));
    }
    row->addWidget(new MerovinText(label, merovinFont(m.label), fg));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
}

namespace {

// The popup of a menu button, shown in the window's overlay layer as a lightweight sheet.
class MenuPopup : public QWidget {
public:
    // The entries copy what they need from the items and report only their position through
    // `chosen`; running the item's action is left to the caller. A destructive item has both icon
    // and label in the error colour.
    MenuPopup(const QList<MerovinMenuItem>& items, std::function<void(int)> chosen)
    {
        const MerovinMenuMetrics& m = kMenuMetrics;
        setObjectName("merovin-menu");
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, m.verticalPadding, 0, m.verticalPadding);
        column->setSpacing(0);
        for (qsizetype i = 0; i < items.size(); ++i) {
            auto* entry = new MerovinTapTarget;
            if (!items[i].key.isEmpty()) {
                entry->setObjectName(items[i].key);
            }
            entry->setFixedHeight(m.itemHeight);
            entry->setHoverFill(withOpacity(kWhite, m.hoverOpacity));
            auto* row = new QHBoxLayout(entry);
            row->setContentsMargins(m.itemPadding);
            row->setSpacing(m.gap);
            const QColor iconColor = items[i].destructive ? color(kError) : color(kSecondary);
            const QColor textColor = items[i].destructive ? color(kError) : QColor(Qt::white);
            row->addWidget(new MerovinIconView(items[i].icon, m.icon, iconColor));
            // The stretch of 1 gives spare width to the label, which keeps the icons lined up at
            // the left edge.
            row->addWidget(new MerovinText(items[i].label, merovinFont(m.label), textColor), 1);
            const int index = static_cast<int>(i);
            entry->setOnTap([chosen, index] { chosen(index); });
            column->addWidget(entry);
        }
        setMinimumWidth(m.minWidth);
    }

protected:
    void paintEvent(QPaintEvent*) override { paintMerovinRaisedBox(this); }
};

// A transparent catcher over the window that closes the popup on a click outside it or on Esc.
class MenuCatcher : public QWidget {
public:
    explicit MenuCatcher(QWidget* window) : QWidget(window)
    {
        setObjectName("merovin-menu-catcher");
        // The catcher starts at the window's origin, so window coordinates can be used unchanged
        // for its children.
        setGeometry(window->rect());
        setFocusPolicy(Qt::StrongFocus);
    }
    std::function<void()> onDismiss;

protected:
    void mousePressEvent(QMouseEvent*) override { dismiss(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            dismiss();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    void dismiss()
    {
        auto handler = onDismiss;
        // Deletion is deferred because this runs inside the catcher's own event handler; deleting
        // it directly would destroy the object while its method is still running.
        deleteLater();
        if (handler) {
            handler();
        }
    }
};

} // namespace

MerovinMenuButton::MerovinMenuButton(const QString& tooltip, const QList<MerovinMenuItem>& items, QWidget* parent)
    : QWidget(parent), items_(items)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // An empty item list passes an empty callback, which leaves the icon button disabled for
    // presses. Capturing `this` is sound here because the button is a child of this widget and is
    // destroyed with it.
    button_ =
        new MerovinIconButton(MerovinIcon::filled("more_vert"), tooltip,
                              items.isEmpty() ? std::function<void()>() : std::function<void()>([this] { open(); }));
    layout->addWidget(button_);
}

// Looks the catcher up by object name in the whole window, so it can return a menu opened by
// another button there. The result is null when there is none, and it is the catcher, not the
// popup inside it.
QWidget* MerovinMenuButton::openMenu() const
{
    return window()->findChild<QWidget*>("merovin-menu-catcher");
}

void MerovinMenuButton::open()
{
    QWidget* win = window();
    auto* catcher = new MenuCatcher(win);
    // The popup belongs to the window's catcher, not to this button, so the button can be
    // destroyed while its menu is open. The guarded pointer turns null in that case and the choice
    // then only closes the menu.
    QPointer<MerovinMenuButton> self(this);
    auto* popup = new MenuPopup(items_, [self, catcher](int index) {
        // The tapped entry is a descendant of the catcher and its handler is still running, so the
        // catcher must not be deleted immediately.
        catcher->deleteLater();
        if (self) {
            // The item runs once the menu has gone.
            auto action = self->items_[index].onSelected;
            // The queued call holds its own copy of the action and uses the button as context, so
            // Qt drops it if the button is destroyed before it is delivered.
            QMetaObject::invokeMethod(
                self,
                [action] {
                    if (action) {
                        action();
                    }
                },
                Qt::QueuedConnection);
        }
    });
    popup->setParent(catcher);
    // The anchor is the button's bottom-left corner in window coordinates, the same space as the
    // window rectangle passed to the placement function.
    const QPoint anchor = button_->mapTo(win, QPoint(0, button_->height()));
    const QSize size = popup->sizeHint();
    popup->setGeometry(QRect(merovinMenuTopLeft(win->rect(), anchor, size), size));
    catcher->show();
    catcher->raise();
    // Esc reaches the catcher through keyboard focus, so it takes the focus once it is shown.
    catcher->setFocus();
}

} // namespace merovin
