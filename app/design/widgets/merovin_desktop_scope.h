#pragma once

#include <QWidget>

namespace merovin {

// Marks the views below it as running inside the desktop shell: kit components there take their
// desktop form. Any widget can also be marked with setMarked (the overlay layer marks its sheets after
// their opener).
class MerovinDesktopScope : public QWidget {
    Q_OBJECT
public:
    explicit MerovinDesktopScope(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

    // True when a desktop scope (or a widget marked as one) lies at or above the widget.
    static bool of(const QWidget* widget);
    // Marks or unmarks a widget as a desktop scope (false also shields it from scopes above).
    static void setMarked(QWidget* widget, bool desktop);

private:
    QWidget* child_ = nullptr;
};

} // namespace merovin
