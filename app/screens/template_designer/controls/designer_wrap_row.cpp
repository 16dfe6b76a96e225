/*
 * Places the visible children left to right and starts a new row when the next one would pass the
 * width. The same pass serves measuring and placing: geometry is set only with `apply`, and the
 * height used is returned either way.
 */
#include "app/screens/template_designer/controls/designer_wrap_row.h"

namespace merovin {

DesignerWrapRow::DesignerWrapRow(const QList<QWidget*>& children, int gap, QWidget* parent)
    : MerovinArrangedBox(children, QSizePolicy::Preferred, parent), gap_(gap)
{
}

QSize DesignerWrapRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QWidget* child : children_) {
        const QSize size = child->sizeHint().expandedTo(child->minimumSize());
        width += size.width() + (width > 0 ? gap_ : 0);
        height = qMax(height, size.height());
    }
    return {width, height};
}

int DesignerWrapRow::arrange(int width, bool apply) const
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget* child : children_) {
        if (child->isHidden()) {
            continue;
        }
        const QSize size = child->sizeHint().expandedTo(child->minimumSize()).boundedTo(child->maximumSize());
        // The x > 0 test keeps a child wider than the row from leaving an empty row above it. With
        // width 200, gap 8 and two children of 100, x is 108 for the second, 208 exceeds 200, and
        // it wraps.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + gap_;
            rowHeight = 0;
        }
        if (apply) {
            child->setGeometry(x, y, size.width(), size.height());
        }
        x += size.width() + gap_;
        rowHeight = qMax(rowHeight, size.height());
    }
    return y + rowHeight;
}

} // namespace merovin
