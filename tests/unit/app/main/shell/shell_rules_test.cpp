/*
 * Pins down the decision rules behind the desktop shell: where to redirect, which screen a
 * location opens, what the sidebar lists and selects, and how account, network and update data
 * turn into text. The rules are called directly with plain values and their answers compared,
 * mostly row by row from tables, so no window is built. Rules that produce translated text get the
 * English catalogue, which is why the expected labels are English. Several rules meet on the same
 * locations, so a changed route can touch the redirect, route table, destination and parent tables
 * together.
 */
#include "app/l10n/app_localizations.h"
#include "app/models/update_info.h"
#include "app/navigation/router/desktop_auth_redirect.h"
#include "app/navigation/router/onboarding_rule.h"
#include "app/navigation/router/route_table.h"
#include "app/providers/network_state_rules.h"
#include "app/screens/desktop/desktop_back_registry.h"
#include "app/screens/desktop/desktop_nav_destinations.h"
#include "app/screens/desktop/hosted_page.h"
#include "app/screens/desktop/sidebar_account.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

// One row of the redirect table; the flags are filled by position, so their order in the state
// struct matters.
struct RedirectCase {
    AuthRedirectState state;
    const char* location;
    const char* expected; // nullptr: stay
};

TEST(DesktopAuthRedirect, DecidesByStateAndExactLocation)
{
    // The flags are weighed in order: a false first one leads to /login, then a true second one to
    // /onboarding, then a false third one to /template-picker. Once all three are settled, the
    // entry pages and "/" lead to /members. A state's own target page stays put, or the redirect
    // would loop. Locations are compared as whole strings, so "/login?next=1" and "/login/" are
    // not taken for "/login".
    const RedirectCase cases[] = {
        {{false, false, false}, "/members/abc", "/login"},
        {{false, false, true}, "/login", nullptr},
        {{true, true, false}, "/members", "/onboarding"},
        {{true, true, false}, "/onboarding", nullptr},
        {{true, false, false}, "/settings", "/template-picker"},
        {{true, false, false}, "/template-picker", nullptr},
        {{true, false, true}, "/", "/members"},
        {{true, false, true}, "/login", "/members"},
        {{true, false, true}, "/onboarding", "/members"},
        {{true, false, true}, "/template-picker", "/members"},
        {{true, false, true}, "/settings/language", nullptr},
        {{true, false, true}, "/login?next=1", nullptr},
        {{true, false, true}, "/login/", nullptr},
    };
    for (const RedirectCase& c : cases) {
        const auto got = desktopAuthRedirect(c.state, QString::fromLatin1(c.location));
        if (c.expected == nullptr) {
            EXPECT_FALSE(got.has_value()) << c.location << " -> " << got.value_or("").toStdString();
        } else {
            // The placeholder turns a missing redirect into a readable mismatch instead of an
            // access to an empty optional.
            EXPECT_EQ(got.value_or(QStringLiteral("<stay>")), QString::fromLatin1(c.expected)) << c.location;
        }
    }
}

TEST(OnboardingRule, DocumentFlagThenSignInKindThenTheOneHourRule)
{
    // The two creation times sit on either side of the limit: one millisecond short of the window
    // still counts as new, while an age of exactly the window does not.
    constexpr qint64 now = 1'800'000'000'000;
    constexpr qint64 fresh = now - kNewAccountWindowMs + 1;
    constexpr qint64 anHourAgo = now - kNewAccountWindowMs;
    using R = UsersDocumentRead;
    struct Case {
        R read;
        std::optional<bool> flag;
        bool signedIn;
        bool oauth;
        qint64 created;
        bool expected;
        const char* why;
    };
    // How the document read ended decides what counts next. A document that was found settles it
    // by its flag alone, and a missing flag means no. A missing document lets an OAuth sign-in
    // through at any age, and other accounts only while fresh. A failed read ignores the OAuth
    // sign-in, so the same hour-old account that gets true under "missing" gets false here. A
    // creation time of 0 is unknown, not fresh.
    const Case cases[] = {
        {R::found, true, true, false, anHourAgo, true, "the document asks for it"},
        {R::found, false, true, true, fresh, false, "the document's false wins over a fresh Google account"},
        {R::found, std::nullopt, true, true, fresh, false, "no boolean flag in the document"},
        {R::missing, std::nullopt, true, true, anHourAgo, true, "no document after a Google or Apple sign-in"},
        {R::missing, std::nullopt, true, false, fresh, true, "no document, account younger than an hour"},
        {R::missing, std::nullopt, true, false, anHourAgo, false, "no document, exactly an hour old"},
        {R::missing, std::nullopt, true, false, 0, false, "no document, creation time unknown"},
        {R::failed, std::nullopt, true, true, anHourAgo, false, "failed read: only the hour counts"},
        {R::failed, std::nullopt, true, false, fresh, true, "failed read, fresh account"},
        {R::failed, std::nullopt, false, true, fresh, false, "nobody signed in"},
    };
    for (const Case& c : cases) {
        OnboardingInputs inputs;
        inputs.read = c.read;
        inputs.documentFlag = c.flag;
        inputs.signedIn = c.signedIn;
        inputs.oauthSignIn = c.oauth;
        inputs.createdAtMs = c.created;
        inputs.nowMs = now;
        EXPECT_EQ(onboardingNeeded(inputs), c.expected) << c.why;
    }
}

