#pragma once

#include <QRectF>
#include <vector>

namespace merovin {

// One round slot of a stamp card: its place in reading order and the square that holds it.
struct PosterStampSlot {
    int index = 0;
    double x = 0;
    double y = 0;
    double size = 0;

    bool operator==(const PosterStampSlot&) const = default;
};

// `count` slots dealt into `rows` rows, the first count mod rows rows one longer.
std::vector<int> dealIntoRows(int count, int rows);

// The classic face's strip: one row up to five slots, else two of ceil(n/2) and the rest.
std::vector<int> classicStampRows(int count);

struct ClassicStampStrip {
    std::vector<PosterStampSlot> places;
    std::vector<QRectF> rows; // the bounds of each row, top first
    double slotSize = 0;
};

// The strip centred in `box`: slots 8 apart, rows 6 apart, slot size kept within 10..46. No slots for 0.
ClassicStampStrip classicStampStrip(int count, const QRectF& box);

// The poster's grid for a square artwork of side `side` centred on a card `cardWidth` wide, in card space.
std::vector<PosterStampSlot> posterStampGrid(int count, double side, double cardWidth);

// The Google hero's grid in its 1032 × 812 reference space.
std::vector<PosterStampSlot> googleHeroStampGrid(int count);

} // namespace merovin
