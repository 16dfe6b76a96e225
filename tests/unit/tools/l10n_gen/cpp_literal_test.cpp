/*
 * Checks the helpers that turn UTF-8 text into C++ source text, and the scan that sorts the braces
 * of a message into numbered arguments, named settings and problems.
 */
#include <gtest/gtest.h>

#include "tools/l10n_gen/cpp_literal.h"
#include "tools/l10n_gen/placeholder_scan.h"

namespace merovin::l10n_gen {
namespace {

TEST(CppLiteral, EscapesEverythingOutsidePrintableAscii)
{
    EXPECT_EQ(utf16Literal("Say \"hi\"\\\n"), "u\"Say \\\"hi\\\"\\\\\\n\"");
    EXPECT_EQ(utf16Literal("a\u200Fb\u00A0c\u2026"), "u\"a\\u200Fb\\u00A0c\\u2026\"");
    // Above U+FFFF the escape is a single \U with eight digits, not a surrogate pair.
    EXPECT_EQ(utf16Literal("\U0001F600"), "u\"\\U0001F600\"");
    EXPECT_THROW(utf16Literal("\xC3"), std::runtime_error);
}

TEST(CppLiteral, CommentsKeepVisibleTextAndNameInvisibleCharacters)
{
    EXPECT_EQ(commentText("\u2014 a\u200Fb\nc"), "\u2014 a\\u200Fb\\nc");
}

TEST(PlaceholderScan, FindsArgumentsSettingsAndStrayBraces)
{
    const Placeholders p = scanPlaceholders("{0} of {1}, {0} at {website}");
    // {0} stands twice in the text but once in the result.
    EXPECT_EQ(p.arguments, (std::set<int>{0, 1}));
    EXPECT_EQ(p.settings, (std::set<std::string>{"website"}));
    EXPECT_TRUE(p.problems.empty());
    EXPECT_EQ(scanPlaceholders("{0").problems.size(), 1u);
    EXPECT_EQ(scanPlaceholders("a}").problems.size(), 1u);
    // Text after the number counts as one problem.
    EXPECT_EQ(scanPlaceholders("{0, plural}").problems.size(), 1u);
}

} // namespace
} // namespace merovin::l10n_gen
