/*
 * Turns mouse events on row handles into a reorder request; no row is moved here. An event filter
 * notes the index stored on the pressed handle, and one position-to-slot rule then feeds both the
 * drop line and the final result. The picked-up index is the whole drag state: while it is -1,
 * moves and releases pass through untouched.
 */
#include "app/design/widgets/merovin_row_drag.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_select_card_metrics.h"

#include <QMouseEvent>
#include <QWidget>

namespace merovin {

namespace {

const char* const kIndexProperty = "merovinRowDragIndex";

} // namespace

MerovinRowDrag::MerovinRowDrag(QWidget* container, std::function<void(int from, int to)> moved)
    : QObject(container), container_(container), line_(new QWidget(container)), moved_(std::move(moved))
{
    line_->setObjectName(QStringLiteral("merovin-row-drop-line"));
    line_->setFixedHeight(kOrderLeadingMetrics.dropLine);
    line_->setAutoFillBackground(true);
    QPalette colours = line_->palette();
    colours.setColor(QPalette::Window, palette::color(palette::kAccent));
    line_->setPalette(colours);
    line_->hide();
}

void MerovinRowDrag::setRows(QList<QWidget*> rows)
{
    rows_.clear();
    for (QWidget* row : rows) {
        rows_.append(row);
    }
    // New rows cancel a running drag, whose index would refer to the old order.
    from_ = -1;
    line_->hide();
}

void MerovinRowDrag::addHandle(QWidget* handle, int index)
{
    // The index lives on the handle and setRows does not touch it, so after a reorder call this
    // again with the new one; Qt does not install the same filter twice.
    handle->setProperty(kIndexProperty, index);
    handle->installEventFilter(this);
}

int MerovinRowDrag::slotAt(int globalY) const
{
    int slot = 0;
    for (int i = 0; i < rows_.size(); ++i) {
        const QWidget* row = rows_[i];
        // Passing a row's middle moves the slot below that row. With middles at 120, 160 and 200,
        // a pointer at 165 gives slot 2, at 110 slot 0 and at 210 slot 3.
        if (row != nullptr && globalY > row->mapToGlobal(QPoint(0, row->height() / 2)).y()) {
            slot = i + 1;
        }
    }
    return slot;
}

void MerovinRowDrag::showLineAt(int slot)
{
    if (!container_ || rows_.isEmpty()) {
        return;
    }
    // The slot after the last row has no row of its own, so the line takes the last row's bottom
    // edge.
    const bool last = slot >= rows_.size();
    const QWidget* anchor = rows_[last ? rows_.size() - 1 : slot];
    if (anchor == nullptr) {
        return;
    }
    const int y = anchor->mapTo(container_, QPoint(0, last ? anchor->height() : 0)).y();
    line_->setGeometry(0, std::max(0, y - line_->height() / 2), container_->width(), line_->height());
    line_->raise();
    line_->show();
}

bool MerovinRowDrag::eventFilter(QObject* watched, QEvent* event)
{
    auto* handle = qobject_cast<QWidget*>(watched);
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (handle == nullptr || mouse == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            from_ = handle->property(kIndexProperty).toInt();
            handle->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (from_ >= 0) {
            showLineAt(slotAt(mouse->globalPosition().toPoint().y()));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (from_ >= 0) {
            const int from = from_;
            // Cleared before the callback, so that dragging() is already false there.
            from_ = -1;
            line_->hide();
            handle->setCursor(Qt::OpenHandCursor);
            const int slot = slotAt(mouse->globalPosition().toPoint().y());
            // The slot counts the dragged row; below it the row's index after the removal is one less.
            const int to = slot > from ? slot - 1 : slot;
            // With from 1, slots 1 and 2 both give 1 and nothing is reported; slot 3 gives 2.
            if (to != from && moved_) {
                moved_(from, to);
            }
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace merovin
