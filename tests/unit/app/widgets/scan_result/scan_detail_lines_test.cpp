/*
 * These tests pin down how a scanned pass becomes label and value lines, and what staff logic
 * reads from the same pass. Rows built by a helper go through the line filter, which settles
 * wording, dates, phone numbers and which rows are dropped. Further tests take the arrivals count,
 * start date, staff markers and renewal input from rows or pass maps. The fixture pins locale and
 * time zone, since date results depend on both; the last two tests run without it.
 */
#include "app/l10n/app_localizations.h"
#include "app/utils/date_formatter.h"
#include "app/widgets/scan_result/scan_detail_lines.h"
#include "app/widgets/scan_result/scan_pass_rules.h"
#include "platform/async/local_zone.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;

namespace {

// Locale and zone are process-wide settings, so they are set before each test and reset after it.
// Otherwise the outcome of date cases would depend on the machine and on the test that ran before.
class ScanDetailLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DateFormatter::setDeviceLocaleForTesting(QStringLiteral("en_US"));
        LocalZone::setCurrent(LocalZone::fromId("Europe/Zagreb"));
    }
    void TearDown() override
    {
        DateFormatter::setDeviceLocaleForTesting(QString());
        LocalZone::setCurrent(LocalZone::system());
    }
};

// Without a key the row has no fieldKey entry at all, so the code under test has just the label to
// go by.
DetailRow row(const char* label, Value value, const char* key = nullptr)
{
    DetailRow r{{"label", label}, {"value", std::move(value)}};
    if (key) {
        r.set("fieldKey", key);
    }
    return r;
}

// The size check is non-fatal and execution goes on after a failure, so the empty case needs its
// own return: front() on an empty vector is undefined.
ScanDetailLine only(const DetailRow& r)
{
    const auto lines = filteredDetailLines({r}, nullptr);
    EXPECT_EQ(lines.size(), 1U);
    return lines.empty() ? ScanDetailLine{} : lines.front();
}

} // namespace

TEST_F(ScanDetailLinesTest, LabelsAndValuesAreWrittenByTheirKind)
{
    struct Case {
        DetailRow row;
        QString label;
        QString value;
    };
    // Label matching ignores case, and several spellings share one shown label. With slashes the
    // month comes first, with dashes or dots the day: 03/04/2025 is Mar 4, but 03-04-2025 is Apr
    // 3. The created time of 10:30 UTC becomes 11:30 because Zagreb is one hour ahead in March,
    // and a narrow no-break space stands before AM. Text that does not parse as a date stays as it
    // is, and so does the date under "expires".
    const std::vector<Case> cases{
        {row("Mobile", "+1 555 123 4567"), "Phone Number", "+1 (555) 123-4567"},
        {row("phone", "555.123.4567"), "Phone Number", "(555) 123-4567"},
        {row("tel", "12345"), "Phone Number", "12345"},
        {row("valid FROM", "2025-03-04"), "Valid From", "Mar 4, 2025"},
        {row("created", "2025-03-04T10:30:00Z"), "Created", "Mar 4, 2025 11:30\u202FAM"},
        {row("expires", "2025-03-04"), "Expires", "2025-03-04"},
        {row("start date", "03/04/2025"), "Start Date", "Mar 4, 2025"},
        {row("start date", "03-04-2025"), "Start Date", "Apr 3, 2025"},
        {row("valid until", "12 days remaining"), "Valid Until", "12 days remaining"},
        {row("Birthday", "04.03.1990"), "Date of Birth", "Mar 4, 1990"},
        {row("dob", "1990-03-04"), "Date of Birth", "Mar 4, 1990"},
        {row("E-mail", "a@b.c"), "Email", "a@b.c"},
        {row("member NAME", "ana horvat", "name"), "Member Name", "ana horvat"},
        {row("stamps", "3 / 10", "loyaltyStamps"), "stamps", "3 / 10"},
        {row("visits", Value(int64_t(4))), "Visits", "4"},
        {row("price", 5.0), "Price", "5.0"},
    };
    for (const Case& c : cases) {
        // A fieldKey can change the outcome: "stamps" with the key loyaltyStamps keeps its
        // lower-case label, while "visits" without a key is capitalised.
        const ScanDetailLine line = only(c.row);
        EXPECT_EQ(line.label, c.label) << c.label.toStdString();
        EXPECT_EQ(line.value, c.value) << c.label.toStdString();
    }
}

