#pragma once

#include "app/design/widgets/merovin_tap_target.h"

namespace merovin {

class DesignerIconTile;
class MerovinText;

// A selectable card of the designer: its visual above a centred label, the designer's card decoration
// (accent when selected, a lighter border under the pointer or with the focus).
class DesignerVisualCard : public MerovinTapTarget {
public:
    DesignerVisualCard(QWidget* visual, const QString& label, bool selected, std::function<void()> onTap,
                       QWidget* parent = nullptr);

    bool selected() const { return selected_; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* visual_;
    MerovinText* label_;
    bool selected_ = false;
};

// A square with rounded corners and an icon at half its size; filled with the accent gradient and a white
// icon when selected.
class DesignerIconTile : public QWidget {
public:
    DesignerIconTile(const QString& icon, int size, QWidget* parent = nullptr);
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    bool selected_ = false;
};

} // namespace merovin
