/*
 * Assembles a table from a header, rows and optional footer or empty state, and puts it in a
 * horizontal scroll area when space is short. The constructor picks one of two modes: a given list
 * of rows is turned into views at once, while a row binder or builder is handed to a
 * MerovinTableList. It settles the chevron column first, because header and rows need the same
 * answer. After that, placeBody runs at each resize and moves the one body widget in or out of the
 * scroll area.
 */
#include "app/design/widgets/merovin_table.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_table_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_table_list.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

namespace {

// The background of header and rows. Unframed, it paints nothing.
class FramedBody : public QWidget {
public:
    explicit FramedBody(bool framed) : framed_(framed) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!framed_) {
            return;
        }
        const MerovinTableMetrics& m = kTableMetrics;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color(m.frameLine), m.frameBorder));
        p.setBrush(color(m.frameFill));
        // A pen is centred on its path, so half the border keeps the line inside the widget: a
        // border of 1 insets by 0.5.
        const qreal half = m.frameBorder / 2.0;
        p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m.frameRadius, m.frameRadius);
    }

private:
    bool framed_;
};

} // namespace

MerovinLoadMore::MerovinLoadMore(std::function<void()> onPressed, bool loading, const QString& label,
                                 const QString& loadingLabel, QWidget* parent)
    : QWidget(parent)
{
    QString text = label.isEmpty() ? merovinKitText(MerovinKitText::loadMore) : label;
    // The loading label wins only while loading and when not empty; otherwise the normal text
    // stays.
    if (loading && !loadingLabel.isEmpty()) {
        text = loadingLabel;
    }
    button_ = MerovinButton::secondary(text, std::move(onPressed), MerovinButtonSize::regular, {}, loading);
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kTableMetrics.loadMoreGap, 0, 0);
    layout->addWidget(button_);
}

QWidget* MerovinTable::textCell(const QString& text, std::optional<QColor> c, bool mono, bool muted)
{
    return textCell(nullptr, text, c, mono, muted);
}

// Updates the given cell if it is a MerovinText and returns it; for null or another type it makes
// a new cell and leaves the old one to the caller. A given colour wins over the muted one, and
// either mono or muted selects the small font.
QWidget* MerovinTable::textCell(QWidget* reuse, const QString& text, std::optional<QColor> c, bool mono, bool muted)
{
    const MerovinTableMetrics& m = kTableMetrics;
    const qreal size = mono || muted ? m.cellSmallFontSize : m.cellFontSize;
    const QFont font = merovinFont(size, muted ? m.cellMutedWeight : m.cellWeight, mono);
    const QColor shown = c.value_or(color(muted ? m.cellMutedText : m.cellText));
    auto* cell = qobject_cast<MerovinText*>(reuse);
    if (!cell) {
        cell = new MerovinText(text, font, shown, 1);
        // Ignoring the text's own width lets the column decide it, so long text cannot widen the
        // table.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        cell->setPlainValue(true);
        return cell;
    }
    cell->setPlainValue(true);
    // Only what differs is set again, so an unchanged cell lays out nothing.
    if (cell->font() != font) {
        cell->setTextFont(font);
    }
    if (cell->color() != shown) {
        cell->setColor(shown);
    }
    cell->setText(text);
    return cell;
}

