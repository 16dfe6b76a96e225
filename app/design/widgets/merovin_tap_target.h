#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/design/theme/merovin_layout_metrics.h"

namespace merovin {

class MerovinFocusRing;

// A view that reacts to taps and keyboard activation: hover and press feedback painted under its
// children, an optional fill and border, the clickable cursor while it has an action, and the focus
// ring of the kit. Without onTap it is disabled.
class MerovinTapTarget : public QWidget {
    Q_OBJECT
public:
    explicit MerovinTapTarget(QWidget* parent = nullptr);

    std::function<void()> onTap;

    void setOnTap(std::function<void()> action);
    void setRadius(qreal radius);
    qreal radius() const { return radius_; }
    void setFill(const QColor& fill);
    void setBorder(const QColor& color, qreal width);
    void setHoverFill(const QColor& color);
    void setPressFill(const QColor& color);
    void setFocusRing(qreal radius, qreal gap);
    void setFocusable(bool focusable);
    void setDimmed(bool dimmed);
    // Whether the view reacts (an action is set and it is not switched off).
    bool isActive() const { return static_cast<bool>(onTap) && isEnabled(); }
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    MerovinFocusRing* focusRing() const { return ring_; }

signals:
    void hoverChanged(bool hovered);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    virtual void activate();
    void refreshInteraction();

    QColor fill_ = Qt::transparent;
    QColor border_ = Qt::transparent;
    qreal borderWidth_ = 0;
    QColor hoverFill_ = QColor::fromRgba(kTapMetrics.hoverFill);
    QColor pressFill_ = Qt::transparent;
    qreal radius_ = 0;
    bool hovered_ = false;
    bool pressed_ = false;
    bool focusable_ = true;
    bool dimmed_ = false;
    MerovinFocusRing* ring_ = nullptr;
};

} // namespace merovin