TEST_F(ScanDetailLinesTest, ShownTextsAreBoundedAndDirectionControlsEndWithTheirText)
{
    // Text holding a direction control is expected between U+2068 and U+2069, so that an override
    // inside it cannot reorder what follows. Right-to-left letters alone get no such wrapping.
    const QString isolateStart(QChar(0x2068));
    const QString isolateEnd(QChar(0x2069));
    const QString emoji = QStringLiteral("\U0001F600");
    const QString longText(5000, u'x');
    // The emoji takes two UTF-16 units. Keeping kMaxShownDetailChars - 1 units before the ellipsis
    // would split that pair, so the whole emoji goes and the result is one unit shorter than the
    // bound.
    const QString cutAtEmoji = QString(kMaxShownDetailChars - 2, u'x') + emoji + QStringLiteral("tail");
    const struct {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"plain", QStringLiteral("Ana Horvat"), QStringLiteral("Ana Horvat")},
        {"right-to-left letters without controls", QStringLiteral("مرحبا 12"), QStringLiteral("مرحبا 12")},
        {"at the bound", QString(kMaxShownDetailChars, u'x'), QString(kMaxShownDetailChars, u'x')},
        {"past the bound", longText, QString(kMaxShownDetailChars - 1, u'x') + QStringLiteral("…")},
        {"a cut never halves a character", cutAtEmoji, QString(kMaxShownDetailChars - 2, u'x') + QStringLiteral("…")},
        {"an override", QStringLiteral("\u202Eabc"), isolateStart + QStringLiteral("\u202Eabc") + isolateEnd},
        {"an open isolate", QStringLiteral("a\u2067b"), isolateStart + QStringLiteral("a\u2067b") + isolateEnd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownDetailText(c.text), c.shown) << c.name;
    }
    // The same treatment has to reach both halves of a line: the label is wrapped for its
    // override, and the 3000-character value is cut to the bound, ellipsis included.
    const ScanDetailLine line = only(row("Company\u202E", Value(std::string(3000, 'y')), "company"));
    EXPECT_TRUE(line.label.startsWith(isolateStart));
    EXPECT_EQ(line.value.size(), kMaxShownDetailChars);
}

TEST_F(ScanDetailLinesTest, EmptyAndUnsetArrivalRowsAreLeftOut)
{
    // A maximum of 0 or a dash on either side means the arrivals were never set up, so the row is
    // dropped, as is one whose value is null or absent. "unlimited" has no slash and is kept. The
    // two survivors stay in their input order.
    const std::vector<DetailRow> rows{
        row("Arrivals", "0 / 0", "membershipArrivals"),
        row("Arrivals", "5 / 0", "membershipArrivals"),
        row("Arrivals", "3 / -", "membershipArrivals"),
        row("Arrivals", "- / 10", "membershipArrivals"),
        row("Empty", Value()),
        DetailRow{{"label", "no value"}},
        row("Arrivals", "unlimited", "membershipArrivals"),
        row("Arrivals", "8 / 10", "membershipArrivals"),
    };
    const auto lines = filteredDetailLines(rows, nullptr);
    // This check is fatal because the lines below index into the result.
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].value, QStringLiteral("unlimited"));
    EXPECT_EQ(lines[1].value, QStringLiteral("8 / 10"));
    EXPECT_FALSE(arrivalHintFor(lines[0].value, nullptr));
}

