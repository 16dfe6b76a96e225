/*
 * Checks the rules for freezing a pass, editing a member's fields and opening a stored
 * verification document, using literal input and no network. The freeze functions receive the
 * start instant in milliseconds and the zone as arguments, so the expected dates depend neither on
 * the clock nor on the machine's own zone. The same duration text goes through the field check and
 * the preview, and a text refused by the first has to give no preview in the second.
 */
#include "app/models/member_edit_rules.h"
#include "app/models/pass_freeze_rules.h"
#include "app/models/verification_document_link.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;

namespace {

// The zone must observe daylight saving time, because the October case relies on the clocks going
// back.
const LocalZone kZagreb = LocalZone::fromId("Europe/Zagreb");

QDateTime local(QDate date, QTime time)
{
    return kZagreb.at(date, time);
}

} // namespace

TEST(FreezeDates, ValidFromIsTheResumeDayAndTheExpiryMovesByTheDays)
{
    const QDateTime until = local(QDate(2025, 6, 30), QTime(18, 0));
    struct Case {
        const char* name;
        QDateTime start;
        bool endOfDay;
        QDateTime from;
        QDateTime newUntil;
    };
    // The old expiry, 30 June 18:00, moves by seven days to 7 July whatever the start is. The
    // start only decides the resume day: 10 June gives 17 June and 13 June gives 20 June, both at
    // midnight. With endOfDay, only the expiry's time of day changes, to the last millisecond of 7
    // July.
    const std::vector<Case> cases = {
        {"7 days from today", local(QDate(2025, 6, 10), QTime(9, 30)), false, local(QDate(2025, 6, 17), QTime(0, 0)),
         local(QDate(2025, 7, 7), QTime(18, 0))},
        {"7 days from 3 days ahead", local(QDate(2025, 6, 13), QTime(9, 30)), false,
         local(QDate(2025, 6, 20), QTime(0, 0)), local(QDate(2025, 7, 7), QTime(18, 0))},
        {"end of day", local(QDate(2025, 6, 10), QTime(9, 30)), true, local(QDate(2025, 6, 17), QTime(0, 0)),
         local(QDate(2025, 7, 7), QTime(23, 59, 59, 999))},
    };
    for (const Case& c : cases) {
        const FreezeDates dates = freezeDates(until, 7, c.start.toMSecsSinceEpoch(), c.endOfDay, kZagreb);
        EXPECT_EQ(dates.validFrom, c.from) << c.name;
        EXPECT_EQ(dates.validUntil, c.newUntil) << c.name;
    }
    // Exact 24-hour steps over the autumn change: the time of day moves back an hour.
    const QDateTime beforeChange = local(QDate(2025, 10, 20), QTime(12, 0));
    const FreezeDates acrossDst = freezeDates(beforeChange, 7, beforeChange.toMSecsSinceEpoch(), false, kZagreb);
    EXPECT_EQ(acrossDst.validUntil, local(QDate(2025, 10, 27), QTime(11, 0)));
    // The resume moment is set to local midnight, so the hour that shifts the expiry to 11:00 does
    // not show here.
    EXPECT_EQ(acrossDst.validFrom, local(QDate(2025, 10, 27), QTime(0, 0)));
}

