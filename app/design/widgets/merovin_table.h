#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace merovin {

class MerovinButton;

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
    QWidget* emptyState = nullptr;
    MerovinLoadMore* loadMore = nullptr;
    std::optional<int> minWidth;
    bool framed = false;
    std::optional<bool> tappableRows;
};

// The kit's data table: a header over rows laid out on one column model, an optional empty state and
// load-more footer, and a sideways scroll ("merovin-table-hscroll") below its minimum width.
class MerovinTable : public QWidget {
    Q_OBJECT
public:
    explicit MerovinTable(MerovinTableOptions options, QWidget* parent = nullptr);

    // A one-line cell text cut with an ellipsis.
    static QWidget* textCell(const QString& text, std::optional<QColor> color = std::nullopt, bool mono = false,
                             bool muted = false);

    bool chevron() const { return chevron_; }
    QWidget* body() const { return body_; }
    // The horizontal scroll view while the table is narrower than its minimum width, else none.
    QScrollArea* sidewaysScroll() const { return scroll_; }
    int builtRowCount() const { return builtRows_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeRowView(const MerovinTableRow& row, bool lineAbove);
    void buildMoreRows(int upTo);
    void placeBody();

    MerovinTableOptions options_;
    bool chevron_ = false;
    QWidget* body_;               // header and rows, laid out at max(width, minWidth)
    QScrollArea* list_ = nullptr; // the vertical list of builder mode
    QVBoxLayout* listLayout_ = nullptr;
    int builtRows_ = 0;
    QScrollArea* scroll_ = nullptr;
};

} // namespace merovin
