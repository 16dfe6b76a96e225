/*
 * Exercises the helpers behind the compact pass form: reading facts from a template record,
 * checking contact text, and turning stamp taps and typed points into starting values. Each test
 * passes literal input and compares the result, with no state carried from one test to the next.
 */
#include "app/models/compact_pass_form.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;

TEST(CompactPassForm, TemplateFactsReadTheDesignAsTextOrMap)
{
    // The count of 8.9 must come out as 8, so the fraction is cut; rounding would give 9.
    const Map design{{"useStampCollection", true}, {"stampCount", 8.9}, {"stamp", Map{{"preview", "https://x/s.png"}}}};
    const Map asMap{{"id", "t1"}, {"type", "loyalty"}, {"pass", design}};
    const Map asText{{"id", "t1"},
                     {"type", "loyalty"},
                     {"pass", R"({"useStampCollection":true,"stampCount":8.9,"stamp":{"preview":"https://x/s.png"}})"}};
    for (const Map& record : {asMap, asText}) {
        const CompactPassTemplateFacts facts = compactPassTemplateFacts(record, Map{});
        EXPECT_EQ(facts.templateId, QStringLiteral("t1"));
        EXPECT_TRUE(facts.isLoyalty);
        EXPECT_TRUE(facts.usesStamps);
        EXPECT_FALSE(facts.usesPoints);
        EXPECT_EQ(facts.stampTotal, 8);
        EXPECT_EQ(facts.stampImageUrl, QStringLiteral("https://x/s.png"));
        EXPECT_EQ(facts.defaultLocale, QStringLiteral("hr"));
    }

    // Unreadable design text is no error: the design stays empty and the facts fall back to points
    // and a stamp total of 5. The record has no id, so id and locale come from the second map.
    const Map broken{{"type", "loyalty"}, {"pass", "{not json"}};
    const CompactPassTemplateFacts none =
        compactPassTemplateFacts(broken, Map{{"templateId", "t9"}, {"preferredLanguage", "en"}});
    EXPECT_EQ(none.templateId, QStringLiteral("t9"));
    EXPECT_FALSE(none.design.has_value());
    EXPECT_FALSE(none.usesStamps);
    EXPECT_TRUE(none.usesPoints);
    EXPECT_EQ(none.stampTotal, 5);
    EXPECT_FALSE(none.stampImageUrl.has_value());
    EXPECT_EQ(none.defaultLocale, QStringLiteral("en"));

    const Map blankPreview{{"pass", Map{{"stamp", Map{{"preview", "  "}}}}}};
    EXPECT_FALSE(compactPassTemplateFacts(blankPreview, Map{}).stampImageUrl.has_value());
    EXPECT_FALSE(compactPassTemplateFacts(blankPreview, Map{}).isLoyalty);
}

TEST(CompactPassForm, EmailAndPhoneChecks)
{
    struct Case {
        std::optional<QString> text;
        bool email;
        bool phone;
    };
    // Outer spaces are ignored in an email, but an inner space or a domain without a dot fails.
    // Phones go by digit count: 5 is too few, 6 is enough.
    const Case cases[] = {
        {std::nullopt, false, false},
        {QStringLiteral("  ana@example.com "), true, false},
        {QStringLiteral("ana@example"), false, false},
        {QStringLiteral("a na@example.com"), false, false},
        {QStringLiteral("+385 91-234 5"), false, true}, // 7 digits
        {QStringLiteral("+38 5-91"), false, false},     // 5 digits
        {QStringLiteral("123456"), false, true},
    };
    for (const Case& c : cases) {
        const std::string shown = c.text ? c.text->toStdString() : "none";
        EXPECT_EQ(compactEmailValid(c.text), c.email) << shown;
        EXPECT_EQ(compactPhoneValid(c.text), c.phone) << shown;
    }
}

TEST(CompactPassForm, StampTilesAndPoints)
{
    // The first argument is a zero-based tile, the second the current count. Tile 2 with 3 stamps
    // is the last filled one, so the tap takes it off and leaves 2; tile 6 fills up to itself and
    // gives 7.
    EXPECT_EQ(startingStampsAfterTap(2, 3), 2);
    EXPECT_EQ(startingStampsAfterTap(6, 3), 7);
    EXPECT_EQ(startingStampsAfterTap(0, 1), 0);
    EXPECT_EQ(startingStampsAfterTap(0, 0), 1);

    EXPECT_DOUBLE_EQ(startingPointsValue(QStringLiteral("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(startingPointsValue(QStringLiteral(" 40 ")), 40);
    // Text that is not one number counts as 0 points rather than as its readable prefix, 1.2.
    EXPECT_DOUBLE_EQ(startingPointsValue(QStringLiteral("1.2.3")), 0);
    EXPECT_DOUBLE_EQ(startingPointsValue(QString()), 0);
    EXPECT_EQ(startingPointsFilter(QStringLiteral("1a2.,5e")), QStringLiteral("12.5"));

    EXPECT_EQ(passFormExpiryDate(QDate(2025, 3, 5)), QStringLiteral("5.3.2025."));
}
