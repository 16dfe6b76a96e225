/*
 * Checks how a stored pass record becomes a row with its status, arrivals line and menu, and how a
 * member record becomes a list of labelled extra fields and contact links. The pass tests share
 * two helpers: pass() builds the record and on() supplies the day, zone, reader ability and
 * loyalty counters, which memberPassRowOf then combines into one row. Both the day and the zone
 * are fixed, so expiry and freeze results stay the same whenever the tests run.
 */
#include "app/models/member_info_rules.h"
#include "app/models/member_pass_row.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;

namespace {

const LocalZone kZagreb = LocalZone::fromId("Europe/Zagreb");
// The dates in the cases are chosen around this day: 9 June has already run out, while a validFrom
// of 12 or 20 June still lies ahead and makes the pass frozen.
const QDate kToday(2025, 6, 10);

// The entries of extra are set on the record itself, beside customFields and not inside it. Fields
// such as templateFields or passType therefore go into extra, and membership fields go into
// custom.
Map pass(Map custom, bool isValid = true, Map extra = {})
{
    Map record{{"id", "p1"}, {"isValid", isValid}, {"customFields", std::move(custom)}};
    for (const firestore::MapEntry& entry : extra) {
        record.set(entry.key, entry.value);
    }
    return record;
}

// The context holds a pointer to the zone, which is valid for as long as the tests run because
// kZagreb has namespace scope.
PassRowContext on(bool canEmulate = false, LoyaltyFigures loyalty = {})
{
    return PassRowContext{kToday, &kZagreb, canEmulate, loyalty};
}

using Menu = QList<PassMenuItem>;
using enum PassMenuItem;

} // namespace

TEST(MemberPassRow, StatusLabelExpiryAndRenewFollowThePass)
{
    // The dot and the label are separate fields because they can differ: a staff pass past its
    // date has an expired dot and a valid label.
    struct Case {
        const char* name;
        Map pass;
        MerovinStatus dot;
        MerovinStatus label;
        bool runOut;
        bool openEnded;
        bool renew;
    };
    // Frozen takes precedence over expired, yet runOut stays true, and it is the one state here
    // that disables renewal. A staff pass past its date is both run out and open-ended. Being an
    // employee does not hide a cleared isValid flag. Ten arrivals out of ten count as expired
    // without any date, and an expiry found only in templateFields is honoured too.
    const std::vector<Case> cases = {
        {"valid", pass({{"validUntil", "2025-07-01"}}), MerovinStatus::valid, MerovinStatus::valid, false, false, true},
        {"invalid flag", pass({{"validUntil", "2025-07-01"}}, false), MerovinStatus::invalid, MerovinStatus::invalid,
         false, false, true},
        {"expired", pass({{"validUntil", "2025-06-09"}}), MerovinStatus::expired, MerovinStatus::expired, true, false,
         true},
        {"frozen wins over expired", pass({{"validUntil", "2025-06-01"}, {"validFrom", "2025-06-12"}}),
         MerovinStatus::frozen, MerovinStatus::frozen, true, false, false},
        {"open-ended dash, valid", pass({{"validUntil", "-"}}), MerovinStatus::valid, MerovinStatus::valid, false, true,
         true},
        {"staff pass past its date: red dot, label valid",
         pass({{"validUntil", "2025-06-01"}, {"isEmployeePass", "true"}}), MerovinStatus::expired, MerovinStatus::valid,
         true, true, true},
        {"employee plan, invalid flag keeps its status", pass({{"membershipType", "Employee"}}, false),
         MerovinStatus::invalid, MerovinStatus::invalid, false, true, true},
        {"arrivals used up", pass({{"membershipMaxArrivals", "10"}, {"membershipArrivals", "10"}}),
         MerovinStatus::expired, MerovinStatus::expired, true, false, true},
        {"expiry only in templateFields", pass({}, true, {{"templateFields", Map{{"validUntil", "2025-06-01"}}}}),
         MerovinStatus::expired, MerovinStatus::expired, true, false, true},
    };
    for (const Case& c : cases) {
        const MemberPassRow row = memberPassRowOf(c.pass, on());
        EXPECT_EQ(row.status, c.dot) << c.name;
        EXPECT_EQ(row.labelStatus, c.label) << c.name;
        EXPECT_EQ(row.runOut, c.runOut) << c.name;
        EXPECT_EQ(row.openEnded, c.openEnded) << c.name;
        EXPECT_EQ(row.renewEnabled, c.renew) << c.name;
    }
}

