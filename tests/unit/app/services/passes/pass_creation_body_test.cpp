/*
 * Checks the JSON sent to create or resend a pass, and how the answers to a creation are read. Two
 * request forms are covered: the desktop one, built from a member and an optional plan, and the
 * compact one, built from single values. Key order is tested along with content, as is which keys
 * are left out when a value is missing. Most tests run a table of cases and name the failing row
 * in the message.
 */
#include "app/services/passes/pass_creation.h"
#include "app/services/passes/pass_creation_service.h"
#include "app/services/scan/card_scanning.h"
#include "app/utils/date_formatter.h"
#include "platform/json/json.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace merovin;

namespace {

// Midnight at a fixed offset of 3600 seconds from UTC, so the moment is the same on every machine.
QDateTime expiry()
{
    return QDateTime(QDate(2026, 3, 1), QTime(0, 0), QTimeZone(3600));
}

// The quantity is the number of visits a plan allows; plans without one leave it empty.
MembershipPlan planOf(MembershipType type, std::optional<qint64> quantity = std::nullopt)
{
    MembershipPlan plan;
    plan.id = QStringLiteral("plan-1");
    plan.name = QStringLiteral("Gold");
    plan.type = type;
    plan.quantity = quantity;
    return plan;
}

// Sets more than each pass type uses, so that the tests can show what is left out: three arrivals
// count only with a visits plan, and the NFC value only for a physical pass. The member's phone
// has eight characters, just enough to be sent.
DesktopPassRequest requestOf(const QString& passType, bool send, std::optional<MembershipPlan> plan)
{
    DesktopPassRequest request;
    request.member = firestore::Map{
        {"id", std::string("m1")}, {"email", std::string("ana@example.com")}, {"phone", std::string("+3859912")}};
    request.templateId = QStringLiteral("t1");
    request.passType = passType;
    request.sendFlag = send;
    request.plan = std::move(plan);
    request.initialArrivals = 3;
    request.expirationDate = expiry();
    request.locale = QStringLiteral("en");
    request.nfcValue = QStringLiteral("04A1B2");
    return request;
}

// Gives the keys in the order the object holds them, which lets a plain vector comparison check
// the order too.
std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

TEST(DesktopPassBody, MembershipKeysFollowThePlanKind)
{
    // Formatted with the app's own formatter, because the text depends on the local time zone of
    // the machine that runs the test.
    const std::string until = DateFormatter::formatDateTimeWithLocalTimezone(expiry()).toStdString();
    struct Case {
        const char* name;
        std::optional<MembershipPlan> plan;
        Json custom;
    };
    // Values without meaning for a plan are sent as "-" and not dropped, and flags are sent as the
    // texts "true" and "false". Only membershipType is missing, when there is no plan. A staff
    // pass gets "-" for validUntil although the request has an expiry date.
    const Case cases[] = {
        {"no plan",
         std::nullopt,
         {{"membershipArrivals", "-"},
          {"membershipMaxArrivals", "-"},
          {"isEmployeePass", "false"},
          {"validUntil", until},
          {"email", "ana@example.com"}}},
        {"time only",
         planOf(MembershipType::timeOnly),
         {{"membershipType", "Gold"},
          {"membershipArrivals", "-"},
          {"membershipMaxArrivals", "-"},
          {"isEmployeePass", "false"},
          {"validUntil", until},
          {"email", "ana@example.com"}}},
        {"visits",
         planOf(MembershipType::timeWithQuantity, 10),
         {{"membershipType", "Gold"},
          {"membershipArrivals", "3"},
          {"membershipMaxArrivals", "10"},
          {"isEmployeePass", "false"},
          {"validUntil", until},
          {"email", "ana@example.com"}}},
        {"staff",
         planOf(MembershipType::employee),
         {{"membershipType", "Gold"},
          {"membershipArrivals", "-"},
          {"membershipMaxArrivals", "-"},
          {"isEmployeePass", "true"},
          {"validUntil", "-"},
          {"email", "ana@example.com"}}},
    };
    for (const Case& c : cases) {
        // Not const, because building the body also fills the request's own field maps, which are
        // checked below.
        DesktopPassRequest request = requestOf(QStringLiteral("digital"), true, c.plan);
        const Json body = desktopPassBody(request);
        EXPECT_EQ(body["passes"][0]["customFields"], c.custom) << c.name;
        EXPECT_EQ(body["passes"][0]["templateFields"], Json({{"email", "ana@example.com"}})) << c.name;
        // Unlike the custom fields, the plan id has no placeholder: without a plan its key is
        // absent.
        EXPECT_EQ(body["passes"][0].contains("membershipPlanId"), c.plan.has_value()) << c.name;
        // The caller's maps hold what was sent.
        EXPECT_EQ(plainJsonOf(request.customFields), c.custom) << c.name;
    }
}

TEST(DesktopPassBody, KeyOrderAndSendingFollowThePassTypeAndTheFlag)
{
    struct Case {
        const char* name;
        const char* passType;
        bool send;
        std::vector<std::string> bodyKeys;
        std::vector<std::string> entryKeys;
        bool sendToEmail;
    };
    // The flag changes only the values of sendToEmail and sendToPhone for a digital pass; the
    // contacts and both keys stay. A physical pass drops both keys even when sending was asked
    // for, and gains redemptionValue at the end of its entry.
    const Case cases[] = {
        {"digital, sent",
         "digital",
         true,
         {"passes", "locale", "email", "phone", "sendToEmail", "sendToPhone"},
         {"templateId", "templateFields", "customFields", "memberId", "passType", "membershipPlanId"},
         true},
        {"digital, kept",
         "digital",
         false,
         {"passes", "locale", "email", "phone", "sendToEmail", "sendToPhone"},
         {"templateId", "templateFields", "customFields", "memberId", "passType", "membershipPlanId"},
         false},
        {"physical",
         "physical",
         true,
         {"passes", "locale", "email", "phone"},
         {"templateId", "templateFields", "customFields", "memberId", "passType", "membershipPlanId",
          "redemptionValue"},
         false},
    };
    for (const Case& c : cases) {
        DesktopPassRequest request =
            requestOf(QString::fromLatin1(c.passType), c.send, planOf(MembershipType::timeOnly));
        const Json body = desktopPassBody(request);
        EXPECT_EQ(keysOf(body), c.bodyKeys) << c.name;
        EXPECT_EQ(keysOf(body["passes"][0]), c.entryKeys) << c.name;
        // An absent key reads as false here, which lets the physical row share the check with the
        // digital rows.
        EXPECT_EQ(body.value("sendToEmail", false), c.sendToEmail) << c.name;
        EXPECT_EQ(body.value("sendToPhone", false), c.sendToEmail) << c.name;
    }
    DesktopPassRequest physical = requestOf(QStringLiteral("physical"), false, std::nullopt);
    // The value read from the NFC card is what a physical pass sends as its redemptionValue.
    EXPECT_EQ(desktopPassBody(physical)["passes"][0]["redemptionValue"], "04A1B2");
}

TEST(DesktopPassBody, OnlyPlausibleContactsAreSent)
{
    struct Case {
        const char* email;
        const char* phone;
        bool emailSent;
        bool phoneSent;
    };
    const Case cases[] = {
        {"a@b.c", "1234567", true, false},           // seven characters
        {"a@bc", "12345678", false, true},           // eight characters; no dot after the "@"
        {"a@b.c trailing", "        ", true, false}, // no end anchor; eight blanks
    };
    for (const Case& c : cases) {
        DesktopPassRequest request = requestOf(QStringLiteral("digital"), true, std::nullopt);
        // Overwrites the usable contacts that the helper put into the member.
        request.member.set("email", std::string(c.email));
        request.member.set("phone", std::string(c.phone));
        const Json body = desktopPassBody(request);
        // A refused contact loses its key, while its sending flag stays in the body and turns
        // false, although the request asked for sending. Length alone is not enough for a phone:
        // the row of eight blanks is refused too.
        EXPECT_EQ(body.contains("email"), c.emailSent) << c.email;
        EXPECT_EQ(body.contains("phone"), c.phoneSent) << c.phone;
        EXPECT_EQ(body["sendToEmail"], c.emailSent) << c.email;
        EXPECT_EQ(body["sendToPhone"], c.phoneSent) << c.phone;
    }
}

TEST(CreatedPassId, ReadsOnlyTextIds)
{
    struct Case {
        const char* body;
        std::optional<QString> id;
    };
    // The id is looked for in "id", then "passId", then the first entry of "passes". An "id" that
    // is present but not text ends the search: with 42 the result is empty even though "p3" could
    // be found. An empty list, an array at the top level and text that is not JSON give no id and
    // no exception.
    const Case cases[] = {
        {R"({"id":"p1","passId":"p2"})", QStringLiteral("p1")},
        {R"({"passId":"p2"})", QStringLiteral("p2")},
        {R"({"passes":[{"id":"p3"}]})", QStringLiteral("p3")},
        {R"({"id":42,"passes":[{"id":"p3"}]})", std::nullopt},
        {R"({"passes":[]})", std::nullopt},
        {R"(["p1"])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(createdPassIdOf(QByteArray(c.body)), c.id) << c.body;
    }
}

TEST(CompactPassBody, KeysInOrderAndOptionalOnesOnlyWhenGiven)
{
    CompactPassRequest request;
    request.templateId = QStringLiteral("t1");
    request.locale = QStringLiteral("hr");
    request.sendToPhone = true;
    // Only template, locale and one flag are set, which shows the smallest body: both sending
    // flags are still there, and the field maps are empty objects, not missing keys.
    Json body = compactPassPayload(request);
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"passes", "sendToEmail", "sendToPhone", "locale"}));
    EXPECT_EQ(keysOf(body["passes"][0]),
              (std::vector<std::string>{"templateId", "templateFields", "customFields", "passType"}));
    EXPECT_EQ(body["passes"][0]["customFields"], Json::object());

    request.email = QStringLiteral("ana@example.com");
    request.phone = QStringLiteral("+385991234");
    request.memberId = QStringLiteral("m1");
    request.membershipPlanId = QStringLiteral("plan-1");
    request.redemptionValue = QStringLiteral("R1");
    request.collectedStamps = 2;
    // Built again from the same request with the optional values filled in. They take fixed places
    // among the other keys and are not appended: email and phone come before the flags,
    // redemptionValue before memberId.
    body = compactPassPayload(request);
    EXPECT_EQ(keysOf(body),
              (std::vector<std::string>{"passes", "email", "phone", "sendToEmail", "sendToPhone", "locale"}));
    EXPECT_EQ(keysOf(body["passes"][0]),
              (std::vector<std::string>{"templateId", "templateFields", "customFields", "redemptionValue", "memberId",
                                        "membershipPlanId", "passType", "collectedStamps"}));
}