TEST_F(ScanDetailLinesTest, ArrivalHintsAndTheVisitCount)
{
    // The hint depends on how close the count is to its maximum: 7 of 10 gives none, 9 of 10
    // warns, and 10 of 10 reports the limit in red.
    EXPECT_EQ(arrivalHintFor("9 / 10", nullptr)->text, QStringLiteral("Near arrival limit"));
    EXPECT_EQ(arrivalHintFor("10 / 10", nullptr)->text, QStringLiteral("Arrival limit reached"));
    EXPECT_EQ(arrivalHintFor("10 / 10", nullptr)->color, QColor(0xFF, 0x56, 0x30));
    EXPECT_FALSE(arrivalHintFor("7 / 10", nullptr));

    DetailRow arrivals = row("Arrivals", "8 / 10", "membershipArrivals");
    // The flag asks for this visit to be counted. The returned row has 8 raised to 9 and no longer
    // carries the flag, while a row holding a bare "9" without the flag yields nothing.
    arrivals.set("shouldIncrementArrivals", true);
    const auto raised = arrivalsRowWithVisit(arrivals);
    ASSERT_TRUE(raised);
    EXPECT_EQ(detailValueText(raised->find("value")), QStringLiteral("9 / 10"));
    EXPECT_FALSE(raised->contains("shouldIncrementArrivals"));
    EXPECT_FALSE(arrivalsRowWithVisit(row("Arrivals", "9", "membershipArrivals")));
}

TEST_F(ScanDetailLinesTest, FrozenFollowsTheStartDate)
{
    const QDate today(2025, 6, 10);
    // Builds a pass with both field maps; the template map is empty unless given.
    const auto pass = [](Map custom, Map fields = {}) {
        return std::optional<Map>(Map{{"customFields", std::move(custom)}, {"templateFields", std::move(fields)}});
    };
    // A pass is frozen only while its start date lies after today: 11 June is frozen on 10 June,
    // the 10th itself is not. A full timestamp is accepted as well as a plain date.
    EXPECT_TRUE(isScannedPassFrozen(pass({{"validFrom", "2025-06-11"}}), today));
    EXPECT_FALSE(isScannedPassFrozen(pass({{"validFrom", "2025-06-10"}}), today));
    EXPECT_FALSE(isScannedPassFrozen(pass({{"validFrom", "2025-06-09"}}), today));
    EXPECT_TRUE(isScannedPassFrozen(pass({{"validFrom", "2025-06-12T08:00:00.000Z"}}), today));
    // A validFrom among the custom fields takes precedence here, so the template's 2030 date is
    // ignored. The next case has no custom value and falls back to the template.
    EXPECT_FALSE(isScannedPassFrozen(pass({{"validFrom", ""}}, {{"validFrom", "2030-01-01"}}), today));
    EXPECT_TRUE(isScannedPassFrozen(pass({}, {{"validFrom", "2030-01-01"}}), today));
    // A number, unreadable text or no pass at all counts as not frozen.
    EXPECT_FALSE(isScannedPassFrozen(pass({{"validFrom", int64_t(5)}}), today));
    EXPECT_FALSE(isScannedPassFrozen(pass({{"validFrom", "soon"}}), today));
    EXPECT_FALSE(isScannedPassFrozen(std::nullopt, today));
}

TEST_F(ScanDetailLinesTest, StaffPassesByTheirFields)
{
    const auto withCustom = [](Map custom) {
        PassValidationResult result;
        result.passData = Map{{"customFields", std::move(custom)}};
        return result;
    };
    // One marker is enough: the string "true", a dash as expiry, or a membership type containing
    // "employee" in whatever case. The boolean true further down does not count, since the flag is
    // read as a string.
    EXPECT_TRUE(isStaffPassResult(withCustom({{"isEmployeePass", "true"}})));
    EXPECT_TRUE(isStaffPassResult(withCustom({{"validUntil", "-"}})));
    EXPECT_TRUE(isStaffPassResult(withCustom({{"membershipType", "Front EMPLOYEE"}})));
    EXPECT_FALSE(isStaffPassResult(withCustom({{"isEmployeePass", true}})));
    // Without pass data, the membershipType row among the details decides.
    PassValidationResult byRow;
    byRow.details = {row("Plan", "Employee", "membershipType")};
    EXPECT_TRUE(isStaffPassResult(byRow));
}

