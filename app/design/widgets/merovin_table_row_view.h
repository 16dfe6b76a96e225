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

// One slot per column (and the chevron slot when reserved) in a horizontal layout; setCells puts new cell
// widgets in the slots and deletes the ones they replace (cells beyond the columns are deleted at once).
class MerovinTableCells {
public:
    MerovinTableCells(const QList<MerovinTableColumn>& columns, bool chevron);
    QHBoxLayout* layout() const { return layout_; }
    void setCells(const QList<QWidget*>& cells);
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
// is the first row. bind() shows another row in the same view (a recycled view keeps no trace of the last).
class MerovinTableRowView : public MerovinTapTarget {
    Q_OBJECT
public:
    MerovinTableRowView(const QList<MerovinTableColumn>& columns, bool chevron, QWidget* parent = nullptr);

    void bind(const MerovinTableRow& row, bool lineAbove);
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
