/*
 * These tests check two steps of host start-up: turning the raw argument array into UTF-8 strings,
 * and scaling the requested window rectangle to the monitor's DPI.
 */
#include "host/utf8_arguments.h"
#include "host/window_request.h"

#include <gtest/gtest.h>

using merovin::host::argumentsFromArgv;

namespace {

struct ArgumentCase {
    // Also becomes the suffix of the test name, so it must be unique and free of spaces.
    const char* name;
    std::vector<const char*> argv;
    std::vector<std::string> expected;
};

class ArgumentConversion : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentConversion, DropsProgramNameAndKeepsPositions)
{
    const auto& c = GetParam();
    // The array has no terminating null pointer, so the conversion has to rely on the count.
    EXPECT_EQ(argumentsFromArgv(static_cast<int>(c.argv.size()), c.argv.data()), c.expected);
}

// An argument that is not valid UTF-8 becomes an empty string instead of being dropped, so those
// after it keep their index: "a", a bad byte and "b" still give three entries.
INSTANTIATE_TEST_SUITE_P(Host, ArgumentConversion,
                         ::testing::Values(ArgumentCase{"none", {"merovin"}, {}},
                                           ArgumentCase{"blank", {"merovin", "two words", "x"}, {"two words", "x"}},
                                           ArgumentCase{"nonAscii",
                                                        {"merovin", "Zo\xC3\xAB", "\xE6\x97\xA5\xE6\x9C\xAC",
                                                         "\xF0\x9F\x98\x80"},
                                                        {"Zo\xC3\xAB", "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x98\x80"}},
                                           ArgumentCase{"invalidByte", {"merovin", "a", "\xFF", "b"}, {"a", "", "b"}},
                                           ArgumentCase{"loneSurrogate", {"merovin", "\xED\xA0\x80", "c"}, {"", "c"}},
                                           ArgumentCase{"overlong", {"merovin", "\xC0\xAF"}, {""}},
                                           ArgumentCase{"truncated", {"merovin", "\xE6\x97"}, {""}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowRequest, ScalesToMonitorDpiTruncating)
{
    // The default request is the 96 DPI row, and the others multiply it by dpi / 96. At 120 DPI,
    // 10 becomes 12.5 and must give 12, where rounding would give 13.
    const struct {
        double dpi;
        int x, y, width, height;
    } cases[] = {
        {96, 10, 10, 1280, 720}, {120, 12, 12, 1600, 900}, {144, 15, 15, 1920, 1080}, {100, 10, 10, 1333, 750}};
    for (const auto& c : cases) {
        const auto scaled = merovin::host::scaleWindowRequest({}, c.dpi);
        EXPECT_EQ(scaled.x, c.x) << c.dpi;
        EXPECT_EQ(scaled.y, c.y) << c.dpi;
        EXPECT_EQ(scaled.width, c.width) << c.dpi;
        EXPECT_EQ(scaled.height, c.height) << c.dpi;
    }
}

} // namespace
