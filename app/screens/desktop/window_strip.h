#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QSvgRenderer;

namespace merovin {

class WindowControl;

// The window control of the window that holds `widget`: the run's control when the application context
// has one, else none (the strip then acts on the top-level widget itself).
WindowControl* windowControlOf(const QWidget* widget);

// An area that moves the window when dragged and maximises or restores it on a double click.
class WindowDragArea : public QWidget {
    Q_OBJECT
public:
    explicit WindowDragArea(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The inline logo's SVG resource.
inline const QString kMerovinInlineLogo = QStringLiteral(":/assets/images/merovin-logo-dark.svg");

// The inline logo, 22 px high.
class MerovinInlineLogo : public QWidget {
    Q_OBJECT
public:
    explicit MerovinInlineLogo(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::shared_ptr<QSvgRenderer> renderer_; // the logo, read once
};

// Minimise, maximise/restore and close in a 138 x 50 area.
class WindowButtons : public QWidget {
    Q_OBJECT
public:
    explicit WindowButtons(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent*) override;

private:
    int buttonAt(const QPoint& point) const;
    int hovered_ = -1;
};

void ensureShellResources();

} // namespace merovin
