/*
 * Checks the rules behind the member screens: the search request, turning a search hit into a
 * member record, the form fields of a template, and how values reach a pass. Form fields are plain
 * maps with an id, a type and a fieldValue, and the same shape runs through the field tests and
 * the mapping tests. The mapping has two entry points, one fed by the inputs of the add-member
 * form and one by a stored member. The last test covers when a pass is sent and when it is handed
 * over by NFC.
 */
#include "app/models/enroll_field_identity.h"
#include "app/models/member_form_fields.h"
#include "app/screens/members/dialogs/add_member_template_choices.h"
#include "app/screens/members/dialogs/pass_field_mapping.h"
#include "app/screens/members/members_search.h"
#include "app/services/scan/card_scanning.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

using firestore::Map;
using firestore::Value;

Map field(std::initializer_list<firestore::MapEntry> entries)
{
    return Map(entries);
}

std::string s(const char* text)
{
    return text;
}

TEST(MembersSearchState, FacetsByTemplateCount)
{
    QStringList many;
    // One id more than the 30 that the last case expects, so it shows the cut made by
    // membersQueryTemplateIds.
    for (int i = 0; i < 31; ++i) {
        many << QStringLiteral("t%1").arg(i);
    }
    struct Case {
        const char* name;
        QStringList ids;
        std::vector<std::string> facets;
        std::size_t groupSize;
    };
    // A single template becomes a facet beside the account's. Two or more go together into one
    // filter group, and the facets then hold the account alone.
    const Case cases[] = {
        {"none", {}, {"userId:acc"}, 0},
        {"one", {QStringLiteral("t1")}, {"userId:acc", "templateId:t1"}, 0},
        {"two", {QStringLiteral("t1"), QStringLiteral("t2")}, {"userId:acc"}, 2},
        {"31", membersQueryTemplateIds(many), {"userId:acc"}, 30},
    };
    for (const Case& c : cases) {
        const search::SearchRequest request = membersSearchState(QStringLiteral("an"), c.ids, QStringLiteral("acc"));
        EXPECT_EQ(request.indexName, "members") << c.name;
        EXPECT_EQ(request.query, "an") << c.name;
        EXPECT_TRUE(request.clickAnalytics) << c.name;
        EXPECT_EQ(request.facetFilters, c.facets) << c.name;
        EXPECT_EQ(request.facetFilterGroups.size(), c.groupSize == 0 ? 0u : 1u) << c.name;
        if (c.groupSize > 0) {
            EXPECT_EQ(request.facetFilterGroups[0].size(), c.groupSize) << c.name;
            // The second id is checked because it shows that the ids keep their order inside the
            // group.
            EXPECT_EQ(request.facetFilterGroups[0][1], "templateId:" + c.ids[1].toStdString()) << c.name;
        }
    }
    // With neither an account nor a template there is nothing to filter by.
    EXPECT_TRUE(membersSearchState(QString(), {}, std::nullopt).facetFilters.empty());
}

TEST(MemberOfHit, CreatedTextsBecomeTimestamps)
{
    const qint64 ms = 1767225600123;
    struct Case {
        const char* name;
        Json created;
        std::optional<qint64> timestampMs; // none: left as it came
    };
    // The first three texts name the same instant: 01:00 at +01:00 is 00:00 UTC, and the .123 has
    // to survive as milliseconds. Only text is converted, so the same value given as a JSON number
    // stays a number, and unreadable text is kept.
    const Case cases[] = {
        {"13 digits", "1767225600123", ms},
        {"ISO with zone", "2026-01-01T01:00:00.123+01:00", ms},
        {"ISO in UTC", "2026-01-01T00:00:00.123Z", ms},
        {"unreadable", "last tuesday", std::nullopt},
        {"number", ms, std::nullopt},
    };
    for (const Case& c : cases) {
        const MemberRecord record = memberOfHit({{"objectID", "m9"}, {"name", "Ana"}, {"created", c.created}});
        // The hit's objectID becomes the record's id.
        EXPECT_EQ(recordString(record, "id"), QStringLiteral("m9")) << c.name;
        const Value* created = record.find("created");
        ASSERT_NE(created, nullptr) << c.name;
        if (c.timestampMs) {
            ASSERT_TRUE(created->isTimestamp()) << c.name;
            EXPECT_EQ(created->asTimestamp().toMillis(), *c.timestampMs) << c.name;
        } else {
            EXPECT_EQ(plainJsonOf(record)["created"], c.created) << c.name;
        }
    }
}

