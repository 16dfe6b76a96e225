/*
 * Checks how a scan event turns into the title, subtitle, headline and colour of an activity row,
 * and how the activity filter is offered and remembered. Events come from one fixed builder, take
 * a payload where a change has to show, and go through the fixture's present(), which adds English
 * texts and a Zagreb clock. The filter tests do without the fixture: one feeds template records to
 * the action list, the other saves and reads the choice through an in-memory store.
 */
#include "app/l10n/app_localizations.h"
#include "app/models/activity_action.h"
#include "app/services/activity/activity_filter_store.h"
#include "app/widgets/activity/activity_event_presentation.h"
#include "platform/async/local_zone.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

using firestore::Map;
using firestore::Value;

// Member name, location, wallet type and the loyalty flag keep their defaults here, so a test that
// depends on one sets it on the result.
ScanEvent event(const char* type, bool valid = true)
{
    ScanEvent made;
    made.id = QStringLiteral("e1");
    made.eventType = QString::fromLatin1(type);
    made.isValid = valid;
    made.scanTime = 1'772'362'800'000; // 1 March 2026, 11:00 UTC
    return made;
}

ScanEvent withPayload(ScanEvent made, Map before, Map after)
{
    ActivityPayload payload;
    payload.before = std::move(before);
    payload.after = std::move(after);
    made.payload = payload;
    return made;
}

class ActivityPresentation : public ::testing::Test {
protected:
    ActivityEventPresentation present(const ScanEvent& e, ActivityRowStyle style = ActivityRowStyle::accountFeed,
                                      bool isLoyalty = false) const
    {
        return ActivityEventPresentation::of(e, *texts_, isLoyalty, style);
    }
    std::unique_ptr<AppLocalizations> texts_ = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    // Nothing reads this member; it is here for its effect on local time while the fixture lives.
    // The scan at 11:00 UTC has to read 12:00 in the member details headline.
    ScopedLocalZone zone_{QByteArray("Europe/Zagreb")};
};

} // namespace

TEST_F(ActivityPresentation, SubtitlesJoinTheDetailAndTheLocationByStyle)
{
    ScanEvent stamp = withPayload(event("stamp"), Map{{"collectedStamps", 3}}, Map{{"collectedStamps", 4}});
    // The padding has to go: the subtitle ends in plain "Front", and the device history style
    // leaves the location out altogether.
    stamp.locationName = QStringLiteral("  Front ");
    EXPECT_EQ(present(stamp).subtitle, "3 → 4 · Front");
    EXPECT_EQ(present(stamp, ActivityRowStyle::deviceHistory).subtitle, "3 → 4");
    EXPECT_EQ(present(stamp).title, "Stamps");
    // A count with no earlier value shows a dash in its place.
    EXPECT_EQ(present(withPayload(event("stamp"), {}, Map{{"collectedStamps", 1}})).subtitle, "— → 1");
    EXPECT_EQ(present(event("balance")).subtitle, std::nullopt); // no payload, no location
    // Only a before membership type gives no detail; both give the change.
    EXPECT_EQ(present(withPayload(event("membership"), Map{{"membershipType", "Gold"}}, {})).subtitle, std::nullopt);
    EXPECT_EQ(
        present(withPayload(event("membership"), Map{{"membershipType", "Gold"}}, Map{{"membershipType", "Silver"}}))
            .subtitle,
        "Gold → Silver");
}

TEST_F(ActivityPresentation, RenewalShowsTheDateItWasWrittenWith)
{
    const auto renewal = [&](std::optional<const char*> until) {
        Map after;
        if (until) {
            after.set("validUntil", std::string(*until));
        }
        return present(withPayload(event("renewal"), {}, after), ActivityRowStyle::deviceHistory).subtitle;
    };
    EXPECT_EQ(renewal("2026-03-01T23:59:59.999+01:00"), "01.03.2026");
    // In Zagreb this instant is already 05:59 on 2 March, and the next one is midnight at the
    // start of 2 March. Both must still show 1 March, so the date comes from the text as written
    // and not from the converted instant.
    EXPECT_EQ(renewal("2026-03-01T23:59:59.999-05:00"), "01.03.2026");
    EXPECT_EQ(renewal("2026-03-01T23:00:00Z"), "01.03.2026");
    EXPECT_EQ(renewal("2026-03-01"), "01.03.2026");
    EXPECT_EQ(renewal("next spring"), "next spring");
    EXPECT_EQ(renewal(std::nullopt), std::nullopt);
}

