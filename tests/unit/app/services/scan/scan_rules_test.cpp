/*
 * Pins down the plain rules around a scan: counting daily visits, choosing a template, naming the
 * holder, building the stored event, and the texts, sounds and detail rows shown for it. The
 * functions are called directly with small maps and literal times, with no clock, network or
 * database. Where a rule has many variants, a table of named cases is looped over and the name is
 * printed with a failure. Several tests compare whole lists, so the order of keys and rows is part
 * of what they fix.
 */
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/models/pass_rejection.h"
#include "app/services/scan/notification_sound.h"
#include "app/services/scan/scan_event_fields.h"
#include "app/services/scan/scan_pass_details.h"
#include "app/services/scan/scan_template_match.h"
#include "platform/errors/error.h"

#include <QTime>
#include <gtest/gtest.h>

using namespace merovin;
using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

constexpr qint64 kMinute = 60'000;

// Milliseconds since midnight of day zero, not a real date; the visit rules compare only
// differences, so that is enough. The LL widens the product before the milliseconds are added.
qint64 at(int hour, int minute, int second = 0, int ms = 0)
{
    return ((hour * 60 + minute) * 60 + second) * 1000LL + ms;
}

// Returns the keys in the map's own iteration order, which lets a test check the order of a
// document as well as its content.
std::vector<std::string> keysOf(const Map& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map) {
        keys.push_back(entry.key);
    }
    return keys;
}

} // namespace

