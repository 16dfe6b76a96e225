/*
 * Checks the plain functions behind the template hub: the grid layout chosen from two widths, the
 * preview address read out of a loose map, and the web address built from a base and an id. The
 * calls share no state, so the order of the checks carries no meaning.
 */
#include "app/screens/templates/template_hub_rules.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;

TEST(TemplateHubLayout, PicksColumnsAndSpacingByWindowAndGridWidth)
{
    struct Case {
        int window;
        int grid;
        TemplateHubLayout expected;
    };
    // Both widths matter. A 1200 window gives four columns with a 1152 grid but one with a 499
    // grid, while the other values stay those of the 1200 window.
    const std::vector<Case> cases = {
        {599, 551, {1, 2.0, 16, true}},   {600, 552, {2, 1.5, 24, false}},   {899, 851, {2, 1.5, 24, false}},
        {900, 852, {3, 1.3, 24, false}},  {1200, 1152, {4, 1.2, 24, false}}, {1920, 1872, {4, 1.2, 24, false}},
        {1200, 499, {1, 1.2, 24, false}}, {700, 480, {1, 1.5, 24, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(templateHubLayout(c.window, c.grid), c.expected) << c.window << " / " << c.grid;
    }
}

TEST(TemplateHubRules, ReadsThePreviewAndBuildsTheEncodedHttpsWebAddress)
{
    EXPECT_EQ(templatePreviewUrl(Map{{"icon", Map{{"preview", "i.png"}}}, {"logo", Map{{"preview", "l.png"}}}}),
              "i.png");
    // An icon that is not a map is passed over, and the logo's preview is taken.
    EXPECT_EQ(templatePreviewUrl(Map{{"icon", "i.png"}, {"logo", Map{{"preview", "l.png"}}}}), "l.png");
    EXPECT_EQ(templatePreviewUrl(Map{{"icon", Map{{"preview", 3}}}}), "");
    EXPECT_EQ(templatePreviewUrl(Map{}), "");

    EXPECT_EQ(templateWebAddress("https://app.example.com", "tpl-1")->toString(),
              "https://app.example.com/app/template/tpl-1/overview");
    EXPECT_EQ(templateWebAddress("https://app.example.com:8443", "a/b?c#d")->toString(QUrl::FullyEncoded),
              "https://app.example.com:8443/app/template/a%2Fb%3Fc%23d/overview");
    EXPECT_FALSE(templateWebAddress("http://app.example.com", "tpl-1"));
    EXPECT_EQ(templateWebAddress("http://127.0.0.1:18116", "tpl-1")->toString(),
              "http://127.0.0.1:18116/app/template/tpl-1/overview");
    // The host must match as a whole; starting with the loopback address is not enough for plain
    // http.
    EXPECT_FALSE(templateWebAddress("http://127.0.0.1.example.com", "tpl-1"));
    EXPECT_FALSE(templateWebAddress("", "tpl-1"));
    EXPECT_FALSE(templateWebAddress("javascript:alert(1)", "tpl-1"));
    EXPECT_FALSE(templateWebAddress("https://app.example.com", ""));
}
