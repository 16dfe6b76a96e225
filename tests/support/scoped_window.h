#pragma once

#include "app/design/widgets/merovin_desktop_scope.h"

#include <QSize>
#include <QWidget>
#include <memory>

namespace merovin::test {

// A shown, active window of `size` whose whole area is a desktop scope holding `child`, as the shell hosts
// pages and sheets; the caller drains or waits for what showing it started.
inline std::unique_ptr<QWidget> showInDesktopScope(QWidget* child, QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    auto* scope = new MerovinDesktopScope(nullptr, window.get());
    scope->setChild(child);
    scope->setGeometry(window->rect());
    window->show();
    window->activateWindow();
    return window;
}

} // namespace merovin::test
