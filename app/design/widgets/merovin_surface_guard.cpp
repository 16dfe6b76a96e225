/*
 * Wraps one child in a layout without margins, so the child fills the guard; a null child leaves
 * it empty.
 */
#include "app/design/widgets/merovin_surface_guard.h"

#include <QVBoxLayout>

namespace merovin {

MerovinSurfaceGuard::MerovinSurfaceGuard(QWidget* child, QWidget* parent) : QWidget(parent), child_(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_) {
        layout->addWidget(child_);
    }
}

} // namespace merovin
