#pragma once

#include <QColor>
#include <QWidget>

namespace merovin {

// The sign-in field's input box: a rounded outline of the field's colour and width along its edge, nothing
// filled; repainted only when the outline changes.
class LoginFieldBox : public QWidget {
public:
    explicit LoginFieldBox(QWidget* parent = nullptr);

    void setOutline(const QColor& colour, int width);
    QColor outlineColour() const { return colour_; }
    int outlineWidth() const { return width_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    int width_ = 1;
};

} // namespace merovin