TEST_F(ScanDetailLinesTest, RenewalInputTakesTheShownExpiryAndArrivals)
{
    PassValidationResult result;
    result.passId = QStringLiteral("p1");
    result.memberId = QStringLiteral("m1");
    result.isValid = true;
    result.templateRecord = Map{{"id", "t1"}};
    // 31 July 2025 23:30 in Zagreb is still the 31st there (21:30 UTC).
    DetailRow until = row("Valid until", "31 Jul", "validUntil");
    // The shown text "31 Jul" has no year, so the expiry comes from this timestamp in
    // milliseconds.
    until.set("timestamp", int64_t(1'753'997'400'000));
    const std::vector<DetailRow> shown{until, row("Arrivals", "9 / 10", "membershipArrivals")};
    const Map input = renewalInputOf(result, shown, std::nullopt);
    EXPECT_EQ(input.find("id")->asString(), "p1");
    EXPECT_EQ(input.find("memberId")->asString(), "m1");
    EXPECT_EQ(input.find("templateId")->asString(), "t1");
    const Map& custom = input.find("customFields")->asMap();
    // The local calendar day is written as midnight UTC, not as the original instant. The arrivals
    // text is split at its slash into the strings "9" and "10".
    EXPECT_EQ(custom.find("validUntil")->asString(), "2025-07-31T00:00:00.000Z");
    EXPECT_EQ(custom.find("membershipArrivals")->asString(), "9");
    EXPECT_EQ(custom.find("membershipMaxArrivals")->asString(), "10");
    // The expiry goes into the template fields too, although the template record holds nothing but
    // its id.
    EXPECT_EQ(input.find("templateFields")->asMap().find("validUntil")->asString(), "2025-07-31T00:00:00.000Z");
}

TEST(ScanPhoneNumbers, EachNumberIsWrittenByItsOwnCountrysRules)
{
    struct Case {
        const char* stored;
        const char* shown;
    };
    // A leading 00 or a missing plus still leads to the country's grouping. Ten digits without a
    // country get the North American form, and input that cannot be read comes back unchanged,
    // spaces included.
    const Case cases[] = {
        {"+385910000012", "+385 91 000 0012"},      // Croatia, mobile
        {"00385 1 4567 890", "+385 1 4567 890"},    // Croatia, Zagreb, dialled with 00
        {"385910000012", "+385 91 000 0012"},       // stored without its plus
        {"+4915112345678", "+49 1511 2345678"},     // Germany
        {"+447911123456", "+44 7911 123456"},       // United Kingdom
        {"+33612345678", "+33 6 12 34 56 78"},      // France
        {"+381641234567", "+381 64 1234567"},       // Serbia
        {"+436641234567", "+43 664 1234567"},       // Austria
        {"+971501234567", "+971 50 123 4567"},      // United Arab Emirates
        {"+1 555 123 4567", "+1 (555) 123-4567"},   // North America keeps its own form
        {"+1 416 555 0199", "+1 (416) 555-0199"},   // Canada
        {"555.123.4567", "(555) 123-4567"},         // ten digits without a country
        {"12345", "12345"},                         // too short to be read
        {"+999 1234 5678 90", "+999 1234 5678 90"}, // no such country: as stored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatPhoneNumber(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown)) << c.stored;
    }
}

TEST(ScanDetailLabels, ThePlanOfAPassIsLabelledByTheCatalogue)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("de")));
    // Passing a catalogue makes the label come from it. The expectation reads the same entry, so
    // rewording the translation does not break the test.
    const auto lines = filteredDetailLines({row("MembershipType", "Gold", "membershipType")}, texts.get());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().label, texts->membershipPlan());
    EXPECT_EQ(lines.front().value, QStringLiteral("Gold"));
}
