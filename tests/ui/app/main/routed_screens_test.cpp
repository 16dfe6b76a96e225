/*
 * Visits the program's routes from one table, once per login, and compares each page with what
 * that login should see and be able to do. For a row, the test navigates, waits for the page,
 * checks its texts and widgets, performs the clicks and checks their outcome, then closes what was
 * left open. The rows of one login share one running program and its data, so what an action
 * changes is still there for later rows. The screens visited are collected on the way and finally
 * held against the desktop route table, so a route without a row fails.
 */
#include "demo_root_fixture.h"

#include "app/design/widgets/merovin_text.h"
#include "app/main/screen_table.h"
#include "app/models/template_record.h"
#include "app/models/terminal.h"
#include "app/navigation/router/route_table.h"
#include "app/services/mobile/device_id_service.h"
#include "app/services/scan/scan_logging.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/snapshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <set>

namespace merovin::test {
namespace {

// Who signs in: the demo owner, or the team member with members.view and scanning.validate only.
struct Login {
    // Used in failure messages and as the ending of the test's name, so it has to be made of
    // characters GoogleTest allows there.
    const char* name;
    const char* email;
    const char* password;
    // Picks which of a row's two `Expect` values applies.
    bool owner;
};

// Each entry becomes a test of its own, with its own set-up and sign-in.
const Login kLogins[] = {
    {"owner", "owner@demo.merovin.test", "demo-owner-pass", true},
    {"staff", "staff@demo.merovin.test", "demo-staff-pass", false},
};

// What one login sees on a screen: texts once filled, widgets shown and enabled, widgets not offered,
// and texts once the main action is done.
struct Expect {
    // Matched as part of a visible text, so a longer label containing it is enough.
    QStringList shows;
    // Object names; one ending in "*" stands for any widget whose name starts that way.
    QStringList ready = {};
    // Object names too, with one exception: "Unknown" is looked for as a text. A name that also
    // stands in `clicks` ends the clicking there.
    QStringList absent = {};
    QStringList after = {};
    // The location the action leads to, as its start; empty: it stays.
    QString leadsTo = {};
    // Widgets the action shows, and those of them that stay disabled (a form not yet valid).
    QStringList afterShown = {};
    // These names are also waited for as shown, so they need not be repeated in `afterShown`.
    QStringList afterDisabled = {};
};

// One routed screen: where it is and its main action, the widgets clicked in turn. The team member's clicks
// stop at the first one it is not offered. `landsAt`: where the router takes a signed-in user instead.
struct ScreenCase {
    const char* location;
    QStringList clicks;
    Expect owner;
    Expect staff;
    // When set, the test checks this location and goes on to the next row, so the row's clicks and
    // expectations are not used.
    const char* landsAt = "";
};

// The seed: Filip Vuković (demo-member-12, card 04A1B2C300000C) has a pass naming no holder; his studio tap
// 12 minutes ago was written without a name. The team member may view members and scan, nothing more.
const std::vector<ScreenCase>& screenCases()
{
    // Stands for a login without particular texts or widgets; the location and the page itself are
    // still checked.
    static const Expect none{};
    // The braces fill `Expect` by position: shows, ready, absent, after, leadsTo, afterShown,
    // afterDisabled. In the members row the fifth is "/members/", so clicking the first
    // `member-row-*` must lead to a location starting that way; plain "/members", without the last
    // slash, would not pass. Empty braces keep a place when a later member is needed.
    static const std::vector<ScreenCase> cases = {
        {"/login", {}, none, none, "/members"},
        {"/template-picker", {}, none, none, "/members"},
        {"/onboarding", {}, none, none, "/members"},
        {"/members",
         {"member-row-*"},
         {{}, {"members-add", "members-search"}, {}, {}, "/members/"},
         {{}, {"members-search"}, {"members-add"}, {}, "/members/"}},
        {"/members/demo-member-12",
         {"member-passes-add"},
         {{"Filip Vuković"}, {}, {}, {}, {}, {"create-pass-dialog", "create-pass-template", "create-pass-save"}, {}},
         {{"Filip Vuković"}, {}, {"member-passes-add"}}},
        {"/templates",
         {},
         {{"Gym membership", "Coffee stamps"}, {"templates-create"}},
         {{"Gym membership"}, {}, {"templates-create"}}},
        {"/templates/demo-membership", {}, {{"Gym membership"}}, {{"Gym membership"}}},
        {"/templates/demo-membership/passes", {}, none, none},
        {"/companies",
         {"company-demo-company"},
         {{"Demo Fitness d.o.o."}, {}, {}, {"69435151530"}},
         {{}, {}, {"company-demo-company"}}},
        {"/companies/demo-company", {}, {{"Demo Fitness d.o.o."}}, none},
        {"/settings", {}, none, none},
        {"/settings/message-preferences", {}, none, none},
        {"/settings/reader-pass-type-priority", {}, none, none},
        {"/settings/account", {}, none, none},
        {"/settings/active-templates", {}, {{"Gym membership"}}, {{"Gym membership"}}},
        {"/settings/card-reader", {}, none, none},
        {"/settings/language", {}, {{"English"}}, {{"English"}}},
        {"/campaigns", {}, {{"Spring opening week"}}, none},
        {"/invoices",
         {},
         {{}, {"invoice-download-*", "invoices-generate-report"}},
         {{}, {"invoices-owner-only"}, {"invoices-download-all"}}},
        {"/employees", {}, {{"Tomislav Perić"}}, none},
        {"/employees/demo-desk", {}, none, none},
        {"/membership-plans", {}, {{"Monthly", "Yearly"}}, {{"Monthly"}}},
        {"/entry-logs",
         {},
         {{"Filip Vuković"}, {"entry-footage"}, {"Unknown"}},
         {{"Filip Vuković"}, {}, {"Unknown", "entry-footage"}}},
        {"/analytics", {}, none, none},
        {"/doors",
         {"location-demo-savska", "door-open-demo-terminal-studio", "terminal-open-confirm"},
         {{"Savska studio"}, {}, {}, {"Command sent to the controller."}},
         {{"Savska studio"}, {}, {"door-open-demo-terminal-studio"}}},
        {"/enroll", {}, none, none},
        {"/team-members", {}, {{"Ana Kralj"}}, none},
        {"/history", {}, {{"Filip Vuković"}, {}, {"Unknown"}}, {{"Filip Vuković"}, {}, {"Unknown"}}},
        {"/locations",
         {"locations-add"},
         {{"Front desk", "Savska studio"}, {}, {}, {}, {}, {"location-dialog", "location-business-label"}},
         {{"Front desk"}, {}, {"locations-add", "location-delete-demo-studio"}}},
        {"/terminals", {}, {{"Studio door"}}, {{"Studio door"}}},
        {"/terminals/demo-terminal-studio", {}, {{"Studio door", "ZK-7781"}}, {{"Studio door"}}},
    };
    return cases;
}

// Every routed screen built by the program itself, signed in through the sandbox, performing its main action.
class RoutedScreens : public DemoRootFixture, public ::testing::WithParamInterface<Login> {
protected:
    void SetUp() override
    {
        DemoRootFixture::SetUp();
        chooseDemoMembershipTemplate();
        start();
        runTask(AuthService::signInWithPassword(context_->clients, QString::fromLatin1(GetParam().email),
                                                QString::fromLatin1(GetParam().password)));
        ASSERT_TRUE(waitForLocation("/members")) << context_->router->location().toStdString();
        SignInState* user = context_->signIn();
        // The tap written at the start of the test takes its account from here, so the sign-in has
        // to have an effective account before the body runs.
        ASSERT_TRUE(waitFor([&] { return !user->isLoading() && user->effectiveAccountId(); }));
    }

