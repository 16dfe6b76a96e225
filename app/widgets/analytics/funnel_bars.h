#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

namespace merovin {

// Labelled bars measured against the first row's value, each with its count and, when shares are shown,
// its share of the first row.
class FunnelBars : public QWidget {
    Q_OBJECT
public:
    using Row = std::pair<QString, qint64>;
    FunnelBars(const QList<Row>& rows, const QString& locale, bool showShares, QWidget* parent = nullptr);
};

} // namespace merovin
