/*
 * Draws the parts of the window's top strip and turns mouse input on them into window actions. The
 * drag area and the buttons look up the window control through the application context at each
 * action and fall back to plain Qt calls on the top-level widget when there is none. The drag
 * area's double click and the middle button share one maximise toggle. Hover is the only state the
 * buttons keep.
 */
#include "app/screens/desktop/window_strip.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_icons_ahead.h"
#include "app/navigation/context/app_context.h"
#include "app/screens/desktop/desktop_shell_metrics.h"
#include "platform/os/window_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QWindow>

static void initShellResources()
{
    // The macro declares a function in the scope where it is used, so it has to stand outside any
    // namespace; hence this global helper.
    Q_INIT_RESOURCE(shell_icons);
}

namespace merovin {

void ensureShellResources()
{
    // The function-local static runs the lambda on the first call only, so each widget may call
    // this from its constructor.
    static const bool done = [] {
        initShellResources();
        return true;
    }();
    (void)done;
}

WindowControl* windowControlOf(const QWidget* widget)
{
    AppContext* context = AppContext::of(widget);
    return context != nullptr ? context->window : nullptr;
}

namespace {

// The state is read from the same side that is then changed, the control or the Qt window, so the
// two are not mixed.
void toggleMaximized(QWidget* from)
{
    if (WindowControl* control = windowControlOf(from)) {
        control->isMaximized() ? control->restore() : control->maximize();
        return;
    }
    QWidget* top = from->window();
    top->isMaximized() ? top->showNormal() : top->showMaximized();
}

} // namespace

WindowDragArea::WindowDragArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("window-drag-area"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void WindowDragArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (WindowControl* control = windowControlOf(this)) {
        control->startDragging();
    } else if (QWindow* handle = window()->windowHandle()) {
        // The handle is null until the top-level widget has a native window; the press then moves
        // nothing but is still accepted.
        handle->startSystemMove();
    }
    event->accept();
}

// QWidget's own handler would pass a double click on to mousePressEvent; this override keeps the
// second press from starting a drag.
void WindowDragArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        toggleMaximized(this);
        event->accept();
    }
}

MerovinInlineLogo::MerovinInlineLogo(QWidget* parent) : QWidget(parent)
{
    // The resources come first, the renderer reads from them next, and sizeHint needs the
    // renderer, so this order must stay.
    ensureShellResources();
    renderer_ = merovinSvgRenderer(kMerovinInlineLogo);
    setObjectName(QStringLiteral("merovin-inline-logo"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

QSize MerovinInlineLogo::sizeHint() const
{
    const QSizeF natural = renderer_->isValid() ? QSizeF(renderer_->defaultSize()) : QSizeF(100, 22);
    // Scales the width to the fixed height: a 200 x 44 drawing at a height of 22 becomes 100 wide.
    // A zero height gives 100 instead of a division by zero.
    const qreal width = natural.height() > 0 ? natural.width() * shell::kLogoHeight / natural.height() : 100;
    return {qRound(width), shell::kLogoHeight};
}

void MerovinInlineLogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    renderer_->render(&painter, QRectF(rect()));
}

WindowButtons::WindowButtons(QWidget* parent) : QWidget(parent)
{
    ensureShellResources();
    setObjectName(QStringLiteral("window-buttons"));
    setFixedSize(shell::kCaptionButtonsWidth, shell::kStripHeight);
    // Without tracking, moves arrive only while a button is held and the hover fill would not
    // follow the pointer.
    setMouseTracking(true);
}

int WindowButtons::buttonAt(const QPoint& point) const
{
    if (!rect().contains(point)) {
        return -1;
    }
    // At a width of 138, x = 45 gives 135 / 138 = 0, x = 46 gives 1 and x = 92 gives 2. Points
    // outside have already returned -1.
    return std::clamp(point.x() * 3 / width(), 0, 2);
}

void WindowButtons::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int cell = width() / 3;
    const bool maximized = window()->isMaximized();
    const MerovinIcon icons[3] = {MerovinIcon::filled("minimize"),
                                  MerovinIcon::filled(maximized ? "filter_none" : "crop_square"),
                                  MerovinIcon::filled("close")};
    for (int i = 0; i < 3; ++i) {
        // The last cell takes what the integer division leaves over: a width of 140 gives cells of
        // 46, 46 and 48.
        const QRect area(i * cell, 0, i == 2 ? width() - 2 * cell : cell, height());
        if (i == hovered_) {
            painter.fillRect(area, i == 2 ? QColor(0xFFC42B1C) : QColor(255, 255, 255, 20));
        }
        const QRectF glyph(area.center().x() - 7, area.center().y() - 7, 14, 14);
        paintMerovinIcon(painter, glyph, icons[i], QColor(palette::kLight));
    }
}

void WindowButtons::mouseMoveEvent(QMouseEvent* event)
{
    const int at = buttonAt(event->position().toPoint());
    if (at != hovered_) {
        hovered_ = at;
        update();
    }
}

void WindowButtons::leaveEvent(QEvent*)
{
    hovered_ = -1;
    update();
}

void WindowButtons::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The release point decides, so letting go outside the buttons yields -1 and does nothing.
    const int at = buttonAt(event->position().toPoint());
    WindowControl* control = windowControlOf(this);
    QWidget* top = window();
    if (at == 0) {
        control ? control->minimize() : top->showMinimized();
    } else if (at == 1) {
        toggleMaximized(this);
    } else if (at == 2) {
        // The close button asks the close handling, as the system's one does.
        top->close();
    }
}

} // namespace merovin
