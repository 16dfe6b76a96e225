#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace merovin {

// The saturation (left to right) and value (bottom to top) field of the colour picker for the colour's hue;
// reports the colour under the pointer on press and drag, hue and alpha kept.
class HsvSaturationValueField : public QWidget {
    Q_OBJECT
public:
    HsvSaturationValueField(QColor color, std::function<void(QColor)> onChange, double height,
                            QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QColor color_;
    std::function<void(QColor)> onChange_;
};

} // namespace merovin
