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

// A key's texts in a generated table: offsets into the catalogue's one text blob, so the table holds no pointer
// the loader must relocate. kNoForm stands for a form the language does not give.
inline constexpr std::uint32_t kNoForm = 0xFFFFFFFFu;

struct PackedEntry {
    std::uint32_t forms[kFormCount];
    std::int8_t countArg;
    bool hasConstantCount;
    std::int64_t constantCount;
};

constexpr PackedEntry packedText(std::uint32_t text)
{
    return {{kNoForm, kNoForm, kNoForm, kNoForm, kNoForm, text}, -1, false, 0};
}

constexpr PackedEntry packedPlural(int countArg, bool hasConstantCount, std::int64_t constantCount, std::uint32_t zero,
                                   std::uint32_t one, std::uint32_t two, std::uint32_t few, std::uint32_t many,
                                   std::uint32_t other)
{
    return {{zero, one, two, few, many, other}, static_cast<std::int8_t>(countArg), hasConstantCount, constantCount};
}

// One language's generated texts: the blob of NUL-terminated texts and the entries that point into it.
struct CatalogueTable {
    const char16_t* texts;
    const PackedEntry* entries;

    constexpr const char16_t* form(int index, int form) const
    {
        const std::uint32_t at = entries[index].forms[form];
        return at == kNoForm ? nullptr : texts + at;
    }

    constexpr CatalogueEntry entry(int index) const
    {
        const PackedEntry& e = entries[index];
        return {{form(index, 0), form(index, 1), form(index, 2), form(index, 3), form(index, 4), form(index, 5)},
                e.countArg,
                e.hasConstantCount,
                e.constantCount};
    }
};

} // namespace merovin::l10n