    // The visible texts under the window.
    QStringList shownTexts() const
    {
        // Collects from four widget types, so text painted by any other kind is not found. Line
        // edits are included because a form shows its values in them.
        QStringList texts;
        for (const MerovinText* text : top_->findChildren<MerovinText*>()) {
            if (text->isVisible()) {
                texts << text->text();
            }
        }
        for (const QLabel* label : top_->findChildren<QLabel*>()) {
            if (label->isVisible()) {
                texts << label->text();
            }
        }
        for (const QLineEdit* field : top_->findChildren<QLineEdit*>()) {
            if (field->isVisible()) {
                texts << field->text();
            }
        }
        for (const QAbstractButton* button : top_->findChildren<QAbstractButton*>()) {
            if (button->isVisible()) {
                texts << button->text();
            }
        }
        return texts;
    }

    bool showsText(const QString& wanted) const
    {
        // The comparison is case-sensitive and finds partial matches, so an unwanted word is also
        // caught inside a longer text.
        const QStringList texts = shownTexts();
        return std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return text.contains(wanted); });
    }

    // The shown widget of that object name; a name ending in "*" is a prefix.
    QWidget* shown(const QString& name) const
    {
        // For "member-row-*" the star is cut off and names starting with "member-row-" match. The
        // first visible match with a size is returned, so a click on it has somewhere to land.
        const bool prefix = name.endsWith(QLatin1Char('*'));
        const QString start = prefix ? name.chopped(1) : name;
        for (QWidget* widget : top_->findChildren<QWidget*>()) {
            const bool named = prefix ? widget->objectName().startsWith(start) : widget->objectName() == name;
            if (named && widget->isVisible() && !widget->rect().isEmpty()) {
                return widget;
            }
        }
        return nullptr;
    }

