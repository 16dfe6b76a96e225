/*
 * Pins down the document value model: typed values, ordered maps, sentinels, timestamps and field
 * paths. Values must keep the exact type they were built with, and text forms must survive a parse
 * and a print. The last test works on one map step by step, so each of its checks depends on the
 * edits above it.
 */
#include "platform/json/document_value.h"
#include "platform/json/field_path.h"

#include <gtest/gtest.h>

using namespace merovin::firestore;

TEST(DocumentValue, NumbersAndTimestampsKeepTheirTypes)
{
    EXPECT_EQ(Value(30).type(), Value::Type::integer);
    EXPECT_EQ(Value(30.0).type(), Value::Type::double_);
    EXPECT_EQ(Value(Timestamp{30, 0}).type(), Value::Type::timestamp);
    // Equality compares the type too, so equal numbers of different kinds are different values.
    EXPECT_NE(Value(30), Value(30.0));
    EXPECT_NE(Value("a"), Value(Bytes{"a"}));
    // Without a constructor for it, a string literal would convert to bool, since C++ prefers that
    // built-in conversion to one that makes a std::string.
    EXPECT_EQ(Value("a").type(), Value::Type::string); // not bool
    EXPECT_EQ(Value(int64_t{1} << 62).asInteger(), int64_t{1} << 62);
}

TEST(DocumentValue, MapKeepsInsertionOrderAndReplacesInPlace)
{
    Map map{{"z", 1}, {"a", 2}, {"m", 3}};
    // "a" keeps its second place with the new value, while the unknown key "b" goes to the end.
    map.set("a", 20);
    map.set("b", 4);
    std::vector<std::string> keys;
    for (const auto& e : map) {
        keys.push_back(e.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "b"}));
    EXPECT_EQ(*map.find("a"), Value(20));
    EXPECT_TRUE(map.erase("z"));
    EXPECT_FALSE(map.erase("z"));
    EXPECT_EQ(map.size(), 3u);
}

TEST(DocumentValue, SentinelsAreFoundWhereverTheyAre)
{
    Value plain = Map{{"a", Array{1, 2}}, {"b", Map{{"c", "x"}}}};
    EXPECT_FALSE(plain.containsSentinel());
    Value nested = Map{{"b", Map{{"c", Value::serverTimestamp()}}}};
    EXPECT_TRUE(nested.containsSentinel());
    // The operand must be a number; a string is refused when the sentinel is made.
    EXPECT_THROW(Value::increment("x"), std::invalid_argument);
    EXPECT_EQ(Value::increment(2).asSentinel().operands.front(), Value(2));
}

TEST(Timestamp, Rfc3339BothWays)
{
    struct Case {
        const char* text;
        int64_t seconds;
        int32_t nanos;
        const char* canonical;
    };
    // The canonical text is in UTC with no fraction or with 3, 6 or 9 digits, so ".5" at
    // 13:34:56+01:00 prints as 12:34:56.500Z. Nanos count forward from the second even before
    // 1970: half a second before the epoch is -1 s plus 500000000 ns.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0, 0, "1970-01-01T00:00:00Z"},
        {"2024-02-29T12:34:56.789Z", 1709210096, 789000000, "2024-02-29T12:34:56.789Z"},
        {"2024-02-29T12:34:56.000001Z", 1709210096, 1000, "2024-02-29T12:34:56.000001Z"},
        {"2024-02-29T12:34:56.123456789Z", 1709210096, 123456789, "2024-02-29T12:34:56.123456789Z"},
        {"2024-02-29T13:34:56.5+01:00", 1709210096, 500000000, "2024-02-29T12:34:56.500Z"},
        {"1969-12-31T23:59:59.5Z", -1, 500000000, "1969-12-31T23:59:59.500Z"},
    };
    for (const auto& c : cases) {
        auto parsed = Timestamp::parseRfc3339(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->seconds, c.seconds) << c.text;
        EXPECT_EQ(parsed->nanos, c.nanos) << c.text;
        EXPECT_EQ(parsed->toRfc3339(), c.canonical);
    }
    // Refused are the empty text, a day that does not exist, a missing zone, a space in place of
    // the T, a point without digits, a tenth fraction digit and hour 25.
    for (const char* bad : {"", "2024-02-30T00:00:00Z", "2024-01-01T00:00:00", "2024-01-01 00:00:00Z",
                            "2024-01-01T00:00:00.Z", "2024-01-01T00:00:00.1234567890Z", "2024-01-01T25:00:00Z"}) {
        EXPECT_FALSE(Timestamp::parseRfc3339(bad)) << bad;
    }
    // Seconds round down and not towards zero: -1500 ms is -2 s plus 500 ms, which keeps nanos
    // positive.
    EXPECT_EQ(Timestamp::fromMillis(-1500), (Timestamp{-2, 500000000}));
    EXPECT_EQ(Timestamp::fromMillis(-1500).toMillis(), -1500);
}

