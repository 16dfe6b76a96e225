#pragma once

#include <QWidget>

namespace merovin {

// Holds a kit component that paints its own hover and press feedback. Widgets always have a surface to
// paint on, so the guard is a plain transparent holder kept for the components that name it.
class MerovinSurfaceGuard : public QWidget {
    Q_OBJECT
public:
    explicit MerovinSurfaceGuard(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }

private:
    QWidget* child_;
};

} // namespace merovin