    // The routed page of `screen`, shown.
    QWidget* pageOf(ScreenId screen) const
    {
        // The page is recognised by its meta-object's class name, namespace included, so the
        // screen's name and its class must agree exactly.
        const std::string className = "merovin::" + screenName(screen).toStdString();
        for (QWidget* widget : top_->findChildren<QWidget*>()) {
            if (widget->isVisible() && className == widget->metaObject()->className()) {
                return widget;
            }
        }
        return nullptr;
    }

    // Closes what an action left open (a sheet, a dialog), as Escape does.
    void dismissSheets()
    {
        // Escape goes to whichever widget has the focus at that moment, so up to three nested
        // sheets can close one after the other. A round without a focused widget just drains
        // events.
        for (int i = 0; i < 3; ++i) {
            if (QWidget* focus = QApplication::focusWidget()) {
                QTest::keyClick(focus, Qt::Key_Escape);
            }
            drainEvents(2);
        }
    }

    // What the program hands a details page it opens from its list: the stored record.
    NavigationExtra extraFor(const QString& location)
    {
        // Reads through the program's own clients, and so as the login under test.
        firestore::Firestore& db = context_->clients->firestore();
        if (location == QLatin1String("/templates/demo-membership")) {
            firestore::Map record = runTask(db.collection("templates").doc("demo-membership").get()).data();
            // The id comes from the document's path, so it is added to the fields before the
            // record is handed over.
            record.set("id", "demo-membership");
            const firestore::Map design = templatePassDesign(record);
            return QVariantMap{{QStringLiteral("template"), QVariant::fromValue(record)},
                               {QStringLiteral("passTemplate"), QVariant::fromValue(design)}};
        }
        if (location == QLatin1String("/terminals/demo-terminal-studio")) {
            const firestore::Map data = runTask(db.collection("terminals").doc("demo-terminal-studio").get()).data();
            const Terminal terminal = Terminal::fromFirestore(QStringLiteral("demo-terminal-studio"), data);
            return QVariantMap{{QStringLiteral("terminal"), QVariant::fromValue(terminal)}};
        }
        // Other locations get nothing along, and their pages have to find their data from the
        // location alone.
        return std::nullopt;
    }

    // A tap at this desk, recorded as the program records one: a pass that names no holder.
    void tapFilipsCard()
    {
        ScanLogEntry entry;
        entry.accountId = context_->signIn()->effectiveAccountId().value_or(QString());
        entry.passId = QStringLiteral("demo-pass-12");
        entry.pass = runTask(context_->clients->firestore().collection("passes").doc("demo-pass-12").get()).data();
        // The entry is recorded as a successful scan of a pass without a holder's name, which
        // leaves the name for the entry pages to look up.
        entry.isValid = true;
        entry.locationId = QStringLiteral("demo-studio");
        entry.locationName = QStringLiteral("Studio");
        entry.deskId = runTask(DeviceIdService::getDeviceId());
        // Runs to its end before returning, so the entry is written before a page is opened.
        runTask(logSuccessfulScan(entry, &context_->clients->firestore()));
    }
};

