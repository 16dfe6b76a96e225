/*
 * Tells a widget whether it sits in a desktop scope by walking up its parents. A scope widget or a
 * property set through setMarked gives the answer, and the nearest one wins.
 */
#include "app/design/widgets/merovin_desktop_scope.h"

#include <QVBoxLayout>

namespace merovin {

namespace {
constexpr const char* kScopeProperty = "merovinDesktopScope";
}

MerovinDesktopScope::MerovinDesktopScope(QWidget* child, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setChild(child);
}

void MerovinDesktopScope::setChild(QWidget* child)
{
    if (child_) {
        layout()->removeWidget(child_);
        child_->deleteLater();
    }
    child_ = child;
    if (child_) {
        layout()->addWidget(child_);
    }
}

bool MerovinDesktopScope::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const MerovinDesktopScope*>(w)) {
            return true;
        }
        // An unset property gives an invalid QVariant, so the walk goes on; a stored false is
        // valid and ends it before a scope further up is reached.
        const QVariant marked = w->property(kScopeProperty);
        if (marked.isValid()) {
            return marked.toBool();
        }
    }
    return false;
}

void MerovinDesktopScope::setMarked(QWidget* widget, bool desktop)
{
    if (widget) {
        widget->setProperty(kScopeProperty, desktop);
    }
}

} // namespace merovin