TEST(FreezeDuration, FieldCheckAndPreview)
{
    // Blank text counts as missing, not as malformed, and 365 is the last accepted value. The
    // twenty-digit number does not fit in 64 bits, so it is reported as invalid, whereas 366 is
    // readable and reported as too long.
    EXPECT_EQ(checkFreezeDuration(QString()), FreezeDurationCheck::required);
    EXPECT_EQ(checkFreezeDuration(QStringLiteral("  ")), FreezeDurationCheck::required);
    EXPECT_EQ(checkFreezeDuration(QStringLiteral("0")), FreezeDurationCheck::invalid);
    EXPECT_EQ(checkFreezeDuration(QStringLiteral("365")), FreezeDurationCheck::accepted);
    EXPECT_EQ(checkFreezeDuration(QStringLiteral("366")), FreezeDurationCheck::tooLong);
    EXPECT_EQ(checkFreezeDuration(QStringLiteral("99999999999999999999")), FreezeDurationCheck::invalid);

    const qint64 now = local(QDate(2025, 6, 10), QTime(9, 30)).toMSecsSinceEpoch();
    const qint64 untilMs = local(QDate(2025, 6, 30), QTime(18, 0)).toMSecsSinceEpoch();
    const Map integerExpiry{{"customFields", Map{{"validUntil", int64_t(untilMs)}}}};
    // The three dates are the start, the resume day and the new expiry: 10 June, 10 + 7 = 17 June,
    // and 30 June + 7 = 7 July.
    EXPECT_EQ(freezePreviewOf(integerExpiry, QStringLiteral("7"), now, kZagreb),
              (FreezePreview{QDate(2025, 6, 10), QDate(2025, 6, 17), QDate(2025, 7, 7)}));
    // An expiry stored as date text under templateFields also serves when the pass has no
    // customFields.
    const Map templateExpiry{{"templateFields", Map{{"validUntil", "2025-06-30"}}}};
    EXPECT_TRUE(freezePreviewOf(templateExpiry, QStringLiteral("3"), now, kZagreb).has_value());
    // A dash is no date to move, so there is nothing to preview even though the duration itself is
    // valid.
    const Map staff{{"customFields", Map{{"validUntil", "-"}}}};
    EXPECT_FALSE(freezePreviewOf(staff, QStringLiteral("7"), now, kZagreb).has_value());
    EXPECT_FALSE(freezePreviewOf(integerExpiry, QStringLiteral("0"), now, kZagreb).has_value());
    // A duration the field refuses previews nothing (no unreadable dates beside its error).
    for (const char* refused : {"366", "99999999999", "9999999999999999999999"}) {
        // The second text exceeds 32 bits and the third exceeds 64 bits. A conversion that wrapped
        // round could land between 1 and 365 and produce a believable but false preview.
        EXPECT_FALSE(freezePreviewOf(integerExpiry, QString::fromLatin1(refused), now, kZagreb).has_value()) << refused;
    }
}

TEST(EditMemberRules, FieldRolesRequiredFlagsAndOfferedFields)
{
    struct Case {
        const char* id;
        const char* type;
        EditFieldRole role;
    };
    // The id or the type can settle the role: "contact" becomes an email field through its type,
    // while "hotel_room" is a phone field although its type is "number". Upper-case "TEL" is
    // matched as well. A field that fits none of these roles is offered as an extra one.
    const std::vector<Case> cases = {
        {"companyName", "text", EditFieldRole::name}, {"fullName", "", EditFieldRole::name},
        {"contact", "email", EditFieldRole::email},   {"hotel_room", "number", EditFieldRole::phone},
        {"mobile", "TEL", EditFieldRole::phone},      {"birthday", "bday", EditFieldRole::offered},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editFieldRoleOf(QString::fromUtf8(c.id), QString::fromUtf8(c.type)), c.role) << c.id;
    }
    // Only a boolean true makes a field required, so "yes" leaves the phone optional. The bare
    // string is skipped as it is no field, and hotel_room is not offered because it has the phone
    // role, which leaves birthday alone.
    const std::vector<Value> form{Value(Map{{"id", "companyName"}, {"required", true}}),
                                  Value(Map{{"id", "email"}, {"type", "email"}, {"required", true}}),
                                  Value(Map{{"id", "phone"}, {"required", "yes"}}),
                                  Value("not a field"),
                                  Value(Map{{"id", "hotel_room"}}),
                                  Value(Map{{"id", "birthday"}, {"type", "bday"}})};
    const EditFormPlan plan = editFormPlanOf(form);
    EXPECT_TRUE(plan.nameRequired);
    EXPECT_TRUE(plan.emailRequired);
    EXPECT_FALSE(plan.phoneRequired);
    ASSERT_EQ(plan.offered.size(), 1u);
    EXPECT_EQ(recordText(plan.offered[0], "id"), QStringLiteral("birthday"));
}