TEST(FieldPath, ParsesDottedAndQuotedPaths)
{
    struct Case {
        const char* text;
        std::vector<std::string> segments;
        const char* canonical;
    };
    // Backticks make a dot or a hyphen part of the name, so "`a.b`.c" has two segments. Inside
    // them a backslash escapes a backtick. The canonical form keeps the quotes where the name
    // needs them, as with a leading digit.
    const Case cases[] = {
        {"a", {"a"}, "a"},
        {"address.city", {"address", "city"}, "address.city"},
        {"`user-id`.x", {"user-id", "x"}, "`user-id`.x"},
        {"`a.b`.c", {"a.b", "c"}, "`a.b`.c"},
        {"`back\\`tick`", {"back`tick"}, "`back\\`tick`"},
        {"`9lives`", {"9lives"}, "`9lives`"},
        {"__name__", {"__name__"}, "__name__"},
    };
    for (const auto& c : cases) {
        auto path = FieldPath::tryParse(c.text);
        ASSERT_TRUE(path) << c.text;
        EXPECT_EQ(path->segments(), c.segments) << c.text;
        EXPECT_EQ(path->canonical(), c.canonical);
        // The canonical text must parse back to the same path, or a stored path could come to mean
        // another field.
        EXPECT_EQ(FieldPath::parse(path->canonical()), *path);
    }
    for (const char* bad : {"", ".", "a.", ".a", "a..b", "`open", "`a`b"}) {
        EXPECT_FALSE(FieldPath::tryParse(bad)) << bad;
    }
}

TEST(FieldPath, LooksUpSetsAndErasesNestedFields)
{
    Map fields{{"a", Map{{"b", 1}}}, {"s", "text"}};
    EXPECT_EQ(*lookupField(fields, FieldPath::parse("a.b")), Value(1));
    // "s" holds a string, so there is nothing to step into; the lookup gives null just as for a
    // missing key.
    EXPECT_EQ(lookupField(fields, FieldPath::parse("s.x")), nullptr);
    EXPECT_EQ(lookupField(fields, FieldPath::parse("a.c")), nullptr);
    // "a" has no "c" yet, so the map between is created, and "b" beside it stays.
    setField(fields, FieldPath::parse("a.c.d"), 2);
    setField(fields, FieldPath::parse("s.x"), 3); // replaces the string with a map
    EXPECT_EQ(*lookupField(fields, FieldPath::parse("a.c.d")), Value(2));
    EXPECT_EQ(*lookupField(fields, FieldPath::parse("s.x")), Value(3));
    EXPECT_TRUE(eraseField(fields, FieldPath::parse("a.b")));
    EXPECT_FALSE(eraseField(fields, FieldPath::parse("a.b")));
    // With "a.b" erased, one leaf is left under each top-level key, in the order of the map. The
    // size is asserted because the next lines index into the list.
    const auto leaves = leafPaths(fields);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves[0].canonical(), "a.c.d");
    EXPECT_EQ(leaves[1].canonical(), "s.x");
}
