#include "app/design/widgets/merovin_table.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

namespace {

constexpr int kGap = 12;
constexpr int kChevronSlot = 28;

// Lays out cells against the column model; the chevron slot follows when reserved.
QHBoxLayout* cellRow(const QList<MerovinTableColumn>& columns, const QList<QWidget*>& cells, bool chevron,
                     QWidget* chevronView)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0) {
            row->addSpacing(kGap);
        }
        const MerovinTableColumn& column = columns[i];
        auto* slot = new QWidget;
        slot->setObjectName("merovin-table-cell");
        auto* slotLayout = new QHBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        QWidget* cell = i < cells.size() ? cells[i] : nullptr;
        if (cell) {
            Qt::Alignment h = column.align & Qt::AlignHorizontal_Mask;
            if (h == Qt::AlignJustify || h == 0) {
                h = Qt::AlignLeading;
            }
            const bool fills = h == Qt::AlignLeading || h == Qt::AlignLeft;
            if (fills && qobject_cast<MerovinText*>(cell)) {
                slotLayout->addWidget(cell, 1, Qt::AlignVCenter);
            } else {
                slotLayout->addWidget(cell, 0, h | Qt::AlignVCenter);
            }
        }
        if (column.width) {
            slot->setFixedWidth(*column.width);
            row->addWidget(slot, 0);
        } else {
            slot->setMinimumWidth(0);
            slot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            row->addWidget(slot, qMax(1, column.flex));
        }
    }
    // Cells beyond the number of columns are not shown.
    for (qsizetype i = columns.size(); i < cells.size(); ++i) {
        if (cells[i]) {
            cells[i]->deleteLater();
        }
    }
    if (chevron) {
        row->addSpacing(kGap);
        auto* slot = new QWidget;
        slot->setFixedWidth(kChevronSlot);
        auto* slotLayout = new QHBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        if (chevronView) {
            slotLayout->addWidget(chevronView, 0, Qt::AlignCenter);
        }
        row->addWidget(slot, 0);
    }
    return row;
}

class HeaderView : public QWidget {
public:
    HeaderView(const QList<MerovinTableColumn>& columns, bool chevron)
    {
        setObjectName("merovin-table-header");
        setFixedHeight(40);
        QList<QWidget*> titles;
        for (const auto& column : columns) {
            auto* title = new MerovinText(column.label.toUpper(), merovinFont(12, 700, false, 0.8), color(kMuted));
            Qt::Alignment h = column.align & Qt::AlignHorizontal_Mask;
            title->setAlignment((h == 0 || h == Qt::AlignJustify ? Qt::AlignLeading : h) | Qt::AlignVCenter);
            titles << title;
        }
        QHBoxLayout* row = cellRow(columns, titles, chevron, nullptr);
        row->setContentsMargins(16, 0, 16, 1);
        setLayout(row);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), color(kLine));
    }
};

class RowView : public MerovinTapTarget {
public:
    RowView(const QList<MerovinTableColumn>& columns, const MerovinTableRow& row, bool chevron, bool lineAbove)
        : lineAbove_(lineAbove)
    {
        setObjectName(row.key.isEmpty() ? QStringLiteral("merovin-table-row") : row.key);
        setProperty("merovinTableRow", true);
        setFocusable(true);
        QWidget* chevronView = nullptr;
        if (row.onTap) {
            chevronView = new MerovinIconView(MerovinIcon::filled("chevron_right"), 20, color(kMuted));
            setOnTap(row.onTap);
            setHoverFill(withOpacity(kWhite, 0.04));
            setFocusRing(0, 0);
        }
        if (!row.semanticLabel.isEmpty()) {
            setAccessibleName(row.semanticLabel);
        }
        QHBoxLayout* cells = cellRow(columns, row.cells, chevron, chevronView);
        cells->setContentsMargins(16, 10 + (lineAbove ? 1 : 0), 16, 10);
        setLayout(cells);
        setMinimumHeight(56 + (lineAbove ? 1 : 0));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        MerovinTapTarget::paintEvent(event);
        if (lineAbove_) {
            QPainter p(this);
            p.fillRect(QRect(0, 0, width(), 1), color(kLine));
        }
    }

private:
    bool lineAbove_;
};

class FramedBody : public QWidget {
public:
    explicit FramedBody(bool framed) : framed_(framed) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!framed_) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color(kLine), 1));
        p.setBrush(color(kSurface));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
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
    if (loading && !loadingLabel.isEmpty()) {
        text = loadingLabel;
    }
    button_ = MerovinButton::secondary(text, std::move(onPressed), MerovinButtonSize::regular, {}, loading);
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->addWidget(button_);
}

QWidget* MerovinTable::textCell(const QString& text, std::optional<QColor> c, bool mono, bool muted)
{
    const qreal size = mono ? 14 : (muted ? 14 : 15);
    const int weight = muted ? 500 : 600;
    const QColor base = muted ? color(kLight) : QColor(Qt::white);
    auto* cell = new MerovinText(text, merovinFont(size, weight, mono), c.value_or(base), 1);
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return cell;
}

