/*
 * Holds the fixed sizes of the invoices screen as one compile-time constant.
 */
#pragma once

namespace merovin {

// Sizes (pixels) of the invoices screen.
struct InvoicesMetrics {
    int loaderSize = 72;
    int bodyPadding = 16;
    int tableMinWidth = 720;
    int filterWidth = 200;
    int filterSpacing = 8;
    // This and the next two column widths take 256 of the 720 pixel minimum and leave 464.
    int statusColumnWidth = 36;
    int stornoColumnWidth = 100;
    int downloadColumnWidth = 120;
    int statusIconSize = 16;
    int detailsSpacing = 6;
};

inline constexpr InvoicesMetrics kInvoicesMetrics{};

} // namespace merovin
