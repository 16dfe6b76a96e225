#pragma once

#include <QList>
#include <QWidget>

namespace merovin {

// A line of the values over their indexes, scaled from 0 to the largest value, filling its space.
class Sparkline : public QWidget {
    Q_OBJECT
public:
    explicit Sparkline(const QList<qint64>& values, QWidget* parent = nullptr);

    // The points the line runs through in `size`.
    static QList<QPointF> points(const QList<qint64>& values, const QSizeF& size);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<qint64> values_;
};

} // namespace merovin
