#pragma once

#include <QWidget>

class QVariantAnimation;

namespace merovin {

// The animated loading mark, drawn in code, in a square of the given side.
class MerovinLoader : public QWidget {
    Q_OBJECT
public:
    explicit MerovinLoader(int size, QWidget* parent = nullptr);
    // Draws the frame at phase t (0..1) of the loop.
    static void paintFrame(QPainter& painter, const QRectF& square, qreal t);
    void setPhase(qreal t);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QVariantAnimation* animation_;
    qreal phase_ = 0;
};

} // namespace merovin
