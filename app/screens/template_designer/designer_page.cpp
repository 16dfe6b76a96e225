/*
 * Lays a child widget over its window, below the strip, and refits it whenever the window resizes
 * or asks for a new layout. The widget that had the focus is remembered on opening and gets it
 * back in closePage().
 */
#include "app/screens/template_designer/designer_page.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>

namespace merovin {
namespace {

// The program's own window strip stays usable above the page.
int stripBottom(const QWidget* window)
{
    const auto* strip = window->findChild<QWidget*>(QStringLiteral("desktop-window-strip"));
    if (strip == nullptr || !strip->isVisible()) {
        return 0;
    }
    return strip->mapTo(window, QPoint(0, strip->height())).y();
}

} // namespace

// opener_ is read here, before content->setFocus() below moves the focus away.
DesignerPage::DesignerPage(QWidget* window, QWidget* content)
    : QWidget(window), content_(content), opener_(QApplication::focusWidget())
{
    setObjectName(QStringLiteral("template-designer-page"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    column->addWidget(content, 1);
    window->installEventFilter(this);
    place();
    show();
    raise();
    content->setFocus();
}

void DesignerPage::place()
{
    const QWidget* window = parentWidget();
    const int top = stripBottom(window);
    // With a window 800 high and a strip ending at 40, the page starts at 40 and is 760 high. qMax
    // keeps the height from going negative in a very low window.
    setGeometry(0, top, window->width(), qMax(0, window->height() - top));
}

bool DesignerPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void DesignerPage::closePage()
{
    parentWidget()->removeEventFilter(this);
    hide();
    // The pointer is null if the opener was destroyed while the page was open.
    if (opener_) {
        opener_->setFocus();
    }
    // WA_DeleteOnClose makes this close delete the page, so it comes last.
    close();
}

} // namespace merovin
