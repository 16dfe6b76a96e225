/*
 * Checks what a compact pass card shows for membership and loyalty passes: the validity date, the
 * status with its subtitle, the stamp totals and the action menu. Passes are built by pass() as
 * Firestore maps, and the card functions get the day and zone as arguments, so results do not
 * depend on the clock. Membership cases vary customFields, while loyalty counters sit at the top
 * level of the record.
 */
#include "app/models/compact_pass_card.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;

namespace {

const LocalZone kZagreb = LocalZone::fromId("Europe/Zagreb");
// Dates in the cases lie on either side of this day; moving it would change which passes are
// frozen or expired.
const QDate kToday(2025, 6, 10);

Map pass(Map custom, bool isValid = true, Map extra = {})
{
    // Values in custom end up under customFields, while those in extra are set beside it at the
    // top level, where stampCollection, collectedStamps and templateFields belong.
    Map record{{"id", "p1"}, {"isValid", isValid}, {"customFields", std::move(custom)}};
    for (const firestore::MapEntry& entry : extra) {
        record.set(entry.key, entry.value);
    }
    return record;
}

} // namespace

TEST(CompactPassCard, ValidUntilReadsSecondsMillisecondsTextsAndIso)
{
    // 1 July 2025 08:00 UTC.
    struct Case {
        const char* name;
        std::optional<Value> value;
        QString expected;
    };
    // Ten digits are read as seconds and thirteen as milliseconds, as a number or as text. ISO
    // text is moved to local time: 23:30 UTC on 30 June is 01:30 on 1 July in Zagreb. Text that
    // cannot be read is shown as it stands, and an empty or absent value becomes a dash.
    const Case cases[] = {
        {"10 digits", Value(int64_t(1'751'356'800)), QStringLiteral("01.07.2025")},
        {"13 digits", Value(int64_t(1'751'356'800'000)), QStringLiteral("01.07.2025")},
        {"10 digit text", Value("1751356800"), QStringLiteral("01.07.2025")},
        {"13 digit text", Value("1751356800000"), QStringLiteral("01.07.2025")},
        {"ISO in UTC to local", Value("2025-06-30T23:30:00Z"), QStringLiteral("01.07.2025")},
        {"dash", Value("-"), QStringLiteral("-")},
        {"empty", Value(""), QStringLiteral("-")},
        {"none", std::nullopt, QStringLiteral("-")},
        {"unreadable text", Value("soon"), QStringLiteral("soon")},
        {"boolean", Value(true), QStringLiteral("true")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing field is passed as a null pointer, which is how the "none" case differs from
        // an empty text.
        EXPECT_EQ(formatCompactValidUntil(c.value ? &*c.value : nullptr, kZagreb), c.expected);
    }
}

TEST(CompactPassCard, LoyaltyCardOnlyWithoutAnArrivalLimit)
{
    struct Case {
        const char* name;
        Map custom;
        bool loyaltyTemplate;
        bool expected;
    };
    // A real arrival limit makes the pass a membership even under a loyalty template. "0" and "-"
    // mean no limit, and without a limit the template decides.
    const Case cases[] = {
        {"limit of ten", Map{{"membershipMaxArrivals", "10"}}, true, false},
        {"zero", Map{{"membershipMaxArrivals", "0"}}, true, true},
        {"dash", Map{{"membershipMaxArrivals", "-"}}, true, true},
        {"none", Map{}, true, true},
        {"membership template", Map{}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isLoyaltyPass(pass(c.custom), c.loyaltyTemplate), c.expected);
    }
}

TEST(CompactPassCard, MembershipSubtitleFollowsFrozenExpiredAndStaff)
{
    using enum CompactPassLine;
    struct Case {
        const char* name;
        Map pass;
        MerovinStatus status;
        CompactPassLine line;
        QString date;
        std::optional<std::pair<QString, QString>> arrivals;
    };
    // A validFrom after today means frozen, and the line shows that start date rather than
    // validUntil. Used up arrivals, 10 of 10, expire a pass whose date is still ahead, and the
    // line then has no date. Staff passes ignore a past date but not used up arrivals. An invalid
    // pass keeps its expiry line, and a missing maximum shows as a dash.
    const Case cases[] = {
        {"frozen", pass(Map{{"validFrom", "2025-06-20"}, {"validUntil", "2025-08-01"}}), MerovinStatus::frozen,
         frozenUntil, QStringLiteral("20.06.2025"), std::nullopt},
        {"expired by date", pass(Map{{"validUntil", "2025-06-01"}}), MerovinStatus::expired, expiredOn,
         QStringLiteral("01.06.2025"), std::nullopt},
        {"expired by arrivals",
         pass(Map{{"validUntil", "2025-08-01"}, {"membershipArrivals", "10"}, {"membershipMaxArrivals", "10"}}),
         MerovinStatus::expired, expired, QString(), std::pair(QStringLiteral("10"), QStringLiteral("10"))},
        {"valid", pass(Map{{"validUntil", "2025-08-01"}}), MerovinStatus::valid, expiresOn,
         QStringLiteral("01.08.2025"), std::nullopt},
        {"staff with a date", pass(Map{{"validUntil", "2025-06-01"}, {"isEmployeePass", "true"}}), MerovinStatus::valid,
         noExpiry, QString(), std::nullopt},
        {"staff used up",
         pass(Map{{"isEmployeePass", "true"}, {"membershipArrivals", "2"}, {"membershipMaxArrivals", "2"}}),
         MerovinStatus::expired, expired, QString(), std::pair(QStringLiteral("2"), QStringLiteral("2"))},
        {"arrivals without a maximum", pass(Map{{"validUntil", "2025-08-01"}, {"membershipArrivals", "3"}}, false),
         MerovinStatus::invalid, expiresOn, QStringLiteral("01.08.2025"),
         std::pair(QStringLiteral("3"), QStringLiteral("-"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CompactPassCard card = compactPassCardOf(c.pass, kToday, kZagreb);
        EXPECT_EQ(card.status, c.status);
        EXPECT_EQ(card.line, c.line);
        EXPECT_EQ(card.lineDate, c.date);
        EXPECT_EQ(card.arrivals, c.arrivals);
        EXPECT_EQ(card.frozen, c.status == MerovinStatus::frozen);
    }
}

TEST(CompactPassCard, LoyaltyTotalsFallBackToTheTemplateAndFive)
{
    struct Case {
        const char* name;
        Map pass;
        qint64 templateCount;
        qint64 collected;
        qint64 total;
        bool complete;
    };
    // The pass's own total of 8 wins over the template's 10. Without one the template count is
    // used, so 10 collected of 10 is complete, and a template count of 0 falls back to 5.
    const Case cases[] = {
        {"stamp collection", pass({}, true, Map{{"stampCollection", Map{{"totalCollected", 4}, {"totalStamps", 8}}}}),
         10, 4, 8, false},
        {"collected stamps and template count", pass({}, true, Map{{"collectedStamps", 10}}), 10, 10, 10, true},
        {"nothing and a template count of 0", pass({}), 0, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CompactLoyaltyCard card = compactLoyaltyCardOf(c.pass, true, c.templateCount, kToday, kZagreb);
        EXPECT_EQ(card.collected, c.collected);
        EXPECT_EQ(card.total, c.total);
        EXPECT_EQ(card.complete, c.complete);
    }
    // With the stamps flag off the card carries a balance text, "0" when the pass has none, and no
    // line.
    const CompactLoyaltyCard points = compactLoyaltyCardOf(pass({}), false, 0, kToday, kZagreb);
    EXPECT_EQ(points.balance, QStringLiteral("0"));
    EXPECT_FALSE(points.line);
}

TEST(CompactPassCard, MenusFollowFreezeValidityAndCounters)
{
    using enum CompactPassAction;
    using Menu = QList<CompactPassAction>;
    // The frozen argument switches freeze and unfreeze, while isValid on the record switches
    // invalidate and validate. The lists are compared in order, so moving an entry fails the test.
    EXPECT_EQ(compactMembershipMenu(pass({}), false), (Menu{renew, resend, freeze, invalidate}));
    EXPECT_EQ(compactMembershipMenu(pass({}, false), true), (Menu{renew, resend, unfreeze, validate}));
    EXPECT_EQ(compactLoyaltyMenu(pass({}), true), (Menu{updateStamps, resend, invalidate}));
    EXPECT_EQ(compactLoyaltyMenu(pass({}, true, Map{{"templateFields", Map{{"balance", 12}}}}), false),
              (Menu{updatePoints, resend, invalidate}));
    // An invalid points pass with no balance gets no update action, only resend and validate.
    EXPECT_EQ(compactLoyaltyMenu(pass({}, false), false), (Menu{resend, validate}));
}
