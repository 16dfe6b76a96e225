/*
 * Exercises applyWrite on in-memory documents: a test builds a Write with updateOf, applies it to
 * a stored document or to none, and compares the resulting fields and transform results. Refusals
 * arrive as a thrown DocumentServiceError, which codeOf turns into its status text, so accepted
 * and refused writes are checked the same way. kNow is both the stored documents' time and the
 * time of the write, so expected timestamps are exact.
 */
#include "tools/sandbox/firestore/document_service_error.h"
#include "tools/sandbox/firestore/write_applier.h"

#include <gtest/gtest.h>

namespace merovin::sandbox {
namespace {

using firestore::Array;
using firestore::FieldPath;
using firestore::FieldTransform;
using firestore::Map;
using firestore::Timestamp;
using firestore::Value;
using firestore::Write;

const Timestamp kNow{1'767'607'200, 123'000};

// Leaving out the mask replaces the whole document, while an empty mask touches no field; the
// tests rely on that difference.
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
    Write write =
        updateOf(Map{{"b", Map{{"x", 10}}}, {"d", 4}},
                 std::vector<FieldPath>{FieldPath::parse("b.x"), FieldPath::parse("c"), FieldPath::parse("d")});
    write.transforms.push_back({FieldPath::parse("a"), FieldTransform::Kind::increment, {1}});
    const AppliedWrite applied = applyWrite(write, current, kNow);
    ASSERT_TRUE(applied.fields);
    // b.x goes from 1 to 10 while b.y stays, c is in the mask but not in the fields and so
    // disappears, and d is added. The mask does not name a, so its old 1 survives for the
    // increment to make 2.
    EXPECT_EQ(*applied.fields, (Map{{"a", 2}, {"b", Map{{"x", 10}, {"y", 2}}}, {"d", 4}}));
    EXPECT_EQ(applied.transformResults, Array{2});

    const AppliedWrite replaced = applyWrite(updateOf(Map{{"z", true}}), current, kNow);
    EXPECT_EQ(*replaced.fields, (Map{{"z", true}}));
}

// The status a write is refused with, or "ok".
std::string codeOf(const Write& write, const std::optional<StoredDocument>& state)
{
    try {
        applyWrite(write, state, kNow);
        return "ok";
    } catch (const DocumentServiceError& error) {
        return error.status();
    }
}

TEST(WriteApplier, AnswersAsTheServiceAroundTheSharedApplication)
{
    const StoredDocument current{"members/m1", Map{{"n", 5}, {"tags", Array{"a"}}}, kNow, kNow};
    // With an empty mask, whatever changes below comes from the transforms alone.
    Write write = updateOf(Map{}, std::vector<FieldPath>{});
    write.transforms = {
        {FieldPath::parse("n"), FieldTransform::Kind::increment, {2}},
        {FieldPath::parse("tags"), FieldTransform::Kind::arrayUnion, {"b"}},
        {FieldPath::parse("tags"), FieldTransform::Kind::arrayRemove, {"a"}},
        {FieldPath::parse("at"), FieldTransform::Kind::serverTimestamp, {}},
    };
    const AppliedWrite applied = applyWrite(write, current, kNow);
    ASSERT_TRUE(applied.fields);
    // Transforms on one path build on each other in order: tags goes from [a] to [a, b] by the
    // union, then to [b] by the removal.
    EXPECT_EQ(*applied.fields, (Map{{"n", 7}, {"tags", Array{"b"}}, {"at", kNow}}));
    // Array transforms answer null; the others their value.
    EXPECT_EQ(applied.transformResults, (Array{7, Value(), Value(), kNow}));

    Write byText = updateOf(Map{});
    byText.transforms = {{FieldPath::parse("n"), FieldTransform::Kind::increment, {"x"}}};
    EXPECT_EQ(codeOf(byText, current), "INVALID_ARGUMENT");
    // An increment is refused as a plain field value; it has to come in the transforms list.
    EXPECT_EQ(codeOf(updateOf(Map{{"n", Value::increment(1)}}), current), "INVALID_ARGUMENT");
}

TEST(WriteApplier, PreconditionsRefuseWithTheServiceCodes)
{
    const StoredDocument current{"members/m1", Map{{"a", 1}}, kNow, kNow};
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
    // A required update time on a missing document reports the absence, not a failed precondition.
    EXPECT_EQ(codeOf(atVersion, std::nullopt), "NOT_FOUND");
    EXPECT_EQ(codeOf(atOtherVersion, current), "FAILED_PRECONDITION");
}

} // namespace
} // namespace merovin::sandbox