TEST(RouteTable, MatchesPatternsAndParameters)
{
    // The query is cut off before matching, so memberId is "abc" and not "abc?tab=1". The redirect
    // rule, by contrast, compares the location with its query.
    auto member = matchRoute(QStringLiteral("/members/abc?tab=1"));
    ASSERT_TRUE(member);
    EXPECT_EQ(member->entry->screen, ScreenId::memberDetails);
    EXPECT_EQ(screenName(member->entry->screen), QStringLiteral("MemberDetailsScreen"));
    EXPECT_EQ(member->parameters.at(QStringLiteral("memberId")), QStringLiteral("abc"));
    EXPECT_EQ(matchRoute(QStringLiteral("/login"))->entry->host, RouteHost::root);
    // This entry carries a redirect target and still names a screen, the same one as
    // /settings/account, as the table in the next test shows.
    EXPECT_EQ(matchRoute(QStringLiteral("/user"))->entry->redirectTo, QStringLiteral("/settings/account"));
    EXPECT_FALSE(matchRoute(QStringLiteral("/nowhere")));
    // The root location has no entry of its own; for a settled session the redirect rule turns it
    // into /members.
    EXPECT_FALSE(matchRoute(QStringLiteral("/")));
}

TEST(RouteTable, EachLocationNamesItsScreen)
{
    // The names the stand-ins show.
    const std::pair<const char*, const char*> cases[] = {
        {"/login", "LoginScreen"},
        {"/template-picker", "TemplatePickerScreen"},
        {"/onboarding", "OnboardingScreen"},
        {"/members", "MembersScreen"},
        {"/members/m1", "MemberDetailsScreen"},
        {"/templates", "TemplatesScreen"},
        {"/templates/t1", "TemplateScreen"},
        {"/companies", "CompaniesScreen"},
        {"/companies/c1", "CompanyDetailScreen"},
        {"/settings", "SettingsScreen"},
        {"/settings/message-preferences", "MessagePreferencesScreen"},
        {"/settings/reader-pass-type-priority", "ReaderPassTypePriorityScreen"},
        {"/settings/account", "DesktopAccountPage"},
        {"/user", "DesktopAccountPage"},
        {"/settings/active-templates", "ActiveTemplatesScreen"},
        {"/settings/card-reader", "DesktopCardReaderSettingsScreen"},
        {"/settings/language", "DesktopLanguageScreen"},
        {"/campaigns", "CampaignsScreen"},
        {"/invoices", "InvoicesScreen"},
        {"/employees", "EmployeesScreen"},
        {"/employees/e1", "EmployeeDetailsScreen"},
        {"/membership-plans", "MembershipPlansScreen"},
        {"/entry-logs", "EntryLogsScreen"},
        {"/analytics", "DesktopAnalyticsScreen"},
        {"/doors", "DesktopLocationsScreen"},
        {"/enroll", "DesktopEnrollScreen"},
        {"/team-members", "DesktopTeamMembersScreen"},
        {"/history", "DesktopLoyaltyHistoryScreen"},
        {"/locations", "LocationsScreen"},
        {"/terminals", "TerminalManagerScreen"},
        {"/terminals/d1", "TerminalDetailScreen"},
    };
    // ASSERT_TRUE ends the test at the first location without a match, since the next line reads
    // through it; a wrong screen name only fails its own row.
    for (const auto& [location, name] : cases) {
        const auto match = matchRoute(QString::fromLatin1(location));
        ASSERT_TRUE(match) << location;
        EXPECT_EQ(screenName(match->entry->screen), QString::fromLatin1(name)) << location;
    }
}

// Holds the English catalogue that the destination builder takes its labels from.
class Destinations : public ::testing::Test {
protected:
    std::unique_ptr<AppLocalizations> texts_ = lookupAppLocalizations(AppLocale(QStringLiteral("en")));

