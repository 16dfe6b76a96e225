/*
 * Checks how a write turns a stored document into its next state, with the outcome compared field
 * by field. Single transforms are run from a table, then whole writes with a mask, without one,
 * and with preconditions that may refuse them. The time is passed in rather than read from a
 * clock, so results that contain it can be compared exactly.
 */
#include "tools/sandbox/firestore/firestore_error.h"
#include "tools/sandbox/firestore/write_applier.h"

#include <gtest/gtest.h>
#include <limits>

namespace merovin::sandbox {
namespace {

using firestore::Array;
using firestore::FieldPath;
using firestore::FieldTransform;
using firestore::Map;
using firestore::Timestamp;
using firestore::Value;
using firestore::Write;

// Serves both as the time of the write and as the times of the stored documents, which is why a
// precondition on this value matches them.
const Timestamp kNow{1'767'607'200, 123'000};

TEST(WriteApplier, TransformsTable)
{
    const auto transform = [](FieldTransform::Kind kind, Array operands) {
        return FieldTransform{FieldPath::parse("f"), kind, std::move(operands)};
    };
    const Value int5(5);
    const Value dbl(1.5);
    const Value text("x");
    const Value list(Array{1, "a", 2});
    // The current value is a pointer so that null can stand for a field that does not exist. In
    // the union row "a" is already present, the first 3 is appended and the second 3 then finds it
    // there, giving 1, "a", 2, 3. In the removal row 1.0 equals the integer 1, so only 2 is left.
    struct Case {
        const char* what;
        FieldTransform transform;
        const Value* current;
        Value expected;
    } cases[] = {
        {"increment integer", transform(FieldTransform::Kind::Increment, {3}), &int5, 8},
        {"increment integer by double", transform(FieldTransform::Kind::Increment, {0.5}), &int5, 5.5},
        {"increment double by integer", transform(FieldTransform::Kind::Increment, {2}), &dbl, 3.5},
        {"increment missing", transform(FieldTransform::Kind::Increment, {2}), nullptr, 2},
        {"increment non-number", transform(FieldTransform::Kind::Increment, {2}), &text, 2},
        {"server time", transform(FieldTransform::Kind::ServerTimestamp, {}), &text, kNow},
        {"union adds only missing", transform(FieldTransform::Kind::ArrayUnion, {"a", 3, 3}), &list, Array{1, "a", 2, 3}},
        {"union on missing", transform(FieldTransform::Kind::ArrayUnion, {"a"}), nullptr, Array{"a"}},
        {"union on non-array", transform(FieldTransform::Kind::ArrayUnion, {"a"}), &text, Array{"a"}},
        {"remove every equal", transform(FieldTransform::Kind::ArrayRemove, {1.0, "a"}), &list, Array{2}},
        {"remove on missing", transform(FieldTransform::Kind::ArrayRemove, {1}), nullptr, Array{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(applyTransform(c.transform, c.current, kNow), c.expected) << c.what;
    }
    // One more would overflow a signed 64-bit integer, so the sum has to stay at the maximum.
    const Value max(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(applyTransform(transform(FieldTransform::Kind::Increment, {1}), &max, kNow), max) << "saturates";
}

// Builds a write to one fixed document. Leaving out the mask is not the same as passing an empty
// one: with no mask the fields replace the whole document.
Write updateOf(Map fields, std::optional<std::vector<FieldPath>> mask = std::nullopt)
{
    Write write;
    write.update.name = "projects/p/databases/(default)/documents/members/m1";
    write.update.fields = std::move(fields);
    write.updateMask = std::move(mask);
    return write;
}

TEST(WriteApplier, MaskReplacesOnlyItsPathsAndTransformsRunAfter)
{
    StoredDocument current{"members/m1", Map{{"a", 1}, {"b", Map{{"x", 1}, {"y", 2}}}, {"c", 3}}, kNow, kNow};
    // The mask names c but the fields do not, which deletes c. For b only x is named, so y keeps
    // its 2, and d is new.
    Write write = updateOf(Map{{"b", Map{{"x", 10}}}, {"d", 4}},
                           std::vector<FieldPath>{FieldPath::parse("b.x"), FieldPath::parse("c"), FieldPath::parse("d")});
    // Outside the mask, so the transform starts from the stored 1 and gives 2; that result is also
    // reported on its own.
    write.transforms.push_back({FieldPath::parse("a"), FieldTransform::Kind::Increment, {1}});
    const AppliedWrite applied = applyWrite(write, current, kNow);
    ASSERT_TRUE(applied.fields);
    EXPECT_EQ(*applied.fields, (Map{{"a", 2}, {"b", Map{{"x", 10}, {"y", 2}}}, {"d", 4}}));
    EXPECT_EQ(applied.transformResults, Array{2});

    // No mask: a, b and c are dropped because the write does not give them.
    const AppliedWrite replaced = applyWrite(updateOf(Map{{"z", true}}), current, kNow);
    EXPECT_EQ(*replaced.fields, (Map{{"z", true}}));
}

TEST(WriteApplier, PreconditionsRefuseWithTheServiceCodes)
{
    const StoredDocument current{"members/m1", Map{{"a", 1}}, kNow, kNow};
    // Turns both outcomes into a string, so that acceptance and each refusal are compared in the
    // same way.
    const auto codeOf = [](const Write& write, const std::optional<StoredDocument>& state) -> std::string {
        try {
            applyWrite(write, state, kNow);
            return "ok";
        } catch (const FirestoreError& error) {
            return error.status();
        }
    };
    // The fields stay empty in these writes because only the precondition decides the outcome.
    Write mustExist = updateOf(Map{});
    mustExist.currentDocument.exists = true;
    Write mustNotExist = updateOf(Map{});
    mustNotExist.currentDocument.exists = false;
    Write atVersion = updateOf(Map{});
    atVersion.currentDocument.updateTime = kNow;
    Write atOtherVersion = updateOf(Map{});
    atOtherVersion.currentDocument.updateTime = Timestamp{1, 0};

    EXPECT_EQ(codeOf(mustExist, std::nullopt), "NOT_FOUND");
    EXPECT_EQ(codeOf(mustExist, current), "ok");
    EXPECT_EQ(codeOf(mustNotExist, current), "ALREADY_EXISTS");
    EXPECT_EQ(codeOf(mustNotExist, std::nullopt), "ok");
    EXPECT_EQ(codeOf(atVersion, current), "ok");
    EXPECT_EQ(codeOf(atOtherVersion, current), "FAILED_PRECONDITION");
}

} // namespace
} // namespace merovin::sandbox