TEST(ActiveTemplateChoices, KeepsTheActiveOrderOnce)
{
    // The second template carries its id under templateId only; the check on choices[0] below
    // shows that the choice still answers to "id".
    const TemplateList templates = {Map{{"id", s("A")}, {"name", s("Alpha")}},
                                    Map{{"templateId", s("B")}, {"name", s("Beta")}}};
    // The ids set the order, not the template list: B comes before A, the second B is dropped, and
    // C is left out because no template has that id.
    const TemplateList choices = activeTemplateChoices(
        {QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, templates);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(templateText(choices[0], "id"), QStringLiteral("B"));
    EXPECT_EQ(templateText(choices[0], "name"), QStringLiteral("Beta"));
    EXPECT_EQ(templateText(choices[1], "id"), QStringLiteral("A"));
}

TEST(FormFieldRules, KindsAndFormShapes)
{
    struct Case {
        Map field;
        FormFieldKind adding;
        FormFieldKind editing;
    };
    // The type is compared without regard to case, so "TEL" is a phone field. Phone is the one
    // kind here that differs between adding and editing. The id "name" makes a name field even
    // with the type "text", and a field without a type is plain text.
    const Case cases[] = {
        {field({{"id", s("p")}, {"type", s("TEL")}}), FormFieldKind::phoneInput, FormFieldKind::phoneText},
        {field({{"id", s("e")}, {"type", s("email")}}), FormFieldKind::emailText, FormFieldKind::emailText},
        {field({{"id", s("name")}, {"type", s("text")}}), FormFieldKind::nameText, FormFieldKind::nameText},
        {field({{"id", s("shoe")}}), FormFieldKind::plainText, FormFieldKind::plainText},
    };
    for (const Case& c : cases) {
        // The second argument tells whether an existing member is being edited.
        EXPECT_EQ(formFieldKind(c.field, false), c.adding) << toText(plainJsonOf(c.field));
        EXPECT_EQ(formFieldKind(c.field, true), c.editing) << toText(plainJsonOf(c.field));
    }
    EXPECT_EQ(formFieldLabel(field({{"id", s("x")}}), QStringLiteral("Unnamed Field")),
              QStringLiteral("Unnamed Field"));

    const std::string fields = R"({"fields":[{"id":"shoe","type":"text"}]})";
    // The form may be stored as JSON text or as a map, and both have to give equal fields.
    const auto asText = fieldsFromTemplateData(Map{{"enrollForm", fields}});
    const auto asMap = fieldsFromTemplateData(
        Map{{"enrollForm", Map{{"fields", firestore::Array{Value(Map{{"id", s("shoe")}, {"type", s("text")}})}}}}});
    ASSERT_EQ(asText.size(), 1u);
    EXPECT_EQ(asText, asMap);
    // Valid JSON that is not an object and broken JSON both give an empty list. A record without
    // the form gives no value in enrollFormFieldList, which callers can tell apart from an empty
    // list.
    EXPECT_TRUE(fieldsFromTemplateData(Map{{"enrollForm", s("[1,2]")}}).empty());
    EXPECT_TRUE(fieldsFromTemplateData(Map{{"enrollForm", s("{oops")}}).empty());
    EXPECT_FALSE(enrollFormFieldList(Map{}).has_value());
}

TEST(EnrollEntryFields, OneFieldPerIdentityAndId)
{
    // Nine entries give five fields. " Email " is trimmed and lower-cased and takes the id
    // "email". "work" is a second e-mail, so it is kept as text. The later "email" repeats an id
    // and is dropped, as is the second "shoe". An entry with neither an id nor an e-mail type is
    // left out, like the one that isn't a map, and the id "name" turns the type into "name".
    const firestore::Array entries = {
        Value(field({{"type", s(" Email ")}})),
        Value(field({{"id", s("phoneNumber")}, {"type", s("tel")}})),
        Value(field({{
                         "id",
                         s("work"),
                     },
                     {"type", s("email")}})),
        Value(field({{"id", s("email")}, {"type", s("email")}})),
        Value(field({{"type", s("text")}})),
        Value(field({{"id", s("shoe")}, {"type", s("text")}, {"label", s("first")}})),
        Value(field({{"id", s("shoe")}, {"type", s("text")}, {"label", s("second")}})),
        Value(field({{"id", s("name")}, {"type", s("text")}})),
        Value(s("not a map")),
    };
    const FormFieldList out = enrollEntryFields(entries);
    std::vector<std::pair<std::string, std::string>> shape;
    for (const FormField& f : out) {
        shape.emplace_back(recordString(f, "id")->toStdString(), recordString(f, "type")->toStdString());
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"email", "email"}, {"phoneNumber", "tel"}, {"work", "text"}, {"shoe", "text"}, {"name", "name"}};
    EXPECT_EQ(shape, expected);
    EXPECT_EQ(recordString(out[3], "label"), QStringLiteral("first"));
}

