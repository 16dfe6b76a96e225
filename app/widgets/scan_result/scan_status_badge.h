#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace merovin {

// The round verdict badge: the status colour at 15 % inside a 3 px ring, the icon in the middle; grows to
// 1.15 while pulsing, animated over 180 ms.
class ScanStatusBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDiameter = 80;
    static constexpr qreal kPulseScale = 1.15;

    ScanStatusBadge(bool valid, QWidget* parent = nullptr);
    void setPulsing(bool pulsing);
    qreal scale() const { return scale_; }
    QColor statusColor() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool valid_;
    QColor color_;
    qreal scale_ = 1.0;
    QVariantAnimation* animation_;
};

} // namespace merovin