TEST(MemberPassRow, ArrivalsLineNeedsBothCountsAndAMaximumOfOne)
{
    struct Case {
        const char* name;
        Map custom;
        std::optional<PassArrivalsLine> line;
    };
    // The last member of the line turns true once the used count reaches the maximum, so 5 of 5
    // sets it and 3 of 10 does not. Counts may be text or numbers. A maximum of "0", a dash, or a
    // blank or absent used count removes the line, and so does a missing membershipType even when
    // both counts are readable.
    const std::vector<Case> cases = {
        {"below the maximum",
         {{"membershipType", "Gym"}, {"membershipMaxArrivals", "10"}, {"membershipArrivals", "3"}},
         PassArrivalsLine{3, 10, false}},
        {"equal: red",
         {{"membershipType", "Gym"}, {"membershipMaxArrivals", 5}, {"membershipArrivals", 5}},
         PassArrivalsLine{5, 5, true}},
        {"maximum 0",
         {{"membershipType", "Gym"}, {"membershipMaxArrivals", "0"}, {"membershipArrivals", "0"}},
         std::nullopt},
        {"dash",
         {{"membershipType", "Gym"}, {"membershipMaxArrivals", "-"}, {"membershipArrivals", "1"}},
         std::nullopt},
        {"used count blank",
         {{"membershipType", "Gym"}, {"membershipMaxArrivals", "4"}, {"membershipArrivals", " "}},
         std::nullopt},
        {"no used count", {{"membershipType", "Gym"}, {"membershipMaxArrivals", "4"}}, std::nullopt},
        {"no plan: no line", {{"membershipMaxArrivals", "4"}, {"membershipArrivals", "1"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        const MemberPassRow row = memberPassRowOf(pass(c.custom), on());
        EXPECT_EQ(row.arrivals, c.line) << c.name;
    }
    EXPECT_FALSE(memberPassRowOf(pass({}), on()).planName.has_value());
    EXPECT_EQ(memberPassRowOf(pass({{"membershipType", "Gym"}}), on()).planName, QStringLiteral("Gym"));
}

TEST(MemberPassRow, MenuItemsFollowFreezeValidityReaderAndLoyalty)
{
    const Map frozen = pass({{"validFrom", "2025-06-20"}});
    // pass() puts an id into each record, so it has to be erased to reach the menu without one.
    Map noId = pass({});
    noId.erase("id");
    struct Case {
        const char* name;
        Map pass;
        bool canEmulate;
        LoyaltyFigures loyalty;
        Menu menu;
    };
    // The lists are compared element by element, so the order of the items is part of the
    // expectation, with the loyalty items ahead of freeze. A validFrom in the future swaps freeze
    // for unfreeze, and the isValid flag selects invalidate or validate. Emulation needs a capable
    // reader, an id and the valid flag together; copying needs only the id.
    const std::vector<Case> cases = {
        {"valid", pass({}), false, {}, Menu{freeze, resend, copyPassId, invalidate}},
        {"invalid", pass({}, false), false, {}, Menu{freeze, resend, copyPassId, validate}},
        {"frozen", frozen, false, {}, Menu{unfreeze, resend, copyPassId, invalidate}},
        {"reader can emulate", pass({}), true, {}, Menu{freeze, resend, emulate, copyPassId, invalidate}},
        {"emulation needs the valid flag", pass({}, false), true, {}, Menu{freeze, resend, copyPassId, validate}},
        {"no id: neither emulate nor copy", noId, true, {}, Menu{freeze, resend, invalidate}},
        {"loyalty counters",
         pass({}),
         false,
         {true, true},
         Menu{updateStamps, updatePoints, freeze, resend, copyPassId, invalidate}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(memberPassRowOf(c.pass, on(c.canEmulate, c.loyalty)).menu, c.menu) << c.name;
    }
    // A link made of nothing but a space counts as no document.
    EXPECT_TRUE(memberPassRowOf(pass({}, true, {{"verificationDocumentUrl", " "}}), on()).documentUrl.isEmpty());
    EXPECT_EQ(memberPassRowOf(pass({}, true, {{"passType", "physical"}}), on()).physical, true);
}

TEST(MemberInfoRules, ExtraFieldsInStoredOrderWithFormLabelsWithoutTheProgramsOwnBookkeeping)
{
    // Only zone, visits and licence are expected to remain. The empty map, the empty array and the
    // null show that a key without content is dropped, while the id, name, creation time, plan and
    // language entries are dropped although they hold values.
    const Map member{{"id", "m1"},
                     {"name", "Ana"},
                     {"zone", "B"},
                     {"created", 1'700'000'000'000LL},
                     {"visits", 12},
                     {"prefs", Map{}},
                     {"tags", firestore::Array{}},
                     {"note", Value()},
                     {"licence", "AB12"},
                     {"membershipPlanId", "plan-1"},
                     {"membershipPlanName", "Gold"},
                     {"preferredLanguage", "hr"}};
    // The form supplies "Licence plate" for the licence key. Zone and visits have no form field,
    // so their labels are the keys with a capital first letter.
    const FormFieldList form{Map{{"id", "licence"}, {"type", "text"}, {"label", "Licence plate"}},
                             Map{{"id", "phone"}, {"type", "TEL"}, {"label", "Mobile"}}};
    const std::vector<MemberInfoField> fields = additionalMemberFields(member, form);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].label, QStringLiteral("Zone"));
    EXPECT_EQ(fields[1].label, QStringLiteral("Visits"));
    EXPECT_EQ(fields[2].label, QStringLiteral("Licence plate"));
    // A count such as 12 must not be shown as a date. The bound is exclusive at 1'000'000'000'000:
    // that exact value is still a plain number, while 1'700'000'000'000 is taken as a time.
    EXPECT_FALSE(isEpochMillisValue(fields[1].value));
    EXPECT_TRUE(isEpochMillisValue(Value(int64_t(1'700'000'000'000LL))));
    EXPECT_FALSE(isEpochMillisValue(Value(int64_t(1'000'000'000'000LL))));
    // The form stores the type as "TEL", so this match has to ignore case. A type the form does
    // not contain gives no label rather than an empty one.
    EXPECT_EQ(enrolLabelOfType(form, {QStringLiteral("tel"), QStringLiteral("phone")}), QStringLiteral("Mobile"));
    EXPECT_FALSE(enrolLabelOfType(form, {QStringLiteral("email")}).has_value());
    // Spaces, brackets and the hyphen are removed, but the leading plus is kept for dialling; the
    // chat link below drops it too.
    EXPECT_EQ(dialablePhone(QStringLiteral("+385 (91) 234-5678")), QStringLiteral("+385912345678"));
    EXPECT_EQ(whatsAppChatUrl(QString(), QStringLiteral("+385 (91) 234-5678")),
              QUrl(QStringLiteral("https://wa.me/385912345678")))
        << "digits alone, after the default prefix";
    // A configured prefix replaces the default one and is joined to the digits with a slash. All
    // digits are kept, including the 7 after "ext.", which gives 0912347.
    EXPECT_EQ(whatsAppChatUrl(QStringLiteral("https://chat.example.com/to"), QStringLiteral("091 234 ext. 7")),
              QUrl(QStringLiteral("https://chat.example.com/to/0912347")));
}