// A visit is anchored at its first scan and lasts under 300,000 ms from there; later scans inside
// it do not extend it. The verdict holds whether the limit is exceeded and the number of visits,
// this scan included.
TEST(DailyEntranceCheck, GroupsScansIntoFiveMinuteVisits)
{
    struct Case {
        const char* name;
        qint64 limit;
        qint64 now;
        std::vector<qint64> times;
        DailyEntranceVerdict expected;
    };
    // In the fourth case 08:04:59 and 08:05:00 are one second apart, yet the visit from 08:00 is
    // over at 08:05:00, so a second begins and 08:05:30 joins it: 2 of 2 is allowed. The second
    // case lists its times newest first and still counts 08:00 and 08:03 as one visit, so callers
    // need not sort. With the clock at 07:59 the last start lies ahead, and the scan counts as a
    // new visit.
    const Case cases[] = {
        {"same visit at 08:04", 1, at(8, 4), {at(8, 0), at(8, 3)}, {false, 1}},
        {"second visit at 09:00", 1, at(9, 0), {at(8, 3), at(8, 0)}, {true, 2}},
        {"no scan yet", 1, at(9, 0), {}, {false, 1}},
        {"08:05:00 starts a second visit", 2, at(8, 5, 30), {at(8, 0), at(8, 4, 59), at(8, 5)}, {false, 2}},
        {"exactly 300,000 ms after the start", 1, at(8, 5), {at(8, 0)}, {true, 2}},
        {"299,999 ms after the start", 1, at(8, 4, 59, 999), {at(8, 0)}, {false, 1}},
        {"a clock before the last start", 1, at(7, 59), {at(8, 0)}, {true, 2}},
        {"limit two, third visit", 2, at(12, 0), {at(8, 0), at(10, 0)}, {true, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dailyEntranceCheck(c.limit, c.now, c.times), c.expected) << c.name;
    }
    // Daily limit 1: three minutes after the first scan still visit 1; six minutes later visit 2.
    EXPECT_EQ(dailyEntranceCheck(1, at(8, 3), {at(8, 0)}), (DailyEntranceVerdict{false, 1}));
    EXPECT_EQ(dailyEntranceCheck(1, at(8, 0) + 6 * kMinute, {at(8, 0)}), (DailyEntranceVerdict{true, 2}));
}

TEST(DailyEntranceCheck, AVisitBegunAtAnotherDeskIsNotJoined)
{
    struct Case {
        const char* name;
        qint64 limit;
        qint64 now;
        std::vector<DeskScan> scans;
        QString desk;
        DailyEntranceVerdict expected;
    };
    // The number is the count of visits, not the place of the one joined: desk a scans again at
    // 12:01 after visits at a and b, joins its own first visit, and the verdict still says 2. Desk
    // b one second after a's second visit makes 3, which exceeds a limit of 2 but not one of 3. A
    // desk that is not known on either side falls back to joining by time alone.
    const Case cases[] = {
        {"a repeat at the same desk joins", 2, at(12, 1), {{at(8, 0), "a"}, {at(12, 0), "a"}}, "a", {false, 2}},
        {"another desk at once is a visit of its own",
         2,
         at(12, 0, 1),
         {{at(8, 0), "a"}, {at(12, 0), "a"}},
         "b",
         {true, 3}},
        {"another desk under the limit counts", 3, at(12, 0, 1), {{at(8, 0), "a"}, {at(12, 0), "a"}}, "b", {false, 3}},
        {"scans of two desks close together are two visits",
         3,
         at(12, 1),
         {{at(12, 0), "a"}, {at(12, 0, 2), "b"}},
         "c",
         {false, 3}},
        {"a desk's repeat joins its own visit after another desk's",
         3,
         at(12, 1),
         {{at(12, 0), "a"}, {at(12, 0, 2), "b"}},
         "a",
         {false, 2}},
        {"an unknown desk joins as before", 2, at(12, 1), {{at(8, 0), "a"}, {at(12, 0), ""}}, "b", {false, 2}},
        {"this desk unknown joins as before", 2, at(12, 1), {{at(8, 0), "a"}, {at(12, 0), "a"}}, "", {false, 2}},
        {"after the window any desk starts a visit", 2, at(12, 6), {{at(12, 0), "a"}}, "a", {false, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dailyEntranceCheck(c.limit, c.now, c.scans, c.desk), c.expected) << c.name;
    }
}

TEST(ScanCandidates, TheEarliestPreferredTemplateWinsElseTheFirst)
{
    // The order of preference decides, not the order of the candidates: with T1 before T2 index 1
    // wins, with T2 before T1 index 2, and with no preference the first candidate.
    const std::vector<std::optional<QString>> ids = {QString("T3"), QString("T1"), QString("T2")};
    EXPECT_EQ(pickScanCandidateIndex(ids, {"T1", "T2"}), 1);
    EXPECT_EQ(pickScanCandidateIndex(ids, {"T2", "T1"}), 2);
    EXPECT_EQ(pickScanCandidateIndex(ids, {}), 0);
    // A candidate without a template id is passed over, and of two equal matches the first is
    // taken.
    EXPECT_EQ(pickScanCandidateIndex({std::nullopt, QString("T1"), QString("T1")}, {"T1"}), 1);
}

TEST(ScanEventDocument, KeysInOrderAndOptionalKeysOnlyWhenSet)
{
    ReaderScanEventValues values;
    values.appVersion = "1.2.3";
    values.deviceId = "device";
    // An optional flag counts as set even when it is false: isLoyalty appears in this document and
    // is missing from the minimal one below.
    values.isLoyalty = false;
    values.isValid = false;
    values.locationId = "loc";
    values.locationName = "Front";
    values.memberEmail = "ana@example.com";
    values.memberId = "m1";
    values.memberName = "Ana";
    values.passId = "p1";
    values.redemptionValue = "0123";
    values.rejectionReason = "passExpired";
    values.scanTime = 42;
    values.templateId = "t1";
    values.userId = "u1";
    values.walletType = "google";
    const Map full = buildReaderScanEvent(values);
    // Comparing vectors checks presence and order together, so a key that is added, dropped or
    // moved in the builder fails here.
    EXPECT_EQ(keysOf(full),
              (std::vector<std::string>{"eventType",         "userId",          "passId",        "templateId",
                                        "memberId",          "memberName",      "memberEmail",   "isValid",
                                        "rejectionReason",   "redemptionValue", "scanTime",      "scanMode",
                                        "validationDetails", "walletType",      "locationId",    "locationName",
                                        "deviceId",          "isLoyalty",       "lookupVersion", "appVersion"}));
    EXPECT_EQ(*full.find("lookupVersion"), Value(2));
    EXPECT_EQ(*full.find("scanMode"), Value("desktop"));

    ReaderScanEventValues bare;
    bare.isValid = true;
    // A member id of blanks is written as null. The key itself stays, as the minimal list below
    // shows, so a reader of the document finds it either way.
    bare.memberId = "   ";
    bare.rejectionReason = "passExpired"; // never on a valid scan
    // A location name is written only together with a location id, so this one is left out.
    bare.locationName = "no id";
    bare.passId = "p";
    bare.userId = "u";
    const Map minimal = buildReaderScanEvent(bare);
    // Thirteen of the twenty keys remain. Those without a value that still appear, such as
    // memberName and walletType, belong to the fixed part of the document.
    EXPECT_EQ(keysOf(minimal),
              (std::vector<std::string>{"eventType", "userId", "passId", "templateId", "memberId", "memberName",
                                        "isValid", "redemptionValue", "scanTime", "scanMode", "validationDetails",
                                        "walletType", "lookupVersion"}));
    EXPECT_TRUE(minimal.find("memberId")->isNull());
}

TEST(ScanEventFields, HolderNameRules)
{
    // The enrolment form is JSON text inside the template. The name field is found by its type,
    // not its place or id, so the answer is looked up under who although email comes first.
    const Map enrolTemplate{{"type", "generic"},
                            {"enrollForm", R"({"fields":[{"id":"email","type":"email"},{"id":"who","type":"name"}]})"}};
    const Map generic{{"type", "generic"}};
    struct Case {
        const char* name;
        Map pass;
        const Map* templateRecord;
        std::optional<QString> expected;
    };
    // The sources are tried in turn and a blank one does not end the search: the enrolment answer,
    // then the name keys in the template and custom fields, then the pass's own name. Results are
    // trimmed, and a pass with none of them gives no name instead of an empty text.
    const Case cases[] = {
        {"enrolment field of type name, trimmed", Map{{"customFields", Map{{"who", "  Ana  "}}}}, &enrolTemplate,
         QString("Ana")},
        {"blank enrolment value falls through to the type key",
         Map{{"customFields", Map{{"who", "  "}, {"memberName", "Bo"}}}}, &enrolTemplate, QString("Bo")},
        {"templateFields holds an empty name: customFields name key",
         Map{{"templateFields", Map{{"memberName", ""}}}, {"customFields", Map{{"memberName", "Cy"}}}}, &generic,
         QString("Cy")},
        {"the pass's own name", Map{{"name", "Di"}}, nullptr, QString("Di")},
        {"a card issued at the desk names its holder", Map{{"templateFields", Map{{"holderName", " Josip Jurić "}}}},
         &generic, QString("Josip Jurić")},
        {"nothing", Map{}, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(memberNameForPass(c.pass, c.templateRecord), c.expected) << c.name;
    }
    // A full name wins over its parts. A blank one falls back to first and last name, joined
    // without a stray space when one is missing, and an email is not used as a name.
    EXPECT_EQ(memberRecordName(Map{{"name", " Filip Vuković "}, {"firstName", "F"}}), QString("Filip Vuković"));
    EXPECT_EQ(memberRecordName(Map{{"name", " "}, {"firstName", "Filip"}, {"lastName", "Vuković"}}),
              QString("Filip Vuković"));
    EXPECT_EQ(memberRecordName(Map{{"lastName", "Vuković"}}), QString("Vuković"));
    EXPECT_EQ(memberRecordName(Map{{"email", "f@v.hr"}}), std::nullopt);
    // A form that cannot be parsed must not stop the scan; the lookup goes on with the custom
    // fields.
    const Map broken{{"enrollForm", "{not json"}};
    EXPECT_EQ(memberNameForPass(Map{{"customFields", Map{{"fullName", "Ed"}}}}, &broken), QString("Ed"));
    EXPECT_EQ(memberEmailForPass(Map{{"email", " "}, {"customFields", Map{{"email", "a@b.c"}}}}), QString("a@b.c"));
    // Either record may be null. Stamp collection in the second argument is enough on its own,
    // while a plain generic record in the first is not loyalty.
    const Map stamps{{"useStampCollection", true}};
    EXPECT_TRUE(isLoyaltyScan(nullptr, &stamps));
    EXPECT_FALSE(isLoyaltyScan(&generic, nullptr));
}

TEST(ScanOutcome, LabelsAndLogLineKeepOnlyThePayloadTail)
{
    EXPECT_EQ(scanOutcomeOf(true, std::nullopt), "valid");
    // A pass that was not found has a label of its own; other reasons are put in brackets, and a
    // rejection without a reason reads unknown.
    EXPECT_EQ(scanOutcomeOf(false, QString("passNotFound")), "not_found");
    EXPECT_EQ(scanOutcomeOf(false, QString("passExpired")), "invalid(passExpired)");
    EXPECT_EQ(scanOutcomeOf(false, std::nullopt), "invalid(unknown)");
    // As the line reaches the main log, behind the scan's tag.
    const auto logged = [](const QString& line) { return mainLogMessage(lcScan(), line); };
    // Only the last eight characters of the payload reach the log, so secret-1234567890 leaves
    // 34567890. A payload of five characters is shown whole, and a missing wallet type reads
    // physical.
    EXPECT_EQ(logged(scanOutcomeLogLine(12, "valid", "secret-1234567890", QString("apple"))),
              "[Scan] apple tail=34567890 outcome=valid ms=12");
    EXPECT_EQ(logged(scanOutcomeLogLine(3, "repeat", "short", std::nullopt)),
              "[Scan] physical tail=short outcome=repeat ms=3");
}

TEST(RejectionTexts, CatalogueOrEnglishForEachReason)
{
    const auto l10n = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const std::pair<PassRejectionReason, const char*> cases[] = {
        {PassRejectionReason::passNotFound, "Pass not found"},
        {PassRejectionReason::passInvalidated, "Pass has been invalidated"},
        {PassRejectionReason::passNotYetValid, "Pass is frozen"},
        {PassRejectionReason::passExpired, "Pass expired"},
        {PassRejectionReason::arrivalLimitReached, "Arrival limit reached"},
        {PassRejectionReason::dailyLimitExceeded, "Daily entrance limit exceeded"},
        {PassRejectionReason::databaseError, "Connection error — please try again"},
        {PassRejectionReason::otherTemplate, "Pass from another template"},
    };
    // Without a catalogue the built-in English text is used, and it must equal the English
    // catalogue entry. The texts are read as UTF-8 because the connection error contains a long
    // dash. The last check turns each reason into its name and back, so the two mappings cannot
    // drift apart unnoticed.
    for (const auto& [reason, text] : cases) {
        EXPECT_EQ(passRejectionMessage(reason, nullptr), QString::fromUtf8(text));
        EXPECT_EQ(passRejectionMessage(reason, l10n.get()), QString::fromUtf8(text));
        EXPECT_EQ(passRejectionReasonFromName(passRejectionReasonName(reason)), reason);
    }
}

TEST(NotificationSound, NamesMapExactly)
{
    EXPECT_EQ(windowsNotificationSound("mail"), "ms-winsoundevent:Notification.Mail");
    EXPECT_EQ(windowsNotificationSound("alarm6"), "ms-winsoundevent:Notification.Looping.Alarm6");
    EXPECT_EQ(windowsNotificationSound("call10"), "ms-winsoundevent:Notification.Looping.Call10");
    // Names are case-sensitive and the numbers have an upper end: Alarm3 and alarm11 both fall
    // back to the default sound instead of giving a sound name that does not exist.
    EXPECT_EQ(windowsNotificationSound("Alarm3"), "ms-winsoundevent:Notification.Default");
    EXPECT_EQ(windowsNotificationSound("alarm11"), "ms-winsoundevent:Notification.Default");
    // The choice none still carries the default sound name; what sets it apart is the flag.
    EXPECT_EQ(toastAudioFor("none"), (ToastAudio{"ms-winsoundevent:Notification.Default", true}));
    EXPECT_EQ(toastAudioFor("reminder"), (ToastAudio{"ms-winsoundevent:Notification.Reminder", false}));
}

TEST(ScanPassDetails, TemplateRowsLabelFieldsAndRepeatsAreDropped)
{
    // Rows may hold a list of fields or a single field, and both forms are flattened. That makes
    // level, points and since from rows, level again from the header and prefs from the link rows:
    // five entries, with repeats still in.
    const Map design{
        {"rows", Array{Value(Array{Value(Map{{"id", "level"}, {"label", "Level"}}), Value(Map{{"id", "points"}})}),
                       Value(Map{{"id", "since"}, {"isDate", true}, {"label", "Since"}})}},
        {"header", Map{{"id", "level"}}},
        {"linkRows", Array{Value(Map{{"id", "prefs"}})}}};
    const Array rows = scanTemplateRows(design);
    ASSERT_EQ(rows.size(), 5u);
    const Map fields{{"level", "Gold"},        {"tier", "gold"}, {"points", 12},
                     {"since", "not a date"},  {"prefs", Map{}}, {"validUntil", "2030-01-01"},
                     {"campaignMessage", "x"}, {"blank", " "},   {"Note", "Hi"}};
    // This formatter throws whenever it is called, so the Since row in the result can only be the
    // stored text; a date that cannot be formatted does not lose its row.
    const auto details = scanPassFieldDetails(
        fields, [](const Value&) -> QString { throw std::runtime_error("no"); }, rows);
    std::vector<std::string> shown;
    for (const auto& row : details) {
        shown.push_back(row.find("label")->asString() + "=" + row.find("value")->asString());
    }
    // Nine fields become five rows. tier repeats the value of level in another letter case, prefs
    // is an empty map, and validUntil and campaignMessage are left out here. points has no label
    // in the design and shows as Points, while blank has no design row and keeps its key.
    EXPECT_EQ(shown, (std::vector<std::string>{"Level=Gold", "Points=12", "Since=not a date", "blank= ", "Note=Hi"}));
    EXPECT_THROW(scanTemplateRows(Map{{"rows", "x"}}), Error);
}

TEST(ScanTemplateMatch, RowOnlyForAnotherTemplate)
{
    const Map selected{{"id", "t1"}, {"name", "Gym"}};
    const TemplateItem other{"t2", Map{{"name", " Pool "}}, Map{}};
    // A pass without a template id gives no match at all, which differs from a match that is not
    // active.
    EXPECT_FALSE(matchScanTemplate({"t1"}, QString(), selected, {}, {other}));
    const auto own = matchScanTemplate({"t1"}, QString("t1"), selected, {}, {other});
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->active);
    EXPECT_FALSE(scanTemplateDetailRow(*own, "Template"));
    const auto foreign = matchScanTemplate({"t1"}, QString("t2"), selected, {}, {other});
    ASSERT_TRUE(foreign);
    EXPECT_FALSE(foreign->active);
    // The record in the item holds only a name; the match adds the item's id, so later code can
    // rely on finding it. The name is trimmed when the row is made.
    EXPECT_EQ(*foreign->templateRecord.find("id"), Value("t2"));
    const auto row = scanTemplateDetailRow(*foreign, "Template");
    ASSERT_TRUE(row);
    EXPECT_EQ(*row->find("value"), Value("Pool"));
    EXPECT_EQ(*row->find("fieldKey"), Value("scanTemplate"));
}