TEST(CompactPassResult, CreatedRefusedAndFailed)
{
    // A status of 201 wraps the parsed answer as data and adds a message; there is no statusCode
    // key, unlike in a refusal.
    const Json created = compactCreateResult(201, R"({"id":"p1"})");
    EXPECT_EQ(keysOf(created), (std::vector<std::string>{"success", "data", "message"}));
    EXPECT_EQ(created["data"]["id"], "p1");
    struct Case {
        const char* body;
        std::string error;
    };
    // A text error wins over the message, and a null error lets the message through. An error that
    // is an object is shown as its JSON text. A body that is not JSON is quoted after the status,
    // as in "Request failed (502): gateway down".
    const Case cases[] = {
        {R"({"error":"Template not found","message":"m"})", "Template not found"},
        {R"({"error":null,"message":"Quota"})", "Quota"},
        {R"({"error":{"code":7}})", R"({"code":7})"},
        {"gateway down", "Request failed (502): gateway down"},
    };
    for (const Case& c : cases) {
        const Json refused = compactCreateResult(502, QByteArray(c.body));
        EXPECT_EQ(keysOf(refused), (std::vector<std::string>{"success", "error", "statusCode"})) << c.body;
        EXPECT_EQ(refused["success"], false) << c.body;
        EXPECT_EQ(refused["error"], c.error) << c.body;
        EXPECT_EQ(refused["statusCode"], 502) << c.body;
    }
    // With no response there is no status to report, so statusCode is left out.
    EXPECT_EQ(compactFailureResult(QStringLiteral("offline")), Json({{"success", false}, {"error", "offline"}}));
}

