/*
 * Shows a long run of equal-height rows through a small pool of row views. Changes of scroll
 * position, size or row count end in layoutRows, which works out the visible index range, moves
 * views between shown_ (keyed by row index) and spare_, binds the ones newly needed and places
 * them. Row positions are plain arithmetic on rowHeight_, which is settled in the constructor, so
 * a row needs no view for its place to be known. Keyboard handling scrolls a row into view first,
 * because only a row with a view can take the focus.
 */
#include "app/design/widgets/merovin_table_list.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>

#include "app/design/theme/merovin_table_metrics.h"

namespace merovin {

MerovinTableList::MerovinTableList(QList<MerovinTableColumn> columns, bool chevron, int rowCount, Binder binder,
                                   QWidget* footer, QWidget* parent)
    : QAbstractScrollArea(parent), columns_(std::move(columns)), chevron_(chevron), rowCount_(qMax(0, rowCount)),
      binder_(std::move(binder)), footer_(footer), rowHeight_(kTableMetrics.rowHeight)
{
    setObjectName("merovin-table-list");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(kTableMetrics.listScrollStep);
    // As a child of the viewport the footer is clipped with the rows and deleted with the list. It
    // may be null.
    if (footer_) {
        footer_->setParent(viewport());
    }
    if (rowCount_ > 0) {
        // The first row sets the height of all.
        auto* first = new MerovinTableRowView(columns_, chevron_, viewport());
        bindView(first, 0);
        // The hint counts the cells only once bindView has put them in. Row 0 has no line above
        // it, so this height leaves the line out. Later rows are not measured.
        rowHeight_ = qMax(rowHeight_, first->sizeHint().height());
        shown_.insert(0, first);
    }
    updateScrollRange();
    layoutRows();
}

// The row starts blank except for the view's present cells, so a key, tap action or label the
// binder leaves unset is cleared and not carried over from the row shown before.
void MerovinTableList::bindView(MerovinTableRowView* view, int index) const
{
    MerovinTableRow row;
    row.cells = view->cells();
    binder_(index, row);
    view->bind(row, index > 0);
    view->setIndex(index);
}

// Every row but the first includes a line at its top. With a row height of 40 and a line of 1, row
// 1 starts at 40 and row 2 at 81. Given rowCount_, it returns the end of the last row, where the
// footer goes.
int MerovinTableList::rowTop(int index) const
{
    return index <= 0 ? 0 : index * (rowHeight_ + kTableMetrics.line) - kTableMetrics.line;
}

int MerovinTableList::rowExtent(int index) const
{
    return rowHeight_ + (index > 0 ? kTableMetrics.line : 0);
}

// The inverse of rowTop. With a height of 40 and a line of 1, y = 80 gives 1 + 40 / 41 = 1, and y
// = 81 gives 2. The result is not capped at the last row; layoutRows does that.
int MerovinTableList::rowAt(int y) const
{
    if (y < rowHeight_) {
        return 0;
    }
    return 1 + (y - rowHeight_) / (rowHeight_ + kTableMetrics.line);
}

int MerovinTableList::contentHeight() const
{
    return rowTop(rowCount_) + (footer_ ? footer_->sizeHint().height() : 0);
}

void MerovinTableList::rebindRows(int rowCount)
{
    rowCount_ = qMax(0, rowCount);
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (it.key() < rowCount_) {
            bindView(it.value(), it.key());
            ++it;
            continue;
        }
        it.value()->hide();
        it.value()->setIndex(-1);
        spare_ << it.value();
        it = shown_.erase(it);
    }
    // The range comes first: a shorter list can pull the scroll value back, and layoutRows has to
    // read the corrected value.
    updateScrollRange();
    layoutRows();
}

void MerovinTableList::updateScrollRange()
{
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, qMax(0, contentHeight() - page));
}

// Setting the bar's value leads to layoutRows through scrollContentsBy. A row already in full view
// leaves the bar alone.
void MerovinTableList::scrollToRow(int index)
{
    if (index < 0 || index >= rowCount_) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    const int top = rowTop(index);
    const int bottom = top + rowExtent(index);
    if (top < bar->value()) {
        bar->setValue(top);
    } else if (bottom > bar->value() + viewport()->height()) {
        bar->setValue(bottom - viewport()->height());
    }
}

