#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <functional>

#include "app/design/widgets/merovin_table_row_view.h"

namespace merovin {

// The scrolling rows of a builder table: only the rows in view have a view, and a view that scrolls out is
// rebound to a row that scrolls in, so the cost of opening and scrolling does not grow with the row count.
// A view's row comes from the binder, given the cells the view shows now to update in place or replace.
// Rows are one height (the kit's row height, or the first row's when taller); a focused row keeps its view
// while out of view, and Tab walks the rows that take focus in order, scrolling each into view.
class MerovinTableList : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Binder = std::function<void(int index, MerovinTableRow& row)>;

    MerovinTableList(QList<MerovinTableColumn> columns, bool chevron, int rowCount, Binder binder, QWidget* footer,
                     QWidget* parent = nullptr);

    int rowCount() const { return rowCount_; }
    // The view showing row `index`, or none while the row has no view.
    MerovinTableRowView* rowView(int index) const { return shown_.value(index); }
    // Row views alive (in view, parked with focus, or waiting for reuse).
    int viewCount() const { return static_cast<int>(shown_.size() + spare_.size()); }
    // Shows `rowCount` rows from the binder again in the views there are: each view in view is rebound in place,
    // so the columns, the row height and the scroll position stay.
    void rebindRows(int rowCount);
    // Scrolls the least needed to show the whole row.
    void scrollToRow(int index);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    void bindView(MerovinTableRowView* view, int index) const;
    int rowTop(int index) const;
    int rowExtent(int index) const;
    int rowAt(int y) const;
    int contentHeight() const;
    void updateScrollRange();
    void layoutRows();
    MerovinTableRowView* focusedRow() const;
    bool focusRow(int from, int step);
    bool leave(bool next);
    // The next (or previous) widget of the footer after `from` that takes Tab focus, or none.
    QWidget* footerFocus(QWidget* from, bool next) const;

    QList<MerovinTableColumn> columns_;
    bool chevron_;
    int rowCount_;
    Binder binder_;
    QWidget* footer_;
    int rowHeight_;
    QHash<int, MerovinTableRowView*> shown_;
    QList<MerovinTableRowView*> spare_;
};

} // namespace merovin
