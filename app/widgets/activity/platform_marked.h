#pragma once

#include "app/models/entry_platform.h"

#include <QColor>
#include <QWidget>

namespace merovin {

// A child with the logo of its entry platform at its bottom end corner, overhanging it on a ring of the
// surface colour; without a platform the child alone. Its size is the child's plus the overhang.
class PlatformMarked : public QWidget {
    Q_OBJECT
public:
    PlatformMarked(const EntryPlatform* platform, int markSize, QWidget* child, const QColor& surface,
                   QWidget* parent = nullptr);

    const EntryPlatform* platform() const { return platform_; }
    QWidget* child() const { return child_; }
    // Where the logo is drawn, in this widget's coordinates; empty without a platform.
    QRect markRect() const;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    const EntryPlatform* platform_;
    int markSize_;
    QWidget* child_;
    QColor surface_;
    QWidget* mark_ = nullptr;
};

} // namespace merovin