    static DesktopNavUser everything() { return {}; }
    // Keeps the order of the list, so comparing labels also checks the order in the sidebar.
    static QStringList labels(const std::vector<DesktopNavDestination>& list)
    {
        QStringList out;
        for (const auto& d : list) {
            out << d.label;
        }
        return out;
    }
};

// Compares rows that differ in one respect to show what each input takes away or adds.
TEST_F(Destinations, ByTemplateTypeTerminalsAndPermissions)
{
    struct Case {
        std::optional<QString> type;
        bool doors;
        DesktopNavUser user;
        QStringList expected;
    };
    // An employee session loses Locations: the eventTicket row and the employee row both have the
    // second argument true, and only the latter lacks that label.
    DesktopNavUser employee;
    employee.employeeSession = true;
    DesktopNavUser noMembers;
    // Refuses a single permission and grants the rest. In the loyalty rows this removes History
    // together with Members, so both hang on "members.view".
    noMembers.hasPermission = [](const QString& p) { return p != QLatin1String("members.view"); };
    // Without a template type only Members, Employees and Settings remain. Loyalty brings History
    // but neither Entrances nor Employees. A default user, with no permission function set here,
    // is refused nothing.
    const Case cases[] = {
        {std::nullopt, false, {}, {"Members", "Employees", "Settings"}},
        {QStringLiteral("loyalty"), false, {}, {"Analytics", "Members", "History", "Campaigns", "Settings"}},
        {QStringLiteral("generic"),
         false,
         {},
         {"Analytics", "Members", "Entrances", "Locations", "Campaigns", "Employees", "Settings"}},
        {QStringLiteral("eventTicket"),
         true,
         {},
         {"Analytics", "Members", "Entrances", "Locations", "Campaigns", "Employees", "Settings"}},
        {QStringLiteral("generic"),
         true,
         employee,
         {"Analytics", "Members", "Entrances", "Campaigns", "Employees", "Settings"}},
        {QStringLiteral("loyalty"), false, noMembers, {"Analytics", "Campaigns", "Settings"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labels(buildDesktopDestinations(*texts_, c.doors, c.type, c.user)), c.expected)
            << c.type.value_or("none").toStdString();
    }
    // Settings comes last in each list above and belongs to the footer group, apart from the main
    // items.
    EXPECT_EQ(buildDesktopDestinations(*texts_, false, std::nullopt, {}).back().group, DesktopNavGroup::footer);
}

// Selection and parent are separate answers for one location: the first marks a sidebar item, the
// second gives the target of the back button.
TEST_F(Destinations, SelectedItemAndParentRoute)
{
    const auto list = buildDesktopDestinations(*texts_, false, QStringLiteral("generic"), {});
    struct Case {
        const char* location;
        const char* selectedRoute; // nullptr: none
        const char* parent;        // nullptr: none
    };
    // Pages without a sidebar item of their own light up Settings, yet their parent can be a
    // nearer page: /templates/xyz/analytics selects /settings but goes back to /templates/xyz. A
    // location that is itself a sidebar item has no parent, and "/members?x=1" counts as one
    // because its query is ignored.
    const Case cases[] = {
        {"/members/abc", "/members", "/members"},
        {"/membership-plans", "/settings", "/settings"},
        {"/templates/xyz", "/settings", "/templates"},
        {"/templates/xyz/analytics", "/settings", "/templates/xyz"},
        {"/templates", "/settings", "/settings/active-templates"},
        {"/settings/reader-pass-type-priority", "/settings", "/settings/card-reader"},
        {"/settings/language", "/settings", "/settings"},
        {"/analytics", "/analytics", nullptr},
        {"/members?x=1", "/members", nullptr},
        {"/unknown", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto index = selectedDestinationIndex(list, QString::fromLatin1(c.location));
        if (c.selectedRoute == nullptr) {
            EXPECT_FALSE(index) << c.location;
        } else {
            // Must hold before the index is used on the list in the next line.
            ASSERT_TRUE(index) << c.location;
            EXPECT_EQ(list[static_cast<size_t>(*index)].route, QString::fromLatin1(c.selectedRoute)) << c.location;
        }
        // The parent rule gets the same list, since what counts as a top-level page depends on the
        // items shown.
        const auto parent = desktopParentRoute(QString::fromLatin1(c.location), list);
        EXPECT_EQ(parent.value_or(QStringLiteral("<none>")),
                  c.parent ? QString::fromLatin1(c.parent) : QStringLiteral("<none>"))
            << c.location;
    }
    // Only the way back to a template hub hands the records on.
    EXPECT_TRUE(desktopBackKeepsExtra(QStringLiteral("/templates/xyz")));
    // The hub needs a template id after /templates; the bare list does not qualify.
    EXPECT_FALSE(desktopBackKeepsExtra(QStringLiteral("/templates")));
    EXPECT_FALSE(desktopBackKeepsExtra(QStringLiteral("/members")));
}

// Covers two lookups with the same priority: the active id is searched in the loaded templates
// first, and the stored record helps out only when that finds nothing.
TEST(NavTemplate, FromTemplatesThenStoredData)
{
    // One record carries its id under "templateId" and the other under "id".
    const TemplateList records{TemplateRecord{{"templateId", "t1"}, {"type", "loyalty"}},
                               TemplateRecord{{"id", "t2"}, {"type", "generic"}}};
    const TemplateRecord storedRecord{{"type", "eventTicket"}};
    // The stored record says eventTicket, yet the list's loyalty wins because t1 is found there.
    // For t9 the list has no match and the stored type is used.
    EXPECT_EQ(desktopNavTemplate(QStringLiteral("t1"), &storedRecord, records), QStringLiteral("loyalty"));
    EXPECT_EQ(desktopNavTemplate(QStringLiteral("t9"), &storedRecord, records), QStringLiteral("eventTicket"));
    EXPECT_FALSE(desktopNavTemplate(QStringLiteral("t9"), nullptr, records));
    // With no active id there is no template, even though a stored record is at hand.
    EXPECT_FALSE(desktopNavTemplate(std::nullopt, &storedRecord, records));

    const Json templates = Json::parse(R"([{"templateId":"t1","type":"loyalty"},{"id":"t2","type":"generic"}])");
    const Json stored = Json::parse(R"({"type":"eventTicket"})");

    EXPECT_EQ(jsonString(*resolveActiveTemplate(std::nullopt, QStringLiteral("t1"), templates), "type"), "loyalty");
    // The stored object has no id, so the result gets the id that was asked for: "t9".
    EXPECT_EQ(jsonString(*resolveActiveTemplate(stored, QStringLiteral("t9"), templates), "id"), "t9");
    EXPECT_FALSE(resolveActiveTemplate(std::nullopt, QStringLiteral("t9"), templates));
}

TEST(SidebarAccount, NameSubtitleAndInitial)
{
    SidebarUserData user;
    // With both fields present the document's "name" becomes the title and the company moves to
    // the subtitle.
    user.userDocument = Json::parse(R"({"companyName":"Acme Gym","name":"Ana Li"})");
    auto profile = sidebarProfile(user, std::nullopt, QStringLiteral("ana@acme.test"), QStringLiteral("Account"));
    EXPECT_EQ(profile.name, QStringLiteral("Ana Li"));
    EXPECT_EQ(profile.subtitle, QStringLiteral("Acme Gym"));

    SidebarUserData collaborator;
    collaborator.collaboratorSession = true;
    collaborator.actingAccountId = QStringLiteral("acc1");
    // An account name equal to the account id is no real name, so the fallback label is shown
    // rather than a raw id.
    collaborator.accountName = QStringLiteral("acc1");
    EXPECT_EQ(sidebarAccountName(collaborator, std::nullopt, QStringLiteral("Account")), QStringLiteral("Account"));
    // With nothing known at all the fallback is still the name, and the subtitle is absent rather
    // than empty.
    const auto bare = sidebarProfile({}, std::nullopt, std::nullopt, QStringLiteral("Account"));
    EXPECT_EQ(bare.name, QStringLiteral("Account"));
    EXPECT_FALSE(bare.subtitle);

    // Blank names yield a question mark; otherwise leading spaces are skipped before the first
    // character is taken.
    EXPECT_EQ(sidebarAccountInitial(QStringLiteral("   ")), QStringLiteral("?"));
    EXPECT_EQ(sidebarAccountInitial(QStringLiteral(" ana")), QStringLiteral("A"));
    // The first letter here is an e followed by a combining accent, two code units that form one
    // visible character. Taking a single QChar would lose the accent.
    EXPECT_EQ(sidebarAccountInitial(QString::fromUtf8("e\xCC\x81mile")), QString::fromUtf8("E\xCC\x81"));
}

// A handler returns true when it has dealt with the back action; false passes the question on to
// the one added before it.
TEST(BackRegistry, AsksNewestFirstAndStopsAtTheFirstThatConsumes)
{
    DesktopBackRegistry registry;
    QStringList asked;
    registry.add([&] {
        asked << "old";
        return true;
    });
    // The value returned by add is the key for remove later, so it is kept for this handler only.
    const auto middle = registry.add([&] {
        asked << "middle";
        return false;
    });
    registry.add([&] {
        asked << "new";
        return false;
    });
    // Both newer handlers decline, so the question travels down to the oldest, whose true becomes
    // the overall answer.
    EXPECT_TRUE(registry.handle());
    EXPECT_EQ(asked, (QStringList{"new", "middle", "old"}));
    registry.remove(middle);
    asked.clear();
    registry.handle();
    EXPECT_EQ(asked, (QStringList{"new", "old"}));
    DesktopBackRegistry empty;
    EXPECT_FALSE(empty.handle());
}

TEST(NetworkRules, LabelsReliabilityAndBannerTexts)
{
    EXPECT_EQ(connectionTypeLabel({}), QStringLiteral("None"));
    // A VPN runs on top of another link, and its label wins over the WiFi reported beside it.
    EXPECT_EQ(connectionTypeLabel({LinkKind::vpn, LinkKind::wifi}), QStringLiteral("VPN"));
    EXPECT_EQ(connectionTypeLabel({LinkKind::ethernet}), QStringLiteral("Ethernet"));
    EXPECT_FALSE(linkNeedsProbe(QStringLiteral("WiFi")));
    EXPECT_TRUE(linkNeedsProbe(QStringLiteral("Mobile")));
    EXPECT_TRUE(probesReliable(3, 3));
    // One failed probe out of three is enough to call the link unreliable.
    EXPECT_FALSE(probesReliable(2, 3));

    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    struct Case {
        qint64 ms;
        const char* expected;
    };
    // Units are cut off, not rounded: 59 minutes 59 seconds stays "59m ago", and exactly 24 hours
    // already becomes "1d ago".
    for (const Case& c : std::initializer_list<Case>{{45'000, "45s ago"},
                                                     {59 * 60'000 + 59'000, "59m ago"},
                                                     {3 * 3'600'000, "3h ago"},
                                                     {24 * 3'600'000, "1d ago"}}) {
        EXPECT_EQ(networkTimeAgo(*texts, c.ms), QString::fromLatin1(c.expected));
    }
    // Without a time of loss the banner is just the label, except that "Unknown" yields no text.
    // With 45,000 ms the time is appended to the label.
    EXPECT_EQ(networkBannerMessage(*texts, QStringLiteral("None"), std::nullopt), QStringLiteral("None"));
    EXPECT_EQ(networkBannerMessage(*texts, QStringLiteral("Unknown"), std::nullopt), QString());
    EXPECT_EQ(networkBannerMessage(*texts, QStringLiteral("VPN"), 45'000), QString::fromUtf8("VPN · Lost 45s ago"));
}

TEST(UpdateVersions, CompareAndManifestFields)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    for (const Case& c : std::initializer_list<Case>{{"1.4.0", "1.4.0+12", 0},
                                                     {"1.10.0", "1.9.9", 1},
                                                     {"1.4", "1.4.0", 0},
                                                     {"v1.5.0", "0.5.0", 0},
                                                     {"2.0.0-beta", "1.9.9", 1},
                                                     {"1.2.3.9", "1.2.3", 0}}) {
        EXPECT_EQ(compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected) << c.a;
    }
    EXPECT_THROW(UpdateInfo::fromJson(Json::parse(R"({"version":"1.0.0","url":"x","size":"big"})")),
                 std::runtime_error);
    // The version has to look like one; text shaped like a path is refused, as is a manifest with
    // no version.
    EXPECT_THROW(UpdateInfo::fromJson(Json::parse(R"({"version":"../evil","url":"x"})")), std::runtime_error);
    EXPECT_THROW(UpdateInfo::fromJson(Json::parse(R"({"url":"x"})")), std::runtime_error);
    const UpdateInfo info =
        UpdateInfo::fromJson(Json::parse(R"({"version":"1.2.0","url":"u","sha256":"AB","size":12.0,"notes":"n"})"));
    // A whole number written as 12.0 is accepted as a size, whereas the text "big" above throws.
    EXPECT_EQ(info.size, 12);
    // 1.1.9+3 is compared with 1.2.0: the build suffix drops out and the second part decides, 1
    // against 2.
    UpdateCheckResult result{QStringLiteral("1.1.9+3"), info, std::nullopt, false};
    EXPECT_TRUE(result.isNewer());
}

} // namespace
} // namespace merovin
