#pragma once

#include "app/design/widgets/merovin_tap_target.h"

#include <QImage>

namespace merovin {

// How one stamp slot looks: filled, changed by the pending choice, the next free slot, the last slot.
struct StampTileLook {
    bool filled = false;
    bool changed = false;
    bool next = false;
    bool last = false;
    int number = 0; // above 0: an empty slot shows this number instead of its face
};

// One round stamp slot of a stamp card: gradient when filled, a ring that marks a changed or the next slot,
// and a check, gift or tag face; a filled slot shows the stamp picture, cut round, once one is set.
// Activating it (click or key) runs its action.
class StampTile : public MerovinTapTarget {
    Q_OBJECT
public:
    StampTile(int size, int inset, bool desktopRing, QWidget* parent = nullptr);

    void setLook(const StampTileLook& look);
    const StampTileLook& look() const { return look_; }
    // The stamp picture: `cover` draws it `size` wide, cut round, in a filled slot only (a new pass's starting
    // stamps); otherwise it is every slot's face, fitted inside the inset. A null image keeps the symbols.
    void setImage(const QImage& image, int size, bool cover);
    bool hasImage() const { return !image_.isNull(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int size_;
    int inset_;
    bool desktopRing_;
    StampTileLook look_;
    QImage image_;
    int imageSize_ = 0;
    bool cover_ = false;
};

} // namespace merovin
