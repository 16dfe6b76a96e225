#include "platform/firebase/firestore/write_apply.h"
#include "platform/firebase/firestore/write_builder.h"

#include <gtest/gtest.h>
#include <limits>

using namespace merovin::firestore;

namespace {

const std::string kName = "projects/p/databases/(default)/documents/c/d";
const Timestamp kNow{1700000000, 5};

std::vector<std::string> paths(const std::optional<std::vector<FieldPath>>& mask)
{
    std::vector<std::string> out;
    for (const auto& p : mask.value_or(std::vector<FieldPath>{})) {
        out.push_back(p.canonical());
    }
    return out;
}

} // namespace

TEST(WriteBuilder, SetSplitsSentinelsIntoTransforms)
{
    const Map data{{"a", 1}, {"m", Map{{"t", Value::serverTimestamp()}, {"k", "v"}}}, {"n", Value::increment(2)}};
    const Write plain = makeSetWrite(kName, data);
    EXPECT_FALSE(plain.updateMask);
    EXPECT_EQ(plain.update.fields, (Map{{"a", 1}, {"m", Map{{"k", "v"}}}}));
    ASSERT_EQ(plain.transforms.size(), 2u);
    EXPECT_EQ(plain.transforms[0].path.canonical(), "m.t");
    EXPECT_EQ(plain.transforms[1].kind, FieldTransform::Kind::increment);
    EXPECT_TRUE(plain.currentDocument.isNone());

    const Write merged = makeSetWrite(kName, Map{{"a", 1}, {"m", Map{{"k", "v"}}}, {"gone", Value::deleteField()}},
                                      SetOptions{true, std::nullopt});
    EXPECT_EQ(paths(merged.updateMask), (std::vector<std::string>{"a", "m.k", "gone"}));
    EXPECT_EQ(merged.update.fields, (Map{{"a", 1}, {"m", Map{{"k", "v"}}}}));

    EXPECT_THROW(makeSetWrite(kName, Map{{"x", Value::deleteField()}}), std::invalid_argument);
    EXPECT_THROW(makeSetWrite(kName, Map{{"x", Array{Value::serverTimestamp()}}}), std::invalid_argument);
}

TEST(WriteBuilder, UpdateUsesDottedPathsAndRequiresTheDocument)
{
    const Write w = makeUpdateWrite(kName, Map{{"address.city", "Lyon"},
                                               {"count", Value::increment(1)},
                                               {"old", Value::deleteField()},
                                               {"m", Map{{"x", 1}}}});
    EXPECT_EQ(paths(w.updateMask), (std::vector<std::string>{"address.city", "old", "m"}));
    EXPECT_EQ(w.update.fields, (Map{{"address", Map{{"city", "Lyon"}}}, {"m", Map{{"x", 1}}}}));
    ASSERT_EQ(w.transforms.size(), 1u);
    EXPECT_EQ(w.currentDocument.exists, true);
}

TEST(WriteApply, MasksReplaceOnlyTheirPaths)
{
    const Map current{{"a", 1}, {"m", Map{{"k", "old"}, {"j", 2}}}, {"old", true}};
    const Write w = makeUpdateWrite(kName, Map{{"m.k", "new"}, {"old", Value::deleteField()}, {"z", 3}});
    const auto outcome = applyWrite(current, w, kNow);
    ASSERT_TRUE(outcome.fields);
    EXPECT_EQ(*outcome.fields, (Map{{"a", 1}, {"m", Map{{"k", "new"}, {"j", 2}}}, {"z", 3}}));

    const Write replace = makeSetWrite(kName, Map{{"only", 1}});
    EXPECT_EQ(*applyWrite(current, replace, kNow).fields, (Map{{"only", 1}}));
    EXPECT_FALSE(applyWrite(current, makeDeleteWrite(kName), kNow).fields);
}

TEST(WriteApply, Transforms)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<Value> current;
        Value sentinel;
        Value expected;
    };
    const Case cases[] = {
        {std::nullopt, Value::increment(2), 2},
        {Value(5), Value::increment(2), 7},
        {Value(5), Value::increment(0.5), 5.5},
        {Value(5.5), Value::increment(1), 6.5},
        {Value("text"), Value::increment(1), 1},
        {Value(std::numeric_limits<int64_t>::max()), Value::increment(1), std::numeric_limits<int64_t>::max()},
        {Value(std::numeric_limits<int64_t>::min()), Value::increment(-1), std::numeric_limits<int64_t>::min()},
        {Value(inf), Value::increment(1), inf},
        {std::nullopt, Value::serverTimestamp(), kNow},
        {Value("x"), Value::serverTimestamp(), kNow},
        {std::nullopt, Value::arrayUnion({"a"}), Array{"a"}},
        {Value(Array{1, "a"}), Value::arrayUnion({1.0, "b", "b"}), Array{1, "a", "b"}},
        {Value("x"), Value::arrayUnion({1}), Array{1}},
        {Value(Array{1, 2, 1, 3}), Value::arrayRemove({1.0, 3}), Array{2}},
        {std::nullopt, Value::arrayRemove({1}), Array{}},
    };
    for (const auto& c : cases) {
        Map current;
        if (c.current) {
            current.set("f", *c.current);
        }
        const Write w = makeSetWrite(kName, Map{{"f", c.sentinel}}, SetOptions{true, std::nullopt});
        const auto outcome = applyWrite(current, w, kNow);
        EXPECT_EQ(*outcome.fields->find("f"), c.expected);
        ASSERT_EQ(outcome.transformResults.size(), 1u);
        EXPECT_EQ(outcome.transformResults[0], c.expected);
    }
}

TEST(WriteApply, Preconditions)
{
    const Document existing{kName, Map{}, Timestamp{1, 0}, Timestamp{2, 0}};
    EXPECT_TRUE(preconditionHolds({}, std::nullopt));
    EXPECT_TRUE(preconditionHolds({true, std::nullopt}, existing));
    EXPECT_FALSE(preconditionHolds({true, std::nullopt}, std::nullopt));
    EXPECT_FALSE(preconditionHolds({false, std::nullopt}, existing));
    EXPECT_TRUE(preconditionHolds({std::nullopt, Timestamp{2, 0}}, existing));
    EXPECT_FALSE(preconditionHolds({std::nullopt, Timestamp{2, 1}}, existing));

    using Failure = PreconditionFailure;
    const Timestamp stored{2, 0};
    EXPECT_EQ(preconditionFailure({true, std::nullopt}, false, std::nullopt), Failure::missing);
    EXPECT_EQ(preconditionFailure({false, std::nullopt}, true, stored), Failure::exists);
    EXPECT_EQ(preconditionFailure({std::nullopt, stored}, false, std::nullopt), Failure::missing);
    EXPECT_EQ(preconditionFailure({std::nullopt, Timestamp{2, 1}}, true, stored), Failure::updateTimeDiffers);
    EXPECT_EQ(preconditionFailure({std::nullopt, stored}, true, std::nullopt), Failure::updateTimeDiffers);
    EXPECT_EQ(preconditionFailure({true, stored}, true, stored), std::nullopt);
}
