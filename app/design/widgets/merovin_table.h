#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/design/widgets/merovin_table_row_view.h"

class QScrollArea;

namespace merovin {

class MerovinButton;
class MerovinTableList;

// The load-more footer of a table.
class MerovinLoadMore : public QWidget {
    Q_OBJECT
public:
    MerovinLoadMore(std::function<void()> onPressed, bool loading, const QString& label = {},
                    const QString& loadingLabel = {}, QWidget* parent = nullptr);
    MerovinButton* button() const { return button_; }

private:
    MerovinButton* button_;
};

struct MerovinTableOptions {
    QList<MerovinTableColumn> columns;
    std::optional<QList<MerovinTableRow>> rows;           // static mode
    int rowCount = 0;                                     // builder mode
    std::function<MerovinTableRow(int index)> rowBuilder; // builder mode when given
    // Builder mode, recycling form (in place of rowBuilder): fills `row` for `index`. A recycled view hands
    // its cells in row.cells (empty for a new view): update them and leave them, or put others in their place.
    std::function<void(int index, MerovinTableRow& row)> rowBinder;
    QWidget* emptyState = nullptr; // owned by the table, shown only without rows
    MerovinLoadMore* loadMore = nullptr;
    std::optional<int> minWidth;
    bool framed = false;
    std::optional<bool> tappableRows;
};

// The kit's data table: a header over rows laid out on one column model, an optional empty state and
// load-more footer, and a sideways scroll ("merovin-table-hscroll") below its minimum width. Static rows are
// all laid out; builder rows scroll in a list that builds only the rows in view (MerovinTableList).
class MerovinTable : public QWidget {
    Q_OBJECT
public:
    explicit MerovinTable(MerovinTableOptions options, QWidget* parent = nullptr);

    // A one-line cell text cut with an ellipsis, drawn as a plain value (in its own reading direction).
    static QWidget* textCell(const QString& text, std::optional<QColor> color = std::nullopt, bool mono = false,
                             bool muted = false);
    // The same text cell made of `reuse` when that is a text cell, else a new one.
    static QWidget* textCell(QWidget* reuse, const QString& text, std::optional<QColor> color = std::nullopt,
                             bool mono = false, bool muted = false);

    bool chevron() const { return chevron_; }
    QWidget* body() const { return body_; }
    // The horizontal scroll view while the table is narrower than its minimum width, else none.
    QScrollArea* sidewaysScroll() const { return scroll_; }
    // Row views alive: every static row, or the builder list's recycled views.
    int builtRowCount() const;
    // The view showing row `index` now, or none (out of view in a builder list, or out of range).
    QWidget* rowView(int index) const;
    // The scrolling rows of builder mode, or none.
    MerovinTableList* list() const { return list_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void placeBody();

    MerovinTableOptions options_;
    bool chevron_ = false;
    QWidget* body_;                    // header and rows, laid out at max(width, minWidth)
    QList<MerovinTableRowView*> rows_; // static mode
    MerovinTableList* list_ = nullptr; // builder mode
    bool builder_ = false;
    QScrollArea* scroll_ = nullptr;
};

} // namespace merovin