TEST_P(RoutedScreens, EveryRoutedScreenFillsAndDoesItsMainAction)
{
    const Login& login = GetParam();
    // Comes before the first visit, so that the entry logs and the history have this row to name
    // when they are reached.
    tapFilipsCard();
    std::set<ScreenId> covered;
    for (const ScreenCase& c : screenCases()) {
        const QString location = QString::fromLatin1(c.location);
        // Adds login and location to failures inside this round; without it a message from the
        // shared loop would not tell which row it belongs to.
        SCOPED_TRACE(std::string(login.name) + " at " + c.location);
        const auto match = matchRoute(location);
        ASSERT_TRUE(match);
        // Noted before the redirect check below, so screens a signed-in user is taken away from
        // count as covered too.
        covered.insert(match->entry->screen);
        context_->router->go(location, extraFor(location));
        // An empty `landsAt` means that the location must stay as requested.
        const QString landsAt = *c.landsAt ? QString::fromLatin1(c.landsAt) : location;
        EXPECT_TRUE(waitFor([&] { return context_->router->location() == landsAt; }))
            << context_->router->location().toStdString();
        if (*c.landsAt) {
            continue;
        }
        // A screen without a factory has no page class to look for, so just its location and the
        // row's expectations are checked.
        if (screenFactory(match->entry->screen)) {
            EXPECT_TRUE(waitFor([&] { return pageOf(match->entry->screen) != nullptr; }))
                << "the program's own page " << screenName(match->entry->screen).toStdString();
        }
        const Expect& expect = login.owner ? c.owner : c.staff;
        for (const QString& text : expect.shows) {
            EXPECT_TRUE(waitFor([&] { return showsText(text); })) << "shows " << text.toStdString();
        }
        for (const QString& name : expect.ready) {
            EXPECT_TRUE(waitFor([&] { return shown(name) != nullptr; })) << "offers " << name.toStdString();
            // Looked up again after the wait, and checked for null because a failed EXPECT does
            // not stop the test.
            if (QWidget* widget = shown(name)) {
                EXPECT_TRUE(widget->isEnabled()) << name.toStdString();
            }
        }
        // True once the clicks stopped early, be it at a widget this login must not have or at one
        // that never appeared; the outcome checks are then skipped. For the team member at
        // "/doors" the location is clicked, the door's button is listed as absent, and the confirm
        // button is not tried.
        bool withheld = false;
        for (const QString& name : c.clicks) {
            if (expect.absent.contains(name)) {
                withheld = true;
                break;
            }
            QWidget* target = nullptr;
            if (!waitFor([&] { return (target = shown(name)) != nullptr; })) {
                ADD_FAILURE() << "clicks " << name.toStdString();
                withheld = true;
                break;
            }
            QTest::mouseClick(target, Qt::LeftButton);
            drainEvents(2);
        }
        // Gives late widgets time to appear, since the check for absent names below looks a single
        // time and would otherwise pass too early.
        drainEvents(6);
        for (const QString& name : expect.absent) {
            if (name == QLatin1String("Unknown")) {
                // Rows written without a name are named once their pass's holder is looked up.
                EXPECT_TRUE(waitFor([&] { return !showsText(name); }, 5000))
                    << "a row reads Unknown: " << shownTexts().join(" | ").toStdString();
            } else {
                EXPECT_EQ(shown(name), nullptr) << name.toStdString() << " offered to " << login.name;
            }
        }
        // The outcome belongs to a completed click sequence. A row without clicks also gets here,
        // and its empty lists then check nothing.
        if (!withheld) {
            if (!expect.leadsTo.isEmpty()) {
                EXPECT_TRUE(waitFor([&] { return context_->router->location().startsWith(expect.leadsTo); }))
                    << context_->router->location().toStdString();
            }
            // Both lists are joined because a disabled widget must be visible as well; the loop
            // after this one looks at its state.
            for (const QString& name : expect.afterShown + expect.afterDisabled) {
                EXPECT_TRUE(waitFor([&] { return shown(name) != nullptr; })) << "shows " << name.toStdString();
            }
            for (const QString& name : expect.afterDisabled) {
                if (QWidget* widget = shown(name)) {
                    EXPECT_FALSE(widget->isEnabled()) << name.toStdString() << " enabled before the form is valid";
                }
            }
            for (const QString& text : expect.after) {
                EXPECT_TRUE(waitFor([&] { return showsText(text); })) << "then shows " << text.toStdString();
            }
        }
        EXPECT_FALSE(showsText(QStringLiteral("You need to be signed in.")));
        // A sheet left open could cover the next row's page and take its clicks.
        dismissSheets();
    }
    // Redirecting routes are left out, as they lead elsewhere instead of showing a screen. A new
    // route with a screen fails here, by its pattern, until the table has a row for it.
    for (const RouteEntry& row : desktopRouteTable()) {
        if (!row.redirectTo) {
            EXPECT_TRUE(covered.contains(row.screen)) << "no case for " << row.pattern.toStdString();
        }
    }
}

// The last argument names the instances after the login, giving endings such as "/owner" and
// "/staff" instead of "/0" and "/1".
INSTANTIATE_TEST_SUITE_P(Logins, RoutedScreens, ::testing::ValuesIn(kLogins),
                         [](const ::testing::TestParamInfo<Login>& info) { return std::string(info.param.name); });

} // namespace
} // namespace merovin::test