void MerovinTableList::layoutRows()
{
    const int scroll = verticalScrollBar()->value();
    const int width = viewport()->width();
    const int first = rowCount_ > 0 ? rowAt(scroll) : 0;
    // The last visible pixel is scroll + height - 1. With a height of 40 and a line of 1, a scroll
    // of 50 in a viewport of 100 gives first = 1 and last = rowAt(149) = 3. Without rows last is
    // -1, so the binding loop does not run.
    const int last = rowCount_ > 0 ? qMin(rowCount_ - 1, rowAt(scroll + qMax(1, viewport()->height()) - 1)) : -1;
    QWidget* focused = QApplication::focusWidget();
    // Views of rows gone out of view are freed, except the one holding the focus.
    for (auto it = shown_.begin(); it != shown_.end();) {
        MerovinTableRowView* view = it.value();
        // Hiding a focused widget makes Qt move the focus away, so this view stays shown and keeps
        // its index, from which Tab can go on.
        const bool keep =
            (it.key() >= first && it.key() <= last) || (focused && (view == focused || view->isAncestorOf(focused)));
        if (keep) {
            ++it;
            continue;
        }
        view->hide();
        view->setIndex(-1);
        spare_ << view;
        it = shown_.erase(it);
    }
    for (int i = first; i <= last; ++i) {
        if (shown_.contains(i)) {
            continue;
        }
        MerovinTableRowView* view =
            spare_.isEmpty() ? new MerovinTableRowView(columns_, chevron_, viewport()) : spare_.takeLast();
        bindView(view, i);
        shown_.insert(i, view);
    }
    for (auto it = shown_.cbegin(); it != shown_.cend(); ++it) {
        // A parked row waits just outside the viewport.
        int top = rowTop(it.key()) - scroll;
        if (it.key() < first) {
            top = -rowExtent(it.key());
        } else if (it.key() > last) {
            top = viewport()->height();
        }
        it.value()->setGeometry(0, top, width, rowExtent(it.key()));
        it.value()->show();
    }
    if (footer_) {
        footer_->setGeometry(0, rowTop(rowCount_) - scroll, width, footer_->sizeHint().height());
        footer_->show();
    }
}

void MerovinTableList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutRows();
}

// The shift is not needed, since layoutRows places the rows from the bar's value.
void MerovinTableList::scrollContentsBy(int, int)
{
    layoutRows();
}

MerovinTableRowView* MerovinTableList::focusedRow() const
{
    // The focus may be on a widget inside a cell, so the search climbs from there. The parent
    // check passes over rows that belong to a list nested in a cell.
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
        if (auto* row = qobject_cast<MerovinTableRowView*>(w);
            row && row->index() >= 0 && row->parent() == viewport()) {
            return row;
        }
    }
    return nullptr;
}

bool MerovinTableList::focusRow(int from, int step)
{
    // Rows without an action take no focus: look one page on at most.
    const int span = qMax(1, viewport()->height() / (rowHeight_ + kTableMetrics.line) + 1);
    for (int i = from, tried = 0; i >= 0 && i < rowCount_ && tried < span; i += step, ++tried) {
        scrollToRow(i);
        // scrollToRow does nothing for a row in view, so the layout is run here to make sure the
        // row has its view.
        layoutRows();
        MerovinTableRowView* view = shown_.value(i);
        if (view && view->focusPolicy() & Qt::TabFocus) {
            view->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

// The focus chain need not follow row order once views are recycled, so everything inside the list
// is skipped. The walk ends when it is back at its start.
bool MerovinTableList::leave(bool next)
{
    // The nearest widget outside the list in the focus chain takes the focus.
    QWidget* start = QApplication::focusWidget();
    if (!start) {
        return QAbstractScrollArea::focusNextPrevChild(next);
    }
    for (QWidget* w = next ? start->nextInFocusChain() : start->previousInFocusChain(); w && w != start;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w != this && !isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(window()) && w->window() == window()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

QWidget* MerovinTableList::footerFocus(QWidget* from, bool next) const
{
    // The footer's widgets follow one another in the focus chain.
    for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain();
         w && w != from && (w == footer_ || footer_->isAncestorOf(w));
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w != footer_ && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(footer_)) {
            return w;
        }
    }
    return nullptr;
}

// Qt passes Tab from a focused child up through its parents, which brings it here. Forward order
// is rows, footer, then widgets outside the list; backward order is the reverse.
bool MerovinTableList::focusNextPrevChild(bool next)
{
    QWidget* focused = QApplication::focusWidget();
    if (MerovinTableRowView* row = focusedRow()) {
        if (focusRow(row->index() + (next ? 1 : -1), next ? 1 : -1)) {
            return true;
        }
        if (next && footer_) {
            if (QWidget* w = footerFocus(footer_, true)) {
                // The footer lies below the last row, so the end of the range brings it into view.
                verticalScrollBar()->setValue(verticalScrollBar()->maximum());
                w->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return leave(next);
    }
    if (footer_ && focused && footer_->isAncestorOf(focused)) {
        if (QWidget* w = footerFocus(focused, next)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        if (!next && focusRow(rowCount_ - 1, -1)) {
            return true;
        }
        return leave(next);
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// With a font height of 16 the bound is 576 by 384, and the width is 192 while no row has a view.
QSize MerovinTableList::sizeHint() const
{
    // As a scroll area sized to its content: at most 36 by 24 lines of text.
    const int line = fontMetrics().height();
    int width = 12 * line;
    if (!shown_.isEmpty()) {
        width = shown_.cbegin().value()->sizeHint().width();
    }
    return QSize(width, contentHeight()).boundedTo(QSize(36 * line, 24 * line));
}

} // namespace merovin
