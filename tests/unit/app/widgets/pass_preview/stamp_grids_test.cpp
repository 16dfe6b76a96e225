/*
 * Compares the stamp grids of the classic strip, the poster and the Google hero with tables of
 * expected row lengths, slot sizes and positions. Every grid is a flat list of slots ordered row
 * by row, which rowLengths and the index-based checks depend on. The classic strip works inside a
 * given box, the poster grid takes the card's height and width, and the hero grid uses its own
 * fixed area.
 */
#include "app/widgets/pass_preview/stamp_grids.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

std::vector<int> rowLengths(const std::vector<PosterStampSlot>& places)
{
    std::vector<int> lengths;
    double y = -1;
    for (const PosterStampSlot& slot : places) {
        // A new row starts whenever y changes. The comparison is exact, so slots of one row must
        // carry the identical y. The start value of -1 lies above the card and makes the first
        // slot open a row before back() is used.
        if (slot.y != y) {
            lengths.push_back(0);
            y = slot.y;
        }
        ++lengths.back();
    }
    return lengths;
}

TEST(StampGrids, DealIntoRowsGivesTheFirstRowsTheRemainder)
{
    // 7 / 2 is 3 with 1 left over, and the first row takes the extra: 4 and 3.
    EXPECT_EQ(dealIntoRows(7, 2), (std::vector<int>{4, 3}));
    EXPECT_EQ(dealIntoRows(10, 3), (std::vector<int>{4, 3, 3}));
    EXPECT_EQ(dealIntoRows(6, 1), (std::vector<int>{6}));
}

TEST(StampGrids, ClassicStripSplitsIntoTwoRowsAboveFiveAndCapsTheSlotSize)
{
    struct Case {
        int count;
        std::vector<int> rows;
        double size;
    };
    const QRectF box(12, 100, 396, 140);
    // Up to 15 slots a row are tried. Five at the cap need 5 × 46 + 4 × 8 = 262 of the 396 and
    // keep full size; 15 in a row do not, and shrink to (396 − 14 × 8) / 15 = 18.93.
    for (const Case& c : std::vector<Case>{
             {5, {5}, 46}, {6, {3, 3}, 46}, {7, {4, 3}, 46}, {10, {5, 5}, 46}, {30, {15, 15}, (396 - 14 * 8) / 15.0}}) {
        const ClassicStampStrip strip = classicStampStrip(c.count, box);
        EXPECT_EQ(classicStampRows(c.count), c.rows) << c.count;
        EXPECT_NEAR(strip.slotSize, c.size, 1e-9) << c.count;
        ASSERT_EQ(strip.places.size(), std::size_t(c.count));
        // Centred in the box, rows 6 apart, slots 8 apart.
        const QRectF first = strip.rows.front();
        EXPECT_NEAR(first.center().x(), box.center().x(), 1e-9);
        if (strip.rows.size() == 2) {
            EXPECT_NEAR(strip.rows[1].top() - first.bottom(), 6, 1e-9);
            // The space from the box's centre down to the last row's bottom equals the space up to
            // the first row's top, so the pair is centred vertically as well.
            EXPECT_NEAR(strip.rows.back().bottom() - box.center().y(), box.center().y() - first.top(), 1e-9);
        }
        EXPECT_NEAR(strip.places[1].x - strip.places[0].x, c.size + 8, 1e-9);
    }
    EXPECT_NEAR(classicStampStrip(30, box).slotSize, 18.93, 0.01);
}

TEST(StampGrids, ClassicStripNeverShrinksBelowTenAndIsEmptyWithoutStamps)
{
    // Twelve stamps make rows of six, whose gaps alone take 40 of the 30 available; the lower
    // limit of 10 then applies and the slots may overflow the box.
    EXPECT_DOUBLE_EQ(classicStampStrip(12, QRectF(0, 0, 30, 8)).slotSize, 10);
    EXPECT_TRUE(classicStampStrip(0, QRectF(0, 0, 396, 140)).places.empty());
}

TEST(StampGrids, PosterGridOnTheDefaultCard)
{
    const double w = 420;
    const double h = w * 1147 / 844; // 570.78
    struct Case {
        int count;
        std::vector<int> rows;
        double size;
    };
    // A count of 0 still gives one slot, unlike the classic strip, which is empty.
    for (const Case& c :
         std::vector<Case>{{0, {1}, 108}, {1, {1}, 108}, {5, {3, 2}, 77}, {7, {4, 3}, 77}, {12, {6, 6}, 50}}) {
        const std::vector<PosterStampSlot> places = posterStampGrid(c.count, h, w);
        EXPECT_EQ(rowLengths(places), c.rows) << c.count;
        EXPECT_DOUBLE_EQ(places.front().size, c.size) << c.count;
    }
    const PosterStampSlot single = posterStampGrid(1, h, w).front();
    // (420 − 108) / 2 = 156.
    EXPECT_NEAR(single.x, 156, 1e-9);
    // Rows centred on the card's width and in the band.
    const std::vector<PosterStampSlot> five = posterStampGrid(5, h, w);
    // Takes the middle between the left edge of the fourth slot and the right edge of the fifth,
    // which is the centre of the shorter second row.
    EXPECT_NEAR(five[3].x + (five[4].x + 77 - five[3].x) / 2, w / 2, 1e-9);
    const double gap = 0.028 * h;
    // The band starts at 11 % of the height and is 30 % high; the two rows and their gap are
    // centred in it.
    EXPECT_NEAR(five.front().y, 0.11 * h + (0.30 * h - (2 * 77 + gap)) / 2, 1e-9);
}

TEST(StampGrids, GoogleHeroGridMatchesTheReferenceTable)
{
    struct Case {
        int count;
        std::vector<int> rows;
        double size;
        double gap;
        double x;
        double y;
    };
    // Positions are whole numbers on the 1032 by 812 area, rounded down. One stamp of 381 starts
    // at (1032 − 381) / 2 = 325.5, giving 325. For five, the first row is 3 × 273 + 2 × 46 = 911
    // wide and starts at 60.5, giving 60.
    for (const Case& c : std::vector<Case>{{1, {1}, 381, 64, 325, 215},
                                           {2, {2}, 381, 64, 103, 215},
                                           {3, {2, 1}, 318, 54, 171, 61},
                                           {5, {3, 2}, 273, 46, 60, 110},
                                           {7, {3, 3, 1}, 207, 35, 170, 60},
                                           {10, {4, 4, 2}, 202, 34, 61, 69},
                                           {20, {5, 5, 5, 5}, 153, 26, 81, 61}}) {
        const std::vector<PosterStampSlot> places = googleHeroStampGrid(c.count);
        EXPECT_EQ(rowLengths(places), c.rows) << c.count;
        EXPECT_DOUBLE_EQ(places.front().size, c.size) << c.count;
        EXPECT_DOUBLE_EQ(places.front().x, c.x) << c.count;
        EXPECT_DOUBLE_EQ(places.front().y, c.y) << c.count;
        // With a single slot in the first row, places[1] would belong to another row and its
        // distance would mean nothing.
        if (places.size() > 1 && c.rows.front() > 1) {
            EXPECT_DOUBLE_EQ(places[1].x - places[0].x, c.size + c.gap) << c.count;
        }
    }
    // The lone slot of the second row is centred.
    const std::vector<PosterStampSlot> three = googleHeroStampGrid(3);
    EXPECT_DOUBLE_EQ(three[2].x, std::floor((1032 - 318) / 2.0));
    EXPECT_EQ(googleHeroStampGrid(0).size(), 1u);
}

} // namespace
} // namespace merovin
