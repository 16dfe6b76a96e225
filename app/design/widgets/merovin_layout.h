#pragma once

#include <QList>
#include <QMargins>
#include <QSizePolicy>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace merovin {

// Fills `host` with a transparent, bar-less horizontal scroll area holding one row (16 px side padding,
// `spacing` between items); returns that row for the caller's items.
QHBoxLayout* merovinScrollingRow(QWidget* host, const QMargins& hostMargins, int spacing);

// The row of a tile on `host`: `leading` (when given) centred vertically, 12 px before a text column.
// The caller fills the column and adds it to the row.
struct MerovinTileRow {
    QHBoxLayout* row;
    QVBoxLayout* texts;
};
MerovinTileRow merovinTileRow(QWidget* host, const QMargins& margins, QWidget* leading);

// Places its children itself for a given width (in `arrange`); its height follows its width.
class MerovinArrangedBox : public QWidget {
    Q_OBJECT
public:
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    // Shows these children in this order, taking in the ones new to it; relaid only when the list changes.
    // Children it no longer places are left for their owner to hide and delete (a KeptRows hands their focus
    // over first).
    void setChildren(const QList<QWidget*>& children);

protected:
    MerovinArrangedBox(const QList<QWidget*>& children, QSizePolicy::Policy horizontal, QWidget* parent);
    // Lays the children out in `width` (moving them only when `apply`); returns the height they take.
    virtual int arrange(int width, bool apply) const = 0;
    void resizeEvent(QResizeEvent*) override;

    QList<QWidget*> children_;
};

// Aligns its child to the top-start corner and caps its width (no cap without one).
class MerovinContentColumn : public QWidget {
    Q_OBJECT
public:
    explicit MerovinContentColumn(QWidget* child, std::optional<int> maxWidth = std::nullopt,
                                  QWidget* parent = nullptr);
    QWidget* child() const { return child_; }

protected:
    void resizeEvent(QResizeEvent*) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    QWidget* child_;
    std::optional<int> maxWidth_;
};

// Children in pairs of equal width from 720 px of available width, else one column.
class MerovinAdaptiveGrid : public MerovinArrangedBox {
    Q_OBJECT
public:
    MerovinAdaptiveGrid(const QList<QWidget*>& children, int spacing, QWidget* parent = nullptr);
    bool twoColumns() const { return twoColumns_; }
    int rowCount() const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    int arrange(int width, bool apply) const override;

private:
    int spacing_;
    bool twoColumns_ = false;
};

// Marks the title row of a page's app bar (header buttons there drop their end padding).
class MerovinToolbarActions : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    static bool of(const QWidget* widget);
};

} // namespace merovin
