#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/design/widgets/merovin_tap_target.h"

class QHBoxLayout;

namespace merovin {

class MerovinIconView;

struct MerovinTableColumn {
    QString label;
    int flex = 1;
    std::optional<int> width;
    Qt::Alignment align = Qt::AlignLeading;
};

struct MerovinTableRow {
    QString key;
    QList<QWidget*> cells;
    std::function<void()> onTap;
    QString semanticLabel;
};

// One slot per column (and the chevron slot when reserved) in a horizontal layout; setCells puts the cell
// widgets in the slots, keeps those it is given again and deletes the ones no longer given (cells beyond the
// columns are deleted at once).
class MerovinTableCells {
public:
    MerovinTableCells(const QList<MerovinTableColumn>& columns, bool chevron);
    QHBoxLayout* layout() const { return layout_; }
    void setCells(const QList<QWidget*>& cells);
    // The cells shown now, one per column (none where a column has no cell).
    const QList<QWidget*>& cells() const { return cells_; }
    // The chevron slot's layout, or none without the chevron column.
    QHBoxLayout* chevronSlot() const { return chevronSlot_; }

private:
    QList<MerovinTableColumn> columns_;
    QHBoxLayout* layout_;
    QList<QHBoxLayout*> slots_;
    QList<QWidget*> cells_;
    QHBoxLayout* chevronSlot_ = nullptr;
};

// A table row: its cells on the column model, the chevron while it has an action, a line above it unless it
// is the first row. bind() shows another row in the same view (a recycled view keeps no trace of the last but
// the cells the new row takes over).
class MerovinTableRowView : public MerovinTapTarget {
    Q_OBJECT
public:
    MerovinTableRowView(const QList<MerovinTableColumn>& columns, bool chevron, QWidget* parent = nullptr);

    void bind(const MerovinTableRow& row, bool lineAbove);
    // The cells it shows now, one per column, for a binder to update in place.
    const QList<QWidget*>& cells() const { return cells_.cells(); }
    // The row index it shows in a builder list (-1 elsewhere or when unbound).
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MerovinTableCells cells_;
    MerovinIconView* chevron_ = nullptr;
    bool lineAbove_ = false;
    int index_ = -1;
};

// The column titles over the rows, with a line under them.
class MerovinTableHeader : public QWidget {
    Q_OBJECT
public:
    MerovinTableHeader(const QList<MerovinTableColumn>& columns, bool chevron, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MerovinTableCells cells_;
};

} // namespace merovin
