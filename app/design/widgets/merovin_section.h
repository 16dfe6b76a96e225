#pragma once

#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include "app/design/widgets/merovin_display.h"

namespace merovin {

// A card of the surface colour (accent-bordered when highlighted).
class MerovinCard : public MerovinBox {
    Q_OBJECT
public:
    explicit MerovinCard(QWidget* child, bool highlighted = false, const QMargins& padding = {},
                         QWidget* parent = nullptr);
};

struct MerovinSectionData {
    QString title;
    QList<QWidget*> rows;
    QWidget* trailing = nullptr;
    std::optional<QString> footer;
    bool dividers = false;
    bool padded = false;
};

// A titled group of rows on a card.
class MerovinSection : public QWidget {
    Q_OBJECT
public:
    explicit MerovinSection(const MerovinSectionData& data, QWidget* parent = nullptr);
    int dividerCount() const { return dividers_; }

private:
    int dividers_ = 0;
};

} // namespace merovin
