/*
 * Carries out the refresh cycle of keyed rows. begin() clears the asked marks, the row() calls set
 * them again and pass rebuilt rows to replace(), and finish() drops what stayed unmarked. Widgets
 * that go are collected in retired_ and stay alive until finish() has moved the keyboard focus.
 * KeptRowBox is the container that lays such rows out.
 */
#include "app/design/widgets/kept_rows.h"

#include <QApplication>
#include <QBoxLayout>

namespace merovin {

namespace {

bool holdsFocus(const QWidget* widget)
{
    const QWidget* focused = QApplication::focusWidget();
    // isAncestorOf() is false for the widget itself, hence the separate comparison.
    return widget != nullptr && focused != nullptr && (focused == widget || widget->isAncestorOf(focused));
}

bool takesFocus(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled();
}

// The descendant named `name` when it takes focus, else the widget itself when it does, else its first
// descendant that does.
QWidget* focusTarget(QWidget* widget, const QString& name)
{
    if (!name.isEmpty() && widget->objectName() != name) {
        for (QWidget* child : widget->findChildren<QWidget*>(name)) {
            if (takesFocus(child)) {
                return child;
            }
        }
    }
    if (widget->focusPolicy() & Qt::TabFocus) {
        return widget;
    }
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (takesFocus(child)) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

KeptRows::~KeptRows() = default;

void KeptRows::begin()
{
    for (auto& entry : kept_) {
        entry.second.asked = false;
    }
}

QWidget* KeptRows::replace(Kept& kept, QWidget* fresh, std::any view)
{
    if (kept.widget) {
        if (holdsFocus(kept.widget)) {
            // Only noted here, because the new row has not been placed yet; finish() moves the
            // focus. One slot is enough, as the application has a single focus widget.
            focusHandover_ = Handover{kept.widget, fresh, QApplication::focusWidget()->objectName()};
        }
        retired_.append(kept.widget);
    }
    kept.widget = fresh;
    kept.view = std::move(view);
    return fresh;
}

void KeptRows::finish()
{
    for (auto it = kept_.begin(); it != kept_.end();) {
        // The pointer is null when the widget was deleted elsewhere; such an entry is erased too,
        // even if asked for.
        if (it->second.asked && it->second.widget) {
            ++it;
            continue;
        }
        if (it->second.widget) {
            retired_.append(it->second.widget);
        }
        it = kept_.erase(it);
    }
    // The new row takes the focus before the one it replaces is hidden, so that hiding moves no focus (and
    // scrolls nothing).
    if (focusHandover_) {
        const Handover handover = *focusHandover_;
        // Cleared before show() and setFocus(), whose event handlers could call back into this
        // object.
        focusHandover_.reset();
        QWidget* to = handover.to;
        // Checked again, since the focus may have moved elsewhere after replace() ran, and then it
        // is left there.
        if (to && holdsFocus(handover.from)) {
            // A widget never shown counts as hidden too, but lacks the explicit flag. It is shown
            // now so that it can take the focus at once, while a row hidden on purpose stays
            // hidden.
            if (!(to->isHidden() && to->testAttribute(Qt::WA_WState_ExplicitShowHide))) {
                to->show();
            }
            if (QWidget* target = focusTarget(to, handover.focusedName)) {
                target->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    const QList<QPointer<QWidget>> retired = std::exchange(retired_, {});
    for (const QPointer<QWidget>& widget : retired) {
        if (widget) {
            widget->hide();
            // Deferred, because the refresh may have been started from one of this widget's own
            // event handlers.
            widget->deleteLater();
        }
    }
}

QWidget* KeptRows::box(const QString& key, Qt::Orientation orientation, const QList<QWidget*>& rows,
                       const QMargins& margins, int spacing)
{
    auto* shown =
        static_cast<KeptRowBox*>(row(key, true, [&] { return new KeptRowBox(orientation, margins, spacing); }));
    shown->setRows(rows);
    return shown;
}

KeptRowBox::KeptRowBox(Qt::Orientation orientation, const QMargins& margins, int spacing, QWidget* parent)
    : QWidget(parent),
      layout_(new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this))
{
    layout_->setContentsMargins(margins);
    layout_->setSpacing(spacing);
}

void KeptRowBox::setRows(const QList<QWidget*>& rows)
{
    QList<QPointer<QWidget>> next;
    for (QWidget* row : rows) {
        next.append(row);
    }
    // A row deleted since the last call has become null in rows_, so the lists differ even if a
    // new widget got the same address.
    if (next == rows_) {
        return;
    }
    while (QLayoutItem* item = layout_->takeAt(0)) {
        // Frees only the layout item; the widget lives on as a child of its parent.
        delete item;
    }
    rows_ = next;
    for (QWidget* row : rows) {
        layout_->addWidget(row);
    }
}

void KeptRowBox::setSpacing(int spacing)
{
    layout_->setSpacing(spacing);
}

} // namespace merovin
