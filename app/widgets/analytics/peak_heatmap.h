#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

namespace merovin {

// The weekday-by-hour grid: seven labelled rows of square cells over the busy hours (at least eight), each
// coloured by its count against the busiest, and an hour axis below. Draws nothing unless there are seven rows.
class PeakHeatmap : public QWidget {
    Q_OBJECT
public:
    PeakHeatmap(const QList<QList<int>>& rows, const QStringList& weekdays, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    bool drawsGrid() const { return rows_.size() == 7; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<QList<int>> rows_;
    QStringList weekdays_;
};

} // namespace merovin
