/*
 * Pins down how parseAiDraftFrame turns the text of one frame into a progress, result or failure
 * event. Malformed input has three outcomes: frames without a usable object or type give no event,
 * loose optional entries are skipped, and wrongly typed members of the known frames throw
 * AiFrameFormatError. A result without a draft object is a case of its own and becomes a failure
 * event. Most tests go through eventAs, which checks the kind of event before its members are
 * compared.
 */
#include "app/models/ai_draft_events.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

// Returns the event as T, or a default T after recording the failure. The fallback keeps std::get
// from throwing, so the remaining expectations still run and report.
template <typename T>
T eventAs(const QString& frame)
{
    const std::optional<AiDraftEvent> event = parseAiDraftFrame(frame);
    EXPECT_TRUE(event.has_value()) << frame.toStdString();
    EXPECT_TRUE(event && std::holds_alternative<T>(*event)) << frame.toStdString();
    return event && std::holds_alternative<T>(*event) ? std::get<T>(*event) : T{};
}

TEST(AiDraftFrame, DropsFramesWithoutAnObjectOrAType)
{
    // A null type counts as missing and drops the frame, whereas a number as type throws, as the
    // last test shows. The final entry is cut off in the middle and is dropped too, not thrown.
    for (const char* frame : {"", "hello", "[1,2]", "\"result\"", "{}", R"({"type":null,"x":1})", "{\"type\":"}) {
        EXPECT_FALSE(parseAiDraftFrame(QString::fromUtf8(frame)).has_value()) << frame;
    }
}

