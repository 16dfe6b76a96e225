#pragma once

#include <cstdint>

namespace merovin::l10n {

// Plural categories; their values index CatalogueEntry::forms.
enum class PluralCategory : std::uint8_t { zero, one, two, few, many, other };

inline constexpr int kFormCount = 6;
inline constexpr int kOtherForm = static_cast<int>(PluralCategory::other);

// One key's text in one language. A plain text or a message without plural forms is the `Other` form alone;
// a plural message supplies `Other` and whichever other categories its language gives.
struct CatalogueEntry {
    const char16_t* forms[kFormCount];
    std::int8_t countArg;  // the argument that chooses the form; -1 when there is no choice
    bool hasConstantCount; // the language counts with constantCount instead of the argument
    std::int64_t constantCount;
};

constexpr CatalogueEntry textEntry(const char16_t* text)
{
    return {{nullptr, nullptr, nullptr, nullptr, nullptr, text}, -1, false, 0};
}

constexpr CatalogueEntry pluralEntry(int countArg, bool hasConstantCount, std::int64_t constantCount,
                                     const char16_t* zero, const char16_t* one, const char16_t* two,
                                     const char16_t* few, const char16_t* many, const char16_t* other)
{
    return {{zero, one, two, few, many, other}, static_cast<std::int8_t>(countArg), hasConstantCount, constantCount};
}

} // namespace merovin::l10n
