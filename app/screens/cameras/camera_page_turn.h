#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace merovin {

// The slide of one page turn over the live page's picture: the old picture leaves towards one side while the
// next page's still comes in from the other, easing out; it removes itself when done.
class CameraPageTurn : public QWidget {
    Q_OBJECT
public:
    // `towardsStart`: the old picture leaves to the left (a turn to the next page read left to right).
    CameraPageTurn(QPixmap leaving, QImage coming, bool towardsStart, int durationMs, QWidget* parent);

    QVariantAnimation* animation() const { return animation_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap leaving_;
    QImage coming_;
    bool towardsStart_;
    qreal progress_ = 0;
    QVariantAnimation* animation_;
};

} // namespace merovin