TEST(CompactPassFields, FormFieldsOrTheMembersOwnEntries)
{
    // Holds a null nickname on purpose: a key that exists without a value behaves differently from
    // a missing key.
    const firestore::Map member{{"name", std::string("Ana")},     {"email", std::string("ana@example.com")},
                                {"phone", std::string("+38599")}, {"shoe", std::string("42")},
                                {"nickname", firestore::Value()}, {"memberId", std::string("m1")}};
    // The member has no "fullName", so that field is filled by its type, name, and gets "Ana";
    // "shoe" is found by its id. The fieldValue decides the target map: "holder" goes to the
    // template fields, "custom" to the custom fields. The last entry has no id and adds nothing.
    TemplateRecord withForm{
        {"enrollForm", std::string(R"({"fields":[{"id":"fullName","type":"name","fieldValue":"holder"},)"
                                   R"({"id":"shoe","type":"text","fieldValue":"custom"},)"
                                   R"({"id":"nickname","type":"name","fieldValue":"custom"},{"type":"email"}]})")}};
    const CompactPassFields fromForm = compactPassFields(member, withForm);
    EXPECT_EQ(plainJsonOf(fromForm.templateFields), Json({{"fullName", "Ana"}}));
    // A key present with null blocks the fallback by type.
    EXPECT_EQ(plainJsonOf(fromForm.customFields), Json({{"shoe", "42"}}));

    // Without a form the template fields get just the email. The custom fields take the member's
    // own entries except name, phone and the null nickname, so the email is in both maps.
    const CompactPassFields fallback = compactPassFields(member, TemplateRecord{});
    EXPECT_EQ(plainJsonOf(fallback.templateFields), Json({{"email", "ana@example.com"}}));
    EXPECT_EQ(plainJsonOf(fallback.customFields),
              Json({{"email", "ana@example.com"}, {"shoe", "42"}, {"memberId", "m1"}}));
}

} // namespace