TEST(PassFieldMapping, AddMemberTakesTheFormInputs)
{
    // A fieldValue of "custom" files the input in customFields under the field's id; another
    // fieldValue becomes the key in templateFields, so the name lands under "holder". "loose" has
    // no fieldValue and "typeless" no type, so their inputs are not used.
    const FormFieldList entry = {
        field({{"id", s("name")}, {"type", s("name")}, {"fieldValue", s("holder")}}),
        field({{"id", s("email")}, {"type", s("email")}, {"fieldValue", s("custom")}}),
        field({{"id", s("phone")}, {"type", s("tel")}, {"fieldValue", s("custom")}}),
        field({{"id", s("shoe")}, {"type", s("text")}, {"fieldValue", s("custom")}}),
        field({{"id", s("club")}, {"type", s("text")}, {"fieldValue", s("clubField")}}),
        field({{"id", s("blank")}, {"type", s("text")}, {"fieldValue", s("custom")}}),
        field({{"id", s("loose")}, {"type", s("text")}}),
        field({{"id", s("typeless")}, {"fieldValue", s("custom")}}),
    };
    AddMemberInputs inputs;
    inputs.name = QStringLiteral("  Ana Horvat ");
    inputs.email = QStringLiteral(" ana@example.com ");
    inputs.phone = QStringLiteral("+385991234567");
    inputs.custom = {{QStringLiteral("shoe"), QStringLiteral(" 42 ")},
                     {QStringLiteral("club"), QStringLiteral("North")},
                     {QStringLiteral("blank"), QStringLiteral("   ")},
                     {QStringLiteral("loose"), QStringLiteral("x")},
                     {QStringLiteral("typeless"), QStringLiteral("y")}};
    const PassFieldMaps maps = addMemberPassFields(entry, inputs);
    // Values are trimmed before they are stored, and "blank", which holds only spaces, is left
    // out.
    EXPECT_EQ(plainJsonOf(maps.templateFields), Json({{"holder", "Ana Horvat"}, {"clubField", "North"}}));
    EXPECT_EQ(plainJsonOf(maps.customFields),
              Json({{"email", "ana@example.com"}, {"phone", "+385991234567"}, {"shoe", "42"}}));

    inputs.email.reset(); // the template asks for no e-mail
    EXPECT_FALSE(addMemberPassFields(entry, inputs).customFields.contains("email"));
}

TEST(PassFieldMapping, CreatePassNeverMapsNameOrPhone)
{
    const MemberRecord member{
        {"id", s("m1")},   {"name", s("Ana")},      {"phone", s("+38599")},      {"email", s("a@b.hr")},
        {"shoe", s("42")}, {"created", int64_t(5)}, {"emailLower", s("a@b.hr")}, {"visits", int64_t(3)},
        {"empty", s("")}};
    // Name and phone are mapped nowhere, even though the form asks for them. The e-mail is found
    // by the field's type and filed under that field's id, "mail". "visits" has no fieldValue and
    // is dropped.
    const std::vector<Value> form = {
        Value(field({{"id", s("name")}, {"type", s("name")}, {"fieldValue", s("name")}})),
        Value(field({{"type", s("tel")}, {"fieldValue", s("custom")}})),
        Value(field({{"id", s("mail")}, {"type", s("email")}, {"fieldValue", s("custom")}})),
        Value(field({{"id", s("shoe")}, {"type", s("text")}, {"fieldValue", s("shoeSize")}})),
        Value(field({{"id", s("visits")}, {"type", s("text")}})),
    };
    PassFieldMaps maps = memberPassFields(form, member);
    EXPECT_EQ(plainJsonOf(maps.templateFields), Json({{"shoeSize", "42"}}));
    EXPECT_EQ(plainJsonOf(maps.customFields), Json({{"mail", "a@b.hr"}}));

    maps = memberPassFields(std::nullopt, member); // the form is still loading
    EXPECT_EQ(plainJsonOf(maps.templateFields), Json({{"email", "a@b.hr"}}));
    // Without a form the member's own fields are used, and the number 3 stays a number. The id,
    // name, phone, created, emailLower and empty values are left out.
    EXPECT_EQ(plainJsonOf(maps.customFields), Json({{"email", "a@b.hr"}, {"shoe", "42"}, {"visits", 3}}));
    // An empty form is not the same as no form: it maps nothing and does not fall back to the
    // member's fields.
    EXPECT_TRUE(memberPassFields(std::vector<Value>{}, member).customFields.empty());
}

TEST(PassSendFlag, FollowsPassTypePillsAndReader)
{
    struct Case {
        const char* passType;
        bool nfc;
        bool message;
        bool canEmulate;
        bool send;
        bool handOver;
    };
    // A physical pass is sent in both of its rows. A digital one is sent when a message is asked
    // for or the reader can't emulate. Handing over needs a digital pass, nfc and a reader that
    // can emulate, and it can go along with sending, as in the third row.
    const Case cases[] = {
        {"digital", true, false, true, false, true},    {"digital", false, false, true, false, false},
        {"digital", true, true, true, true, true},      {"digital", false, true, true, true, false},
        {"digital", true, false, false, true, false},   {"physical", true, false, true, true, false},
        {"physical", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        const QString type = QString::fromLatin1(c.passType);
        EXPECT_EQ(passSendFlag(type, c.message, c.canEmulate), c.send)
            << c.passType << c.nfc << c.message << c.canEmulate;
        EXPECT_EQ(passHandedOverByNfc(type, c.nfc, c.canEmulate, QStringLiteral("p1")), c.handOver)
            << c.passType << c.nfc << c.message << c.canEmulate;
    }
    // There is nothing to hand over without a pass id, even when the other conditions hold.
    EXPECT_FALSE(passHandedOverByNfc(QStringLiteral("digital"), true, true, QString()));
}

} // namespace
