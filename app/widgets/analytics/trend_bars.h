#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

namespace merovin {

// A bar chart 180 px high: one gradient bar per value on a grid of quarter steps, a value axis at the start
// and every few labels below. Hovering a bar shows its label and value.
class TrendBars : public QWidget {
    Q_OBJECT
public:
    TrendBars(const QStringList& labels, const QList<qint64>& values, const QString& locale, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The plot area in the widget and the rectangle of bar `index` in it.
    QRectF plotRect() const;
    QRectF barRect(int index) const;
    // The bar under `point`, or -1.
    int barAt(const QPointF& point) const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* event) override;

private:
    QStringList labels_;
    QList<qint64> values_;
    QString locale_;
};

} // namespace merovin
