/*
 * Declares a fixed-size spinner that animates by itself between its show and hide events, so the
 * owner just shows or hides it.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace merovin {

// The indeterminate circular progress spinner.
class MerovinSpinner : public QWidget {
    Q_OBJECT
public:
    MerovinSpinner(int size, const QColor& color, qreal strokeWidth = 2, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QColor color_;
    qreal stroke_;
    // A child object of the spinner, deleted with it.
    QVariantAnimation* animation_;
};

} // namespace merovin
