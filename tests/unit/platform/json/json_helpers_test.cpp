/*
 * Checks the JSON helpers, which report bad input through empty results in place of exceptions.
 * Parsing and printing must keep key order and the difference between 30 and 30.0, and the typed
 * field readers must not convert between kinds. The depth tests cover the nesting limit that
 * parseJson applies, with input nested far beyond it.
 */
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(JsonBytes, ParsesWithoutThrowingAndKeepsKeyOrderAndNumberKinds)
{
    // "z" stands before "a" so that sorted keys would show in the output.
    const auto parsed = parseJson(QByteArray(R"({"z":30,"a":30.0,"m":[1,2.5],"s":"é"})"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE((*parsed)["z"].is_number_integer());
    EXPECT_TRUE((*parsed)["a"].is_number_float());
    EXPECT_EQ(toBytes(*parsed), R"({"z":30,"a":30.0,"m":[1,2.5],"s":"é"})");

    for (const QByteArray bad : {"", "{", "{\"a\":}", "[1,]", "nul", "{} trailing", "\xFF"}) {
        EXPECT_FALSE(parseJson(bad).has_value()) << bad.toStdString();
    }
    EXPECT_EQ(parseJson(std::string_view("  null ")), Json(nullptr));
}

TEST(JsonBytes, SerialisesInvalidUtf8WithoutThrowing)
{
    // The literal is cut in two because "\xFFb" would be read as one longer hex escape. The
    // invalid byte comes out as EF BF BD, the UTF-8 form of the replacement character U+FFFD.
    const Json value = {{"k", std::string("a\xFF"
                                          "b")}};
    EXPECT_EQ(toBytes(value), "{\"k\":\"a\xEF\xBF\xBD"
                              "b\"}");
}

TEST(JsonFields, TypedReadsNeverMixKinds)
{
    // "big" is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one; jsonInt must
    // give nothing for it and not a wrapped -1.
    const Json object =
        parseJson(std::string_view(
                      R"({"int":30,"neg":-4,"double":30.0,"half":30.5,"big":18446744073709551615,"str":"30","bool":true,
            "null":null,"obj":{"x":1},"arr":[1]})"))
            .value();

    EXPECT_EQ(jsonInt(object, "int"), 30);
    EXPECT_EQ(jsonInt(object, "neg"), -4);
    // A whole-valued double is still no integer. The other way round is allowed: jsonNumber reads
    // the integer 30 as 30.0.
    EXPECT_EQ(jsonInt(object, "double"), std::nullopt);
    EXPECT_EQ(jsonInt(object, "half"), std::nullopt);
    EXPECT_EQ(jsonInt(object, "big"), std::nullopt);
    EXPECT_EQ(jsonInt(object, "str"), std::nullopt);
    EXPECT_EQ(jsonInt(object, "bool"), std::nullopt);

    EXPECT_EQ(jsonNumber(object, "double"), 30.0);
    EXPECT_EQ(jsonNumber(object, "int"), 30.0);
    EXPECT_EQ(jsonNumber(object, "str"), std::nullopt);

    EXPECT_EQ(jsonString(object, "str"), "30");
    EXPECT_EQ(jsonString(object, "int"), std::nullopt);
    EXPECT_EQ(jsonString(object, "null"), std::nullopt);
    EXPECT_EQ(jsonBool(object, "bool"), true);
    EXPECT_EQ(jsonBool(object, "int"), std::nullopt);

    ASSERT_NE(jsonObject(object, "obj"), nullptr);
    EXPECT_EQ(jsonInt(*jsonObject(object, "obj"), "x"), 1);
    EXPECT_EQ(jsonObject(object, "arr"), nullptr);
    ASSERT_NE(jsonArray(object, "arr"), nullptr);
    EXPECT_EQ(jsonArray(object, "obj"), nullptr);

    EXPECT_EQ(jsonString(object, "missing", "fallback"), "fallback");
    // The fallback stands in for a value of the wrong kind as well as for a missing key.
    EXPECT_EQ(jsonInt(object, "double", 7), 7);
    EXPECT_EQ(jsonBool(object, "missing", false), false);
    EXPECT_EQ(jsonNumber(object, "str", 1.5), 1.5);

    // Reads of a value that is not an object give nothing.
    EXPECT_EQ(jsonInt(Json::array({1}), "0"), std::nullopt);
    EXPECT_EQ(jsonString(Json("text"), "text"), std::nullopt);
}

TEST(JsonDepth, CountsNestingWithoutRecursingAndIgnoresBracketsInStrings)
{
    struct Case {
        std::string text;
        int depth;
    };
    // In the third case the brackets open as object, array, object, array, which makes 4. In the
    // fourth only the outer array and the object count: the other brackets are inside strings, and
    // the escaped quote does not end its string. In the malformed case the unmatched closers do
    // not take the count below 0, so the last opener gives 1.
    const Case cases[] = {
        {"1", 0},        {"{}", 1}, {R"({"a":[{"b":[]}],"c":{}})", 4}, {R"(["[[[[", "\"[{", {"k]}": "}}"}])", 2},
        {R"(]]]}[)", 1}, // malformed, still counted safely
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsonNestingDepth(c.text), c.depth) << c.text;
    }
    const std::string deep(1'000'000, '[');
    // With a limit of 10 the result is 11, enough to tell that the limit is passed, and not the
    // million brackets present.
    EXPECT_EQ(jsonNestingDepth(deep, 10), 11) << "counting stops just past the limit";
}

TEST(JsonDepth, ParseRefusesInputNestedPastTheLimitBeforeParsing)
{
    // For example, 2 levels give "[[]]", which is valid JSON, so that only the depth can make
    // parseJson refuse it.
    const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    EXPECT_TRUE(parseJson(nested(kMaxJsonDepth)).has_value());
    EXPECT_FALSE(parseJson(nested(kMaxJsonDepth + 1)).has_value());
    // Deep enough to overflow the stack of any recursive consumer.
    EXPECT_FALSE(parseJson(QByteArray::fromStdString(nested(300'000))).has_value());
    std::string objects;
    // The same check with objects, whose levels each need a key as well.
    for (int i = 0; i < 100'000; ++i)
        objects += "{\"a\":";
    EXPECT_FALSE(parseJson(objects + "1" + std::string(100'000, '}')).has_value());
}

} // namespace
} // namespace merovin
