#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

namespace merovin {

// Figures side by side sharing the width equally: each value large (shrunk to fit) over its label.
class FigureRow : public QWidget {
    Q_OBJECT
public:
    using Figure = std::pair<QString, QString>; // label, value
    explicit FigureRow(const QList<Figure>& figures, QWidget* parent = nullptr);
};

} // namespace merovin
