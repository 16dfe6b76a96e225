#pragma once

#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include "app/design/widgets/merovin_display.h"

class QVBoxLayout;

namespace merovin {

class MerovinText;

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
    QList<QWidget*> rows() const { return rows_; }

    void setTitle(const QString& title);
    // Sets the footer's text; a section built without a footer keeps none.
    void setFooter(const QString& text);
    // Lays out these rows in this order (the widgets listed before stay the same objects); rows left out are
    // taken off the card and stay the caller's to hide or delete.
    void setRows(const QList<QWidget*>& rows);

private:
    void placeRows();

    QVBoxLayout* rowsLayout_;
    MerovinText* title_;
    MerovinText* footer_ = nullptr;
    QList<QWidget*> rows_;
    bool ruled_ = false;
    int dividers_ = 0;
};

} // namespace merovin
