#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace merovin {

// One segment of a stacked bar.
struct Segment {
    QColor colour;
    QString label;
    qint64 value = 0;
};

// A rounded bar split into the segments' shares (the empty track when all are 0) and a wrapping legend of
// every segment with its count.
class SegmentBar : public QWidget {
    Q_OBJECT
public:
    SegmentBar(const QList<Segment>& segments, const QString& locale, QWidget* parent = nullptr);
};

} // namespace merovin