MerovinTable::MerovinTable(MerovinTableOptions options, QWidget* parent) : QWidget(parent), options_(std::move(options))
{
    const MerovinTableMetrics& m = kTableMetrics;
    // Either callback selects list mode, and the binder takes precedence if both are set.
    builder_ = options_.rowBinder || options_.rowBuilder;
    const bool builder = builder_;
    MerovinTableList::Binder binder = options_.rowBinder;
    if (!binder && options_.rowBuilder) {
        // Adapts the builder to the binder's form by replacing the whole row at each call.
        binder = [build = options_.rowBuilder](int index, MerovinTableRow& row) { row = build(index); };
    }
    // The chevron decision, shared by the header and every row.
    if (!builder) {
        for (const auto& row : options_.rows.value_or(QList<MerovinTableRow>())) {
            // One tappable row is enough to set the chevron for the whole table.
            chevron_ = chevron_ || static_cast<bool>(row.onTap);
        }
    } else if (options_.tappableRows) {
        chevron_ = *options_.tappableRows;
    } else if (options_.rowCount >= 1) {
        // With no explicit answer, row 0 is built once just to see whether it has a tap handler.
        // Its cells have no parent yet, so they are deleted here. Setting tappableRows avoids this
        // extra call.
        MerovinTableRow first;
        binder(0, first);
        chevron_ = static_cast<bool>(first.onTap);
        qDeleteAll(first.cells);
    }
    // The table owns its empty state whether it shows it or not.
    if (options_.emptyState) {
        options_.emptyState->setParent(this);
        options_.emptyState->hide();
    }
    body_ = new FramedBody(options_.framed);
    body_->setObjectName("merovin-table-body");
    body_->setParent(this);
    auto* column = new QVBoxLayout(body_);
    // The margins keep the children off the border, which the body paints beneath them.
    const int frame = options_.framed ? m.frameBorder : 0;
    column->setContentsMargins(frame, frame, frame, frame);
    column->setSpacing(0);
    column->addWidget(new MerovinTableHeader(options_.columns, chevron_));
    QWidget* footer = nullptr;
    if (options_.loadMore) {
        footer = new QWidget;
        auto* pad = new QVBoxLayout(footer);
        pad->setContentsMargins(m.footerPadding, m.footerPadding, m.footerPadding, m.footerPadding);
        pad->addWidget(options_.loadMore);
    }
    if (!builder) {
        const QList<MerovinTableRow> rows = options_.rows.value_or(QList<MerovinTableRow>());
        // Without an empty state, an empty table shows its header and no rows.
        if (!rows.isEmpty() || !options_.emptyState) {
            for (qsizetype i = 0; i < rows.size(); ++i) {
                auto* view = new MerovinTableRowView(options_.columns, chevron_);
                view->bind(rows[i], i > 0);
                rows_ << view;
                column->addWidget(view);
            }
        } else {
            column->addWidget(options_.emptyState);
            options_.emptyState->show();
        }
        // In this mode the footer is added below the empty state as well.
        if (footer) {
            column->addWidget(footer);
        }
    } else if (options_.rowCount > 0 || !options_.emptyState) {
        list_ = new MerovinTableList(options_.columns, chevron_, options_.rowCount, std::move(binder), footer);
        column->addWidget(list_, 1);
    } else {
        column->addWidget(options_.emptyState, 1);
        options_.emptyState->show();
        // Nothing has taken the footer in this branch, so it is deleted together with the
        // load-more widget inside it.
        delete footer;
    }
    // A list table takes the height it is offered; a plain one keeps to its size hint.
    setSizePolicy(QSizePolicy::Expanding, builder ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    placeBody();
}

int MerovinTable::builtRowCount() const
{
    return list_ ? list_->viewCount() : static_cast<int>(rows_.size());
}

QWidget* MerovinTable::rowView(int index) const
{
    if (list_) {
        return list_->rowView(index);
    }
    return index >= 0 && index < rows_.size() ? rows_[index] : nullptr;
}

// Switches on a strict comparison: with a minimum width of 600, a width of 599 scrolls and 600
// does not. Without a minimum width the body fills the table directly.
void MerovinTable::placeBody()
{
    const int available = width();
    const bool narrow = options_.minWidth && available < *options_.minWidth;
    if (narrow && !scroll_) {
        scroll_ = new QScrollArea(this);
        scroll_->setObjectName("merovin-table-hscroll");
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The body must keep the minimum width set below; a resizable one would be fitted to the
        // viewport.
        scroll_->setWidgetResizable(false);
        scroll_->viewport()->setAutoFillBackground(false);
        scroll_->setWidget(body_);
        scroll_->show();
        updateGeometry();
    } else if (!narrow && scroll_) {
        // The scroll area owns its widget, so the body has to be taken out first or it would be
        // deleted too. Reparenting hides it, hence the show() afterwards.
        scroll_->takeWidget();
        body_->setParent(this);
        body_->show();
        scroll_->deleteLater();
        scroll_ = nullptr;
        updateGeometry();
    }
    if (scroll_) {
        const int bar = scroll_->horizontalScrollBar()->sizeHint().height();
        scroll_->setGeometry(rect());
        // A list body leaves room for the scroll bar: a height of 400 and a bar of 14 give 386,
        // and qMax stops at 0 for tiny heights. A plain body uses its own hint.
        const int bodyHeight = builder_ ? qMax(0, height() - bar) : body_->sizeHint().height();
        body_->resize(*options_.minWidth, bodyHeight);
    } else {
        body_->setGeometry(rect());
    }
}

void MerovinTable::resizeEvent(QResizeEvent*)
{
    placeBody();
}

QSize MerovinTable::sizeHint() const
{
    QSize s = body_->sizeHint();
    if (scroll_) {
        // The bar needs height of its own, which is why placeBody calls updateGeometry when the
        // scroll area comes or goes.
        s.rheight() += scroll_->horizontalScrollBar()->sizeHint().height();
    }
    if (options_.minWidth) {
        s.setWidth(*options_.minWidth);
    }
    return s;
}

QSize MerovinTable::minimumSizeHint() const
{
    const QSize s = sizeHint();
    // The zero width lets a layout squeeze the table below its minimum width, which is when
    // scrolling starts.
    return {0, builder_ ? kTableMetrics.listMinHeight : s.height()};
}

} // namespace merovin