MerovinTable::MerovinTable(MerovinTableOptions options, QWidget* parent) : QWidget(parent), options_(std::move(options))
{
    const bool builder = static_cast<bool>(options_.rowBuilder);
    // The chevron decision, shared by the header and every row.
    if (!builder) {
        for (const auto& row : options_.rows.value_or(QList<MerovinTableRow>())) {
            chevron_ = chevron_ || static_cast<bool>(row.onTap);
        }
    } else if (options_.tappableRows) {
        chevron_ = *options_.tappableRows;
    } else if (options_.rowCount >= 1) {
        MerovinTableRow first = options_.rowBuilder(0);
        chevron_ = static_cast<bool>(first.onTap);
        qDeleteAll(first.cells);
    }
    body_ = new FramedBody(options_.framed);
    body_->setObjectName("merovin-table-body");
    body_->setParent(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(options_.framed ? 1 : 0, options_.framed ? 1 : 0, options_.framed ? 1 : 0,
                               options_.framed ? 1 : 0);
    column->setSpacing(0);
    column->addWidget(new HeaderView(options_.columns, chevron_));
    QWidget* footer = nullptr;
    if (options_.loadMore) {
        footer = new QWidget;
        auto* pad = new QVBoxLayout(footer);
        pad->setContentsMargins(12, 12, 12, 12);
        pad->addWidget(options_.loadMore);
    }
    if (!builder) {
        const QList<MerovinTableRow> rows = options_.rows.value_or(QList<MerovinTableRow>());
        if (!rows.isEmpty() || !options_.emptyState) {
            for (qsizetype i = 0; i < rows.size(); ++i) {
                column->addWidget(makeRowView(rows[i], i > 0));
            }
        } else {
            column->addWidget(options_.emptyState);
        }
        if (footer) {
            column->addWidget(footer);
        }
    } else if (options_.rowCount > 0 || !options_.emptyState) {
        list_ = new QScrollArea;
        list_->setObjectName("merovin-table-list");
        list_->setFrameShape(QFrame::NoFrame);
        list_->setWidgetResizable(true);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        content->setAutoFillBackground(false);
        listLayout_ = new QVBoxLayout(content);
        listLayout_->setContentsMargins(0, 0, 0, 0);
        listLayout_->setSpacing(0);
        if (footer) {
            listLayout_->addWidget(footer);
        }
        listLayout_->addStretch(1);
        list_->setWidget(content);
        list_->viewport()->setAutoFillBackground(false);
        list_->viewport()->installEventFilter(this);
        connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { buildMoreRows(list_->verticalScrollBar()->value() + list_->viewport()->height() * 2); });
        column->addWidget(list_, 1);
    } else {
        column->addWidget(options_.emptyState, 1);
        delete footer;
    }
    setSizePolicy(QSizePolicy::Expanding, builder ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    placeBody();
}

QWidget* MerovinTable::makeRowView(const MerovinTableRow& row, bool lineAbove)
{
    return new RowView(options_.columns, row, chevron_, lineAbove);
}

void MerovinTable::buildMoreRows(int upTo)
{
    if (!listLayout_) {
        return;
    }
    // Rows are built as they come into view (with one screen of look-ahead).
    int height = 0;
    for (int i = 0; i < listLayout_->count(); ++i) {
        if (QWidget* w = listLayout_->itemAt(i)->widget(); w && w->property("merovinTableRow").toBool()) {
            height += w->sizeHint().height();
        }
    }
    while (builtRows_ < options_.rowCount && height <= upTo) {
        QWidget* view = makeRowView(options_.rowBuilder(builtRows_), builtRows_ > 0);
        listLayout_->insertWidget(builtRows_, view);
        height += view->sizeHint().height();
        ++builtRows_;
    }
}

bool MerovinTable::eventFilter(QObject* watched, QEvent* event)
{
    if (list_ && watched == list_->viewport() && event->type() == QEvent::Resize) {
        buildMoreRows(list_->verticalScrollBar()->value() + list_->viewport()->height() * 2);
    }
    return QWidget::eventFilter(watched, event);
}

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
        scroll_->setWidgetResizable(false);
        scroll_->viewport()->setAutoFillBackground(false);
        scroll_->setStyleSheet(
            QStringLiteral("QScrollArea{background:transparent;}"
                           "QScrollBar:horizontal{background:transparent;height:8px;margin:0;}"
                           "QScrollBar::handle:horizontal{background:#454F5B;border-radius:4px;min-width:24px;}"
                           "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0;}"
                           "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}"));
        scroll_->setWidget(body_);
        scroll_->show();
        updateGeometry();
    } else if (!narrow && scroll_) {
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
        const int bodyHeight = options_.rowBuilder ? qMax(0, height() - bar) : body_->sizeHint().height();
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
    return {0, options_.rowBuilder ? 96 : s.height()};
}

} // namespace merovin
