#pragma once

#include "app/design/widgets/merovin_tap_target.h"

namespace merovin {

// How one stamp slot looks: filled, changed by the pending choice, the next free slot, the last slot.
struct StampTileLook {
    bool filled = false;
    bool changed = false;
    bool next = false;
    bool last = false;
};

// One round stamp slot of a stamp card: gradient when filled, a ring that marks a changed or the next slot,
// and a check, gift or tag face. Activating it (click or key) runs its action.
class StampTile : public MerovinTapTarget {
    Q_OBJECT
public:
    StampTile(int size, int inset, bool desktopRing, QWidget* parent = nullptr);

    void setLook(const StampTileLook& look);
    const StampTileLook& look() const { return look_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int size_;
    int inset_;
    bool desktopRing_;
    StampTileLook look_;
};

} // namespace merovin
