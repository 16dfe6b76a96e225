/*
 * Paints two decorative codes that carry no data. The QR picture comes from a grid computed on
 * first use and kept for the life of the program; the bar picture comes from a fixed list of
 * widths. Both painters scale to the given area and restore the painter's state.
 */
#include "app/widgets/wizard_visuals/mini_barcodes.h"

#include <QPainter>

namespace merovin {

namespace {

const QColor& darkInk()
{
    static const QColor ink(0x11, 0x11, 0x11);
    return ink;
}

void finder(MiniQrGrid& grid, int column, int row)
{
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
            const bool core = r >= 2 && r <= 4 && c >= 2 && c <= 4;
            // A dark outer ring and a dark 3 × 3 core, with a light ring between them.
            grid[row + r][column + c] = ring || core;
        }
    }
}

MiniQrGrid buildGrid()
{
    MiniQrGrid grid{};
    for (int r = 0; r < kMiniQrCells; ++r) {
        for (int c = 0; c < kMiniQrCells; ++c) {
            if (!inMiniQrFinderZone(r, c)) {
                // An arithmetic pattern that looks random but is the same on each run: cell (8, 8)
                // gives 184 % 7 = 2, so it is dark. Skipped corner cells stay light, which leaves
                // a pale edge beside the finders.
                grid[r][c] = (13 * r + 7 * c + 3 * (r / 3) * (c / 2)) % 7 < 3;
            }
        }
    }
    finder(grid, 0, 0);
    // Starting at 10, the seven cells end exactly at the last column, 16.
    finder(grid, 10, 0);
    finder(grid, 0, 10);
    return grid;
}

} // namespace

bool inMiniQrFinderZone(int row, int column)
{
    return (row <= 7 && column <= 7) || (row <= 7 && column >= 10) || (row >= 10 && column <= 7);
}

const MiniQrGrid& miniQrGrid()
{
    static const MiniQrGrid grid = buildGrid();
    return grid;
}

void paintMiniQr(QPainter& painter, const QRectF& area)
{
    // Cells are sized from the width alone, so the caller should pass a square.
    const double cell = area.width() / kMiniQrCells;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(darkInk());
    const MiniQrGrid& grid = miniQrGrid();
    for (int r = 0; r < kMiniQrCells; ++r) {
        for (int c = 0; c < kMiniQrCells; ++c) {
            if (grid[r][c]) {
                painter.drawRect(QRectF(area.left() + c * cell, area.top() + r * cell, cell, cell));
            }
        }
    }
    painter.restore();
}

void paintMiniCode128(QPainter& painter, const QRectF& area)
{
    static constexpr std::array<int, 24> kBars{2, 1, 3, 1, 2, 1, 1, 3, 2, 1, 2, 3, 1, 2, 1, 1, 3, 2, 1, 2, 3, 1, 2, 1};
    // The widths add up to 42 and each of the 24 entries is followed by 0.6, hence 42 + 14.4 =
    // 56.4 units.
    const double unit = area.width() / (42 * 1.6);
    // The pattern is 56.4 units wide; it stands centred in the 67.2 of the area.
    double x = area.left() + (area.width() - 56.4 * unit) / 2;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(darkInk());
    for (std::size_t i = 0; i < kBars.size(); ++i) {
        const double width = kBars[i] * unit;
        // Even entries are bars, odd ones are spaces that only move `x`: the second bar starts at
        // 2 + 0.6 + 1 + 0.6 = 4.2 units.
        if (i % 2 == 0) {
            painter.drawRect(QRectF(x, area.top(), width, area.height()));
        }
        x += width + 0.6 * unit;
    }
    painter.restore();
}

} // namespace merovin
