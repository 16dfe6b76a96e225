#include "app/widgets/pass_preview/stamp_grids.h"

#include <algorithm>
#include <cmath>

namespace merovin {

namespace {

int ceilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

} // namespace

std::vector<int> dealIntoRows(int count, int rows)
{
    std::vector<int> lengths;
    if (rows <= 0) {
        return lengths;
    }
    for (int i = 0; i < rows; ++i) {
        lengths.push_back(count / rows + (i < count % rows ? 1 : 0));
    }
    return lengths;
}

std::vector<int> classicStampRows(int count)
{
    if (count <= 0) {
        return {};
    }
    if (count <= 5) {
        return {count};
    }
    const int first = ceilDiv(count, 2);
    return {first, count - first};
}

ClassicStampStrip classicStampStrip(int count, const QRectF& box)
{
    constexpr double kSlotGap = 8;
    constexpr double kRowGap = 6;
    ClassicStampStrip strip;
    const std::vector<int> rows = classicStampRows(count);
    if (rows.empty()) {
        return strip;
    }
    const int columns = rows.front();
    const int rowCount = int(rows.size());
    const double byWidth = (box.width() - (columns - 1) * kSlotGap) / columns;
    const double byHeight = (box.height() - (rowCount - 1) * kRowGap) / rowCount;
    const double size = std::clamp(std::min(byWidth, byHeight), 10.0, 46.0);
    strip.slotSize = size;
    const double totalHeight = rowCount * size + (rowCount - 1) * kRowGap;
    double top = box.top() + (box.height() - totalHeight) / 2;
    int index = 0;
    for (const int length : rows) {
        const double rowWidth = length * size + (length - 1) * kSlotGap;
        const double left = box.left() + (box.width() - rowWidth) / 2;
        strip.rows.emplace_back(left, top, rowWidth, size);
        for (int k = 0; k < length; ++k) {
            strip.places.push_back({index++, left + k * (size + kSlotGap), top, size});
        }
        top += size + kRowGap;
    }
    return strip;
}

std::vector<PosterStampSlot> posterStampGrid(int count, double side, double cardWidth)
{
    const int n = std::max(count, 1);
    const double a = side;
    const double largest = 0.19 * a;
    const double gap = 0.028 * a;
    const double bandTop = 0.11 * a;
    const double bandHeight = a - 0.11 * a - 0.59 * a;
    const double free = 0.165 * a;
    int best = 1;
    double bestSize = -1;
    for (int i = 1; i <= n; ++i) {
        const int k = ceilDiv(n, i);
        const double size =
            std::floor(std::min({(a - 2 * free - (k - 1) * gap) / k, (bandHeight - (i - 1) * gap) / i, largest}));
        if (size > bestSize) {
            bestSize = size;
            best = i;
        }
    }
    const double s = bestSize;
    const std::vector<int> rows = dealIntoRows(n, best);
    const double top = bandTop + (bandHeight - (best * s + (best - 1) * gap)) / 2;
    std::vector<PosterStampSlot> places;
    int index = 0;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const int m = rows[j];
        const double x0 = (a - (m * s + (m - 1) * gap)) / 2 - (a - cardWidth) / 2;
        for (int k = 0; k < m; ++k) {
            places.push_back({index++, x0 + k * (s + gap), top + double(j) * (s + gap), s});
        }
    }
    return places;
}

std::vector<PosterStampSlot> googleHeroStampGrid(int count)
{
    constexpr double kWidth = 1032;
    constexpr double kInnerWidth = 912;
    constexpr double kInnerHeight = 692;
    constexpr double kInset = 60;
    constexpr double kGapRatio = 0.17;
    constexpr double kLargest = 381;
    const int n = std::max(count, 1);
    int rows = 1;
    int columns = n;
    double best = -1;
    for (int i = 1; i <= std::min(n, 4); ++i) {
        const int c = ceilDiv(n, i);
        const double size =
            std::min({kInnerWidth / (c + kGapRatio * (c - 1)), kInnerHeight / (i + kGapRatio * (i - 1)), kLargest});
        if (size > best) {
            best = size;
            rows = i;
            columns = c;
        }
    }
    std::vector<int> lengths;
    for (int left = n; left > 0; left -= std::min(columns, left)) {
        lengths.push_back(std::min(columns, left));
    }
    const double s = std::max(1.0, std::floor(std::min({kInnerWidth / (kGapRatio * (columns - 1) + columns),
                                                        kInnerHeight / (kGapRatio * (rows - 1) + rows), kLargest})));
    double g = std::floor(kGapRatio * s);
    if (columns > 1) {
        g = std::min(g, std::floor((kInnerWidth - columns * s) / (columns - 1)));
    }
    g = std::max(g, 0.0);
    const int rowCount = int(lengths.size());
    const double top = std::floor((kInnerHeight - (rowCount * s + (rowCount - 1) * g)) / 2);
    std::vector<PosterStampSlot> places;
    int index = 0;
    for (int j = 0; j < rowCount; ++j) {
        const int m = lengths[j];
        const double x0 = std::floor((kWidth - (m * s + (m - 1) * g)) / 2);
        for (int k = 0; k < m; ++k) {
            places.push_back({index++, x0 + k * (s + g), top + kInset + j * (s + g), s});
        }
    }
    return places;
}

} // namespace merovin
