#pragma once

#include "app/design/widgets/merovin_layout.h"

namespace merovin {

// Children at their own size side by side, `gap` apart, wrapping onto further rows.
class DesignerWrapRow : public MerovinArrangedBox {
public:
    DesignerWrapRow(const QList<QWidget*>& children, int gap, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    int arrange(int width, bool apply) const override;

private:
    int gap_;
};

} // namespace merovin
