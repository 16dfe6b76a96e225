/*
 * Lays out table rows and the header on one column model, so that titles and cells share the same
 * column edges. MerovinTableCells builds a slot per column once, and setCells then moves, keeps or
 * deletes the widgets in those slots. A row view can be bound again and again: bind replaces its
 * name, action, label, cells and line, while the slots stay. The header fills its slots a single
 * time, in its constructor. Both owners install the layout on themselves, which makes them the
 * parent of the slots.
 */
#include "app/design/widgets/merovin_table_row_view.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_table_metrics.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

namespace {

// An alignment without a horizontal part, such as Qt::AlignVCenter alone, becomes leading, and so
// does a justified one.
Qt::Alignment horizontal(Qt::Alignment align)
{
    const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
    return h == Qt::AlignJustify || h == 0 ? Qt::Alignment(Qt::AlignLeading) : h;
}

} // namespace

MerovinTableCells::MerovinTableCells(const QList<MerovinTableColumn>& columns, bool chevron)
    : columns_(columns), layout_(new QHBoxLayout)
{
    const MerovinTableMetrics& m = kTableMetrics;
    layout_->setSpacing(0);
    layout_->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        if (i > 0) {
            layout_->addSpacing(m.cellGap);
        }
        auto* slot = new QWidget;
        slot->setObjectName("merovin-table-cell");
        auto* slotLayout = new QHBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        slots_ << slotLayout;
        if (columns_[i].width) {
            slot->setFixedWidth(*columns_[i].width);
            layout_->addWidget(slot, 0);
        } else {
            slot->setMinimumWidth(0);
            // Ignored keeps the cell's own width hint out of the sharing, so flex alone divides
            // what the fixed columns and gaps leave: 300 pixels between flex 1 and flex 2 become
            // 100 and 200.
            slot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            layout_->addWidget(slot, qMax(1, columns_[i].flex));
        }
    }
    // The slot is reserved whether or not a row has an action, otherwise the columns of the two
    // kinds of row would not line up.
    if (chevron) {
        layout_->addSpacing(m.cellGap);
        auto* slot = new QWidget;
        slot->setFixedWidth(m.chevronSlot);
        chevronSlot_ = new QHBoxLayout(slot);
        chevronSlot_->setContentsMargins(0, 0, 0, 0);
        layout_->addWidget(slot, 0);
    }
}

// Takes over the given widgets. With two columns showing A and B, the list B, C, D deletes A and
// D, moves B from the second slot to the first and puts C in the second. Null leaves a slot empty,
// and a widget given twice is placed once, in its first column.
void MerovinTableCells::setCells(const QList<QWidget*>& cells)
{
    const QList<QWidget*> shown = cells.mid(0, columns_.size());
    // Cells no longer given go, and so do cells beyond the number of columns.
    QList<QWidget*> gone;
    for (QWidget* cell : cells_ + cells.mid(columns_.size())) {
        if (cell && !shown.contains(cell) && !gone.contains(cell)) {
            gone << cell;
        }
    }
    // From here until cells_ is replaced at the end it may hold pointers to deleted widgets. They
    // are only compared, never followed.
    qDeleteAll(gone);
    QList<QWidget*> placed(columns_.size(), nullptr);
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        QWidget* cell = i < shown.size() ? shown[i] : nullptr;
        if (!cell || placed.contains(cell)) {
            continue;
        }
        placed[i] = cell;
        if (i < cells_.size() && cells_[i] == cell) {
            continue; // kept in its slot
        }
        const qsizetype from = cells_.indexOf(cell);
        if (from >= 0) {
            slots_[from]->removeWidget(cell);
        }
        const Qt::Alignment h = horizontal(columns_[i].align);
        const bool fills = h == Qt::AlignLeading || h == Qt::AlignLeft;
        // Leading text gets the whole slot width to lay itself out in. Other cells keep the width
        // they ask for and are placed by the column's alignment.
        if (fills && qobject_cast<MerovinText*>(cell)) {
            slots_[i]->addWidget(cell, 1, Qt::AlignVCenter);
        } else {
            slots_[i]->addWidget(cell, 0, h | Qt::AlignVCenter);
        }
    }
    cells_ = placed;
}

MerovinTableRowView::MerovinTableRowView(const QList<MerovinTableColumn>& columns, bool chevron, QWidget* parent)
    : MerovinTapTarget(parent), cells_(columns, chevron)
{
    setProperty("merovinTableRow", true);
    setFocusable(true);
    setLayout(cells_.layout());
}

void MerovinTableRowView::bind(const MerovinTableRow& row, bool lineAbove)
{
    const MerovinTableMetrics& m = kTableMetrics;
    setObjectName(row.key.isEmpty() ? QStringLiteral("merovin-table-row") : row.key);
    lineAbove_ = lineAbove;
    // This also sets the focus policy, so a row without an action is passed over when
    // MerovinTableList::focusRow looks for the next one.
    setOnTap(row.onTap);
    if (row.onTap) {
        setHoverFill(withOpacity(m.hoverFill, m.hoverOpacity));
        setFocusRing(0, 0);
        if (!chevron_ && cells_.chevronSlot()) {
            chevron_ = new MerovinIconView(MerovinIcon::filled("chevron_right"), m.chevronIcon, color(m.chevron));
            cells_.chevronSlot()->addWidget(chevron_, 0, Qt::AlignCenter);
        }
    }
    // The chevron is made for the first row with an action and afterwards only shown or hidden, as
    // the view may go on to show rows of either kind.
    if (chevron_) {
        chevron_->setVisible(static_cast<bool>(row.onTap));
    }
    setAccessibleName(row.semanticLabel);
    cells_.setCells(row.cells);
    // The line's height is added to both the top margin and the minimum height, so the cells have
    // the same room with or without a line, matching rowExtent in the list.
    const int line = lineAbove ? m.line : 0;
    cells_.layout()->setContentsMargins(m.sidePadding, m.rowPaddingV + line, m.sidePadding, m.rowPaddingV);
    setMinimumHeight(m.rowHeight + line);
    update();
}

void MerovinTableRowView::paintEvent(QPaintEvent* event)
{
    // The base paints fill and hover first, so the line stays visible on top of them.
    MerovinTapTarget::paintEvent(event);
    if (lineAbove_) {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), kTableMetrics.line), color(kTableMetrics.lineColor));
    }
}

MerovinTableHeader::MerovinTableHeader(const QList<MerovinTableColumn>& columns, bool chevron, QWidget* parent)
    : QWidget(parent), cells_(columns, chevron)
{
    const MerovinTableMetrics& m = kTableMetrics;
    setObjectName("merovin-table-header");
    setFixedHeight(m.headerHeight);
    QList<QWidget*> titles;
    for (const auto& column : columns) {
        // A title too wide for its column takes a second line, broken between words or at a soft hyphen.
        auto* title = new MerovinText(column.label.toUpper(),
                                      merovinFont(m.headerFontSize, m.headerWeight, false, m.headerLetterSpacing),
                                      color(m.headerText), m.headerMaxLines);
        title->setAlignment(horizontal(column.align) | Qt::AlignVCenter);
        titles << title;
    }
    cells_.setCells(titles);
    // The side padding equals that of the rows, and the bottom margin keeps the titles off the
    // line painted there.
    cells_.layout()->setContentsMargins(m.sidePadding, 0, m.sidePadding, m.line);
    setLayout(cells_.layout());
}

void MerovinTableHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - kTableMetrics.line, width(), kTableMetrics.line), color(kTableMetrics.lineColor));
}

} // namespace merovin
