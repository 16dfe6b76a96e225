#pragma once

#include "app/design/widgets/merovin_tap_target.h"

namespace merovin {

// One chip of the designer's step strip: a round badge with the step's number (a check mark once the step
// lies behind, grey in a ring while it lies ahead) and, when shown, the step's label beside it.
class DesignerStepChip : public MerovinTapTarget {
public:
    enum class State { done, current, ahead };

    DesignerStepChip(int number, const QString& label, State state, bool showLabel, QWidget* parent = nullptr);

    State state() const { return state_; }
    // Shows another state in place, keeping the keyboard focus.
    void show(State state, bool showLabel);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int number_;
    QString label_;
    State state_;
    bool showLabel_;
};

} // namespace merovin
