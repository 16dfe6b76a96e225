#pragma once

#include <QWidget>
#include <functional>

namespace merovin {

// The hue strip of the colour picker: the rainbow left to right with a thumb; reports the hue under the pointer
// on press and drag.
class HsvHueBar : public QWidget {
    Q_OBJECT
public:
    HsvHueBar(double hue, std::function<void(double)> onChange, QWidget* parent = nullptr);
    void setHue(double hue);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    double hue_;
    std::function<void(double)> onChange_;
};

// The picker's thumb: a ring with a soft shadow, centred on `centre`.
void paintPickerThumb(QPainter& painter, const QPointF& centre);

} // namespace merovin