TEST(AiDraftFrame, ProgressKeepsTheOtherMembersAndReadsWholeNumbersOnly)
{
    const auto found = eventAs<AiDraftProgress>(R"({"type":"found_assets","name":"Kava","assetCount":3})");
    EXPECT_EQ(found.type, QStringLiteral("found_assets"));
    // The type moves to its own field and is taken out of data, so the rest holds just the other
    // members.
    EXPECT_FALSE(found.data.contains("type"));
    EXPECT_EQ(found.businessName(), QStringLiteral("Kava"));
    EXPECT_EQ(found.assetCount(), 3);

    struct Case {
        const char* frame;
        std::optional<qint64> images;
        std::optional<QString> name;
    };
    // A count must be written as a whole number: 2 is read, but 2.0 is a floating-point value in
    // JSON parsing and gives nothing, just like 2.5 and the text "2". A wrong type here yields an
    // empty value, not an exception.
    const Case cases[] = {
        {R"({"type":"looking","images":2})", 2, std::nullopt},
        {R"({"type":"looking","images":2.5})", std::nullopt, std::nullopt},
        {R"({"type":"looking","images":"2"})", std::nullopt, std::nullopt},
        {R"({"type":"looking","images":2.0})", std::nullopt, std::nullopt},
        {R"({"type":"tool","name":7})", std::nullopt, std::nullopt},
        {R"({"type":"tool","name":"upload_file_from_url"})", std::nullopt, "upload_file_from_url"},
        {R"({"type":"whatever"})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto progress = eventAs<AiDraftProgress>(QString::fromUtf8(c.frame));
        EXPECT_EQ(progress.imageCount(), c.images) << c.frame;
        EXPECT_EQ(progress.toolName(), c.name) << c.frame;
    }
}

TEST(AiDraftFrame, ResultReadsItsMembersAndSkipsLooseEntries)
{
    // One frame mixes good and bad entries, to show that a bad entry costs itself and not the
    // whole result.
    const auto result = eventAs<AiDraftResult>(QString::fromUtf8(R"({"type":"result",
        "draft":{"name":"Kava card","pass":{"backgroundColor":"#123456"}},
        "rationale":"Warm colours","profile":{"name":"Kava"},
        "warnings":[{"message":"No logo found"},{"code":1},"bare",{"message":3}],
        "imagePreviews":{"logo":"https://cdn.example/l.png","icon":5},
        "location":{"name":"  ","address":" 1 Main St ","lat":52,"lng":4.5}})"));
    EXPECT_EQ(result.name, QStringLiteral("Kava card"));
    // The draft names no type, so this is the default.
    EXPECT_EQ(result.type, QStringLiteral("loyalty"));
    EXPECT_EQ(result.pass["backgroundColor"], "#123456");
    EXPECT_EQ(result.rationale, QStringLiteral("Warm colours"));
    EXPECT_EQ(result.profileName, QStringLiteral("Kava"));
    // Of the four warnings one survives: the second has no message, the third is not an object and
    // the fourth has a number as its message.
    EXPECT_EQ(result.warnings, QStringList{"No logo found"});
    EXPECT_EQ(result.imagePreviews, (std::map<QString, QString>{{"logo", "https://cdn.example/l.png"}}));
    ASSERT_TRUE(result.location.has_value());
    // The address is trimmed. The name holds just spaces, so it counts as absent, which does not
    // cost the location.
    EXPECT_EQ(result.location->address, QStringLiteral("1 Main St"));
    EXPECT_FALSE(result.location->name.has_value());
    EXPECT_DOUBLE_EQ(result.location->lat, 52.0);

    // Warnings that are not a list are read as an empty list, unlike the members in the last test,
    // whose wrong type throws.
    const auto bare = eventAs<AiDraftResult>(R"({"type":"result","draft":{},"warnings":"x"})");
    EXPECT_TRUE(bare.warnings.isEmpty());
    EXPECT_TRUE(bare.pass.empty());
    EXPECT_FALSE(bare.location.has_value());
}

TEST(AiDraftFrame, LocationNeedsAnAddressAndNumbers)
{
    // A location is kept whole or not at all: a blank address, a latitude given as text or a
    // missing longitude each discard it. Whole numbers are fine as coordinates, so lat 1 with lng
    // 2.5 is kept.
    const struct {
        const char* json;
        bool kept;
    } cases[] = {
        {R"({"address":"Main St","lat":1,"lng":2.5})", true},
        {R"({"address":"   ","lat":1,"lng":2})", false},
        {R"({"address":"Main St","lat":"1","lng":2})", false},
        {R"({"address":"Main St","lat":1})", false},
        {R"("Main St")", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AiDraftLocation::fromJson(Json::parse(c.json)).has_value(), c.kept) << c.json;
    }
}

TEST(AiDraftFrame, ResultWithoutADraftObjectIsTheBadShapeFailure)
{
    // A missing draft and a draft of the wrong type end the same way, as a failure the user may
    // retry.
    for (const char* frame : {R"({"type":"result"})", R"({"type":"result","draft":"x"})"}) {
        const auto failure = eventAs<AiDraftFailure>(QString::fromUtf8(frame));
        EXPECT_EQ(failure.message, QStringLiteral("The design came back in an unexpected shape. Please try again."));
        EXPECT_TRUE(failure.retryable);
        EXPECT_FALSE(failure.reconnect);
        EXPECT_EQ(failure.kind, AiErrorKind::badShape);
    }
}

TEST(AiDraftFrame, ErrorFramesTakeOnlyTrueFlags)
{
    const auto bare = eventAs<AiDraftFailure>(R"({"type":"error"})");
    EXPECT_EQ(bare.message, QStringLiteral("AI design failed."));
    EXPECT_EQ(bare.kind, AiErrorKind::requestFailed);
    EXPECT_FALSE(bare.retryable || bare.reconnect || bare.selectPage);

    // Just the JSON value true sets a flag; "yes" and 1 leave it false. A frame with its own
    // message carries no kind, while the bare frame above gets the default message and
    // requestFailed.
    const auto full = eventAs<AiDraftFailure>(
        R"({"type":"error","message":"Reconnect","retryable":"yes","reconnect":true,"selectPage":1})");
    EXPECT_EQ(full.message, QStringLiteral("Reconnect"));
    EXPECT_FALSE(full.kind.has_value());
    EXPECT_FALSE(full.retryable);
    EXPECT_TRUE(full.reconnect);
    EXPECT_FALSE(full.selectPage);
}

TEST(AiDraftFrame, AListedMemberOfTheWrongTypeIsAFormatError)
{
    // Leaving these members out is allowed, as the bare result and bare error above show; having
    // them with the wrong type throws.
    for (const char* frame :
         {R"({"type":5})", R"({"type":"result","draft":{"name":5}})", R"({"type":"result","draft":{"pass":"x"}})",
          R"({"type":"result","draft":{},"rationale":5})", R"({"type":"result","draft":{},"profile":"Kava"})",
          R"({"type":"result","draft":{},"profile":{"name":1}})", R"({"type":"result","draft":{},"imagePreviews":[]})",
          R"({"type":"result","draft":{},"location":"x"})", R"({"type":"error","message":false})"}) {
        EXPECT_THROW(parseAiDraftFrame(QString::fromUtf8(frame)), AiFrameFormatError) << frame;
    }
}

} // namespace
} // namespace merovin
