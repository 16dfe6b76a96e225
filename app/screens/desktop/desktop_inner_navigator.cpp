/*
 * Shows a stack of pages, with the newest on top, and offers its own back step to the nearest back
 * registry. The registration follows the widget through the tree: it is looked up on construction,
 * on a parent change and on show, and dropped on destruction.
 */
#include "app/screens/desktop/desktop_inner_navigator.h"

#include <QEvent>
#include <QStackedLayout>

namespace merovin {

DesktopInnerNavigator::DesktopInnerNavigator(const std::function<QWidget*()>& firstPage, QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("desktop-inner-navigator"));
    stack_->setContentsMargins(0, 0, 0, 0);
    if (firstPage) {
        push(firstPage());
    }
    joinRegistry();
}

DesktopInnerNavigator::~DesktopInnerNavigator()
{
    leaveRegistry();
}

void DesktopInnerNavigator::push(QWidget* page)
{
    if (page == nullptr) {
        return;
    }
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
}

bool DesktopInnerNavigator::canGoBack() const
{
    return stack_->count() > 1;
}

int DesktopInnerNavigator::depth() const
{
    return stack_->count();
}

QWidget* DesktopInnerNavigator::currentPage() const
{
    return stack_->currentWidget();
}

void DesktopInnerNavigator::maybePop()
{
    if (!canGoBack()) {
        return;
    }
    QWidget* top = stack_->widget(stack_->count() - 1);
    stack_->removeWidget(top);
    stack_->setCurrentIndex(stack_->count() - 1);
    // Removing a page from the layout does not delete it. Deletion waits for the event loop, as
    // the pop may have been started from inside that page.
    top->deleteLater();
}

bool DesktopInnerNavigator::handleBack()
{
    if (!canGoBack()) {
        return false;
    }
    maybePop();
    return true;
}

bool DesktopInnerNavigator::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        joinRegistry();
    }
    return QWidget::event(event);
}

void DesktopInnerNavigator::joinRegistry()
{
    DesktopBackRegistry* registry = DesktopBackRegistry::of(parentWidget());
    // Keeping an unchanged registration preserves its place in the order; adding it again on each
    // show would make this navigator the newest handler.
    if (registry == registry_) {
        return;
    }
    leaveRegistry();
    registry_ = registry;
    if (registry_) {
        // The handler captures this, so the destructor has to remove it.
        token_ = registry_->add([this] { return handleBack(); });
    }
}

void DesktopInnerNavigator::leaveRegistry()
{
    // The guarded pointer turns null when the registry dies first, and then only the token is
    // reset.
    if (registry_ && token_ != 0) {
        registry_->remove(token_);
    }
    registry_ = nullptr;
    token_ = 0;
}

} // namespace merovin