TEST_F(ActivityPresentation, TitlesColoursAndHeadlinesOfScansAndVisits)
{
    ScanEvent scan = event("scan");
    scan.isLoyalty = false;
    EXPECT_EQ(present(scan, ActivityRowStyle::accountFeed, true).title, "Entry"); // its own flag wins
    // With no flag of its own the event follows the argument: true gives "Invalid scan", the
    // default false gives "Entry refused".
    EXPECT_EQ(present(event("scan", false), ActivityRowStyle::accountFeed, true).title, "Invalid scan");
    EXPECT_EQ(present(event("scan", false)).title, "Entry refused");
    EXPECT_EQ(present(event("scan", false)).color, QColor::fromRgba(ActivityEventPresentation::kNegative));
    EXPECT_EQ(present(event("scan")).headline, "Unknown");

    const ActivityEventPresentation visit = present(event("passsport_visit"));
    EXPECT_EQ(visit.title, "Entry · PassSport");
    EXPECT_EQ(visit.headline, "PassSport");
    ASSERT_TRUE(visit.platform);
    EXPECT_EQ(visit.platform->id, "passsport");
    EXPECT_EQ(present(event("multisport_visit", false)).title, "Entry refused · MultiSport");

    ScanEvent named = event("scan");
    named.memberName = QStringLiteral(" Ana Horvat ");
    EXPECT_EQ(present(named).headline, "Ana Horvat");
    EXPECT_EQ(present(named, ActivityRowStyle::memberDetails).headline, "01.03.2026 12:00");

    struct Case {
        const char* type;
        const char* op;
        const char* title;
        QRgb color;
    };
    // The two enrolled rows differ in op alone, so there the operation picks the title. The last
    // row is an unknown type, which falls back to a neutral "Activity".
    const Case cases[] = {
        {"validity", "activate", "Pass activated", ActivityEventPresentation::kPositive},
        {"validity", "deactivate", "Pass deactivated", ActivityEventPresentation::kNegative},
        {"enrolled", "signup", "Signed up", ActivityEventPresentation::kNeutral},
        {"enrolled", "", "Pass created", ActivityEventPresentation::kNeutral},
        {"freeze", "", "Pass Frozen", ActivityEventPresentation::kNegative},
        {"card_deleted", "", "Card deleted", ActivityEventPresentation::kNegative},
        {"something_new", "", "Activity", ActivityEventPresentation::kNeutral},
    };
    for (const Case& c : cases) {
        ScanEvent e = event(c.type);
        // Filled by position with op first, so a field added or moved in ActivityPayload has to be
        // matched here.
        e.payload = ActivityPayload{QString::fromLatin1(c.op), {}, {}, false, std::nullopt};
        EXPECT_EQ(present(e).title, c.title) << c.type;
        EXPECT_EQ(present(e).color, QColor::fromRgba(c.color)) << c.type;
    }
    ScanEvent wallet = event("wallet_registered");
    wallet.walletType = QStringLiteral("google");
    EXPECT_EQ(present(wallet, ActivityRowStyle::deviceHistory).subtitle, "Google Wallet");
}

TEST(ActivityActions, OfferedByTheTemplateFamily)
{
    using A = ActivityAction;
    // Builds a loyalty template around the given pass. The stamp flag can sit in the pass or on
    // the record, and the place matters: in the pass it replaces points with stamps, unless a
    // balance row is there too, while on the record, with an empty pass, it adds stamps and keeps
    // points.
    const auto loyalty = [](Map pass, bool templateStamps = false) {
        TemplateRecord record{{"id", "L"}, {"type", "loyalty"}, {"pass", Value(std::move(pass))}};
        if (templateStamps) {
            record.set("useStampCollection", true);
        }
        return activityActionsFor(&record);
    };
    const Map balanceRow{{"id", "balance"}};
    EXPECT_EQ(activityActionsFor(nullptr), (QList<A>{A::entries}));
    const TemplateRecord generic{{"id", "G"}, {"type", "generic"}};
    EXPECT_EQ(activityActionsFor(&generic), (QList<A>{A::entries, A::membership}));
    EXPECT_EQ(loyalty({}), (QList<A>{A::points, A::rewards}));
    EXPECT_EQ(loyalty(Map{{"useStampCollection", true}}), (QList<A>{A::stamps, A::rewards}));
    EXPECT_EQ(loyalty(Map{{"useStampCollection", true},
                          {"rows", Value(firestore::Array{Value(firestore::Array{Value(balanceRow)})})}}),
              (QList<A>{A::stamps, A::points, A::rewards}));
    EXPECT_EQ(loyalty(Map{}, true), (QList<A>{A::stamps, A::points, A::rewards}));
    // A pass that cannot be parsed gives the same list as an empty one.
    const TemplateRecord unreadable{{"id", "L"}, {"type", "loyalty"}, {"pass", "{not json"}};
    EXPECT_EQ(activityActionsFor(&unreadable), (QList<A>{A::points, A::rewards}));

    EXPECT_EQ(activityTypesFor(A::rewards), QStringList{"redeem"});
    EXPECT_EQ(activityTypesFor(std::nullopt), std::nullopt);
}

TEST(ActivityActions, RememberedFilterReadsOnlyKnownNames)
{
    auto preferences = std::make_shared<MemoryPreferences>();
    PreferencesStore::setInstance(preferences);
    test::runTask(saveActivityAction(ActivityAction::membership));
    EXPECT_EQ(test::runTask(loadActivityAction()), ActivityAction::membership);
    // Written straight to the store to plant a name that matches no action: "Rewards" with a
    // capital R reads back as no filter.
    test::runTask(preferences->setString(kActivityFilterMemberKey, QStringLiteral("Rewards")));
    EXPECT_EQ(test::runTask(loadActivityAction()), std::nullopt);
    // Saving no filter removes the stored value, here the name planted above, so the key holds
    // nothing afterwards.
    test::runTask(saveActivityAction(std::nullopt));
    EXPECT_FALSE(preferences->value(kActivityFilterMemberKey));
    // The store is shared by the whole process, so it is cleared for later tests. The checks above
    // are EXPECTs, which do not return early, so a failed one still reaches this line.
    PreferencesStore::setInstance(nullptr);
}
