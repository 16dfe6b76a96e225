#pragma once

#include <QList>
#include <QWidget>
#include <optional>

namespace merovin {

// Aligns its child to the top-start corner and caps its width (no cap without one).
class MerovinContentColumn : public QWidget {
    Q_OBJECT
public:
    explicit MerovinContentColumn(QWidget* child, std::optional<int> maxWidth = std::nullopt, QWidget* parent = nullptr);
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
class MerovinAdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    MerovinAdaptiveGrid(const QList<QWidget*>& children, int spacing, QWidget* parent = nullptr);
    bool twoColumns() const { return twoColumns_; }
    int rowCount() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    int arrange(int width, bool apply) const;

    QList<QWidget*> children_;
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