TEST(EditMemberRules, BirthdaysBecomeEpochMillisAndOnlyChangedKeysAreSaved)
{
    // The text is trimmed and read as local midnight in the given zone, so another zone would
    // store a different number. Text not in year-month-day order stays as typed, and an ISO date
    // in a plain text field is not converted.
    EXPECT_EQ(editedFieldValue(QStringLiteral("bday"), QStringLiteral(" 1990-05-17 "), kZagreb),
              Value(int64_t(local(QDate(1990, 5, 17), QTime(0, 0)).toMSecsSinceEpoch())));
    EXPECT_EQ(editedFieldValue(QStringLiteral("Birthdate"), QStringLiteral("17.05.1990"), kZagreb),
              Value("17.05.1990"));
    EXPECT_EQ(editedFieldValue(QStringLiteral("date_of_birth"), QString(), kZagreb), Value(""));
    EXPECT_EQ(editedFieldValue(QStringLiteral("text"), QStringLiteral("1990-05-17"), kZagreb), Value("1990-05-17"));

    const Map loaded{{"id", "m1"}, {"name", "Ana"}, {"email", "ana@example.com"}, {"room", "12"}};
    const Map edited{{"id", "m1"},   {"name", "Ana Horvat"}, {"email", "ana@example.com"},
                     {"room", "12"}, {"phone", ""},          {"plate", "ZG-1"}};
    // The changed name and the new plate are saved. The phone is empty and was not loaded before,
    // so it counts as unchanged and no blank key is written.
    EXPECT_EQ(changedMemberFields(loaded, edited), (Map{{"name", "Ana Horvat"}, {"plate", "ZG-1"}}));
    EXPECT_TRUE(isEditableEmail(QStringLiteral("a@b.co")));
    EXPECT_FALSE(isEditableEmail(QStringLiteral("a@b")));
}

TEST(VerificationDocumentLinks, DirectExchangedOrRefused)
{
    const QList<QUrl> backEnd{QUrl(QStringLiteral("http://127.0.0.1:8099"))};
    using Kind = VerificationDocumentLink::Kind;
    struct Case {
        const char* stored;
        Kind kind;
        const char* path;
    };
    // Plain http is accepted only for the listed back end, and the port has to match: 8099 passes
    // and 9000 is refused. Document links of the API are exchanged through a path without the
    // "/api" prefix, and one with no id after the last slash is refused. The escapes must stay
    // encoded, since decoding a%2Fb%3Fc would give a/b?c, an extra path segment and a query.
    const std::vector<Case> cases = {
        {"https://cdn.example.com/docs/id.png", Kind::direct, ""},
        {"http://127.0.0.1:8099/v0/b/docs/o/id.png", Kind::direct, ""},
        {"https://app.example.com/api/verification/document/abc123", Kind::exchange, "/verification/document/abc123"},
        {"https://app.example.com/api/verification/document/a%2Fb%3Fc", Kind::exchange,
         "/verification/document/a%2Fb%3Fc"},
        {"https://app.example.com/api/verification/document/", Kind::refused, ""},
        {"http://evil.example.com/id.png", Kind::refused, ""},
        {"http://127.0.0.1:9000/id.png", Kind::refused, ""},
        {"file:///etc/passwd", Kind::refused, ""},
        {"not a link", Kind::refused, ""},
    };
    for (const Case& c : cases) {
        const VerificationDocumentLink link = verificationDocumentLinkOf(QString::fromUtf8(c.stored), backEnd);
        EXPECT_EQ(link.kind, c.kind) << c.stored;
        EXPECT_EQ(link.requestPath, QString::fromUtf8(c.path)) << c.stored;
    }
    EXPECT_FALSE(isFetchableDocumentUrl(QUrl(QStringLiteral("file:///tmp/a.png")), backEnd));
}
