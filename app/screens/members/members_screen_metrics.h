#pragma once

namespace merovin {

// Sizes of the members page and its dialogs.
struct MembersScreenMetrics {
    int pageLoader = 72;
    int searchWidth = 300;
    int sheetWidth = 600;
    int fieldGap = 16; // between member fields
    int blockGap = 24; // before the extra fields and the pass options
    int fieldsLoader = 40;
    int fieldsLoaderPad = 32;
    int headerNameWidth = 220;
    int headerSpinner = 16;
};

inline constexpr MembersScreenMetrics kMembersScreenMetrics{};

} // namespace merovin