TEST(PassResend, BodyInKeyOrderAndTheMembersPhoneFirst)
{
    // The number goes out exactly as given, with its blanks, and a missing locale becomes "en".
    EXPECT_EQ(toBytes(passResendBody(QStringLiteral(" +385 91 000 "), std::nullopt)),
              QByteArray(R"({"phone":" +385 91 000 ","locale":"en","sendToPhone":true,"sendToEmail":false})"));
    EXPECT_EQ(passResendBody(QStringLiteral("+38591"), QStringLiteral("hr"))["locale"], "hr");

    const firestore::Map pass{{"id", "p1"}, {"customFields", firestore::Map{{"phone", "+385910000002"}}}};
    struct Case {
        const char* name;
        firestore::Map member;
        std::optional<QString> phone;
    };
    // Any text phone of the member wins, even one of seven characters, which is too short to be
    // sent when a pass is created. A missing or null phone falls back to the one in the pass's
    // custom fields.
    const std::vector<Case> cases = {
        {"the member's own", firestore::Map{{"phone", "+385910000001"}}, QStringLiteral("+385910000001")},
        {"a short own phone still wins", firestore::Map{{"phone", "1234567"}}, QStringLiteral("1234567")},
        {"none: the pass's", firestore::Map{}, QStringLiteral("+385910000002")},
        {"null: the pass's", firestore::Map{{"phone", firestore::Value()}}, QStringLiteral("+385910000002")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(passResendPhone(c.member, pass), c.phone) << c.name;
    }
    // Neither the member nor the pass has a phone, so the result is empty and not an empty text.
    EXPECT_FALSE(passResendPhone(firestore::Map{}, firestore::Map{{"id", "p2"}}).has_value());
}
