/*
 * Tests the templates list, the hub of a single template and its analytics page. The fixture binds
 * a template store without a database, lets its own load fail, and then hands it lists or refusals
 * directly. Navigation and opened web addresses are recorded instead of carried out, so a test
 * that follows a link builds the next screen itself. Delays such as the automatic retry run on a
 * fake clock and need an advance followed by a drain of the event queue.
 */
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_text.h"
#include "app/providers/account_source.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/analytics/loyalty_analytics_screen.h"
#include "app/screens/analytics/template_analytics_screen.h"
#include "app/screens/templates/template_analytics_page.h"
#include "app/screens/templates/template_hub_card.h"
#include "app/screens/templates/template_screen.h"
#include "app/screens/templates/templates_screen.h"
#include "app/services/templates/active_template_set.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/os/fakes/fake_url_launcher.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QTest>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

// Without a value the "created" key is left out, not set to zero; the list card then reads
// "Unknown".
TemplateRecord templateOf(const char* id, const char* type, const char* name, std::optional<qint64> created)
{
    TemplateRecord record{{"id", id}, {"type", type}, {"name", name}, {"userId", "acct-a"}, {"status", "active"}};
    if (created) {
        record.set("created", *created);
    }
    return record;
}

// The template store, able to report a refusal as the live query does.
class RefusingTemplates : public TemplatesProvider {
public:
    // Announces the change itself, so that a mounted screen looks at the new error.
    void refuse()
    {
        setError(QStringLiteral("You may not see these templates."), true);
        emit changed();
    }
};

// Compares whole label texts among the descendants of `root`, not `root` itself, and does not ask
// whether a label is visible. `root` must not be null.
bool shows(QWidget* root, const QString& text)
{
    for (MerovinText* label : root->findChildren<MerovinText*>()) {
        if (label->text() == text) {
            return true;
        }
    }
    return false;
}

// A card with no opacity effect, or one at full opacity, counts as not dimmed.
bool dimmed(QWidget* card)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
    return effect != nullptr && effect->opacity() < 1;
}

class TemplatesListAndHub : public ::testing::Test {
protected:
    void SetUp() override
    {
        preferences_ = std::make_shared<MemoryPreferences>();
        PreferencesStore::setInstance(preferences_);
        ActiveTemplateSet::saved().setValue({});
        account_.setState(AccountState{QString("acct-a"), std::nullopt, QString("acct-a"), false, {}});
        services_.account = &account_;
        services_.templates = &templates_;
        services_.selection = &selection_;
        services_.hasMembershipPermission = [](const QString&) { return true; };
        services_.loadUserData = [this] { ++userLoads_; };
        // The same object is kept in launcher_, so a test can read the opened addresses and make
        // the launcher fail.
        services_.launcher = launcher_;
        services_.webHost = QStringLiteral("https://web.example");
        services_.navigateWith = [this](const QString& location, const QVariantMap& extra) {
            visits_.append({location, extra});
        };
        window_.resize(1000, 720);
        // Bound before the screen binds it; this store has no database, so its own loads fail.
        templates_.initialize(&account_);
        // Plays the failing load out to its end here, so that its error does not arrive later, on
        // top of what a test has delivered.
        clock_.advance(1000);
        test::drainEvents();
    }
    void TearDown() override
    {
        delete scope_;
        PreferencesStore::setInstance(nullptr);
        test::drainEvents();
    }

    void show(QWidget* screen)
    {
        scope_ = new MerovinDesktopScope(screen, &window_);
        scope_->setGeometry(window_.rect());
        window_.show();
        test::drainEvents();
    }

    QWidget* find(const QString& name) const { return window_.findChild<QWidget*>(name); }

    void click(const QString& name)
    {
        QWidget* target = find(name);
        ASSERT_TRUE(target) << name.toStdString();
        // The click lands at the middle of the widget, so a widget that has no size yet could not
        // be hit properly.
        ASSERT_FALSE(target->rect().isEmpty()) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
        test::drainEvents();
    }

    void render(const QString& file)
    {
        const QString folder = QStringLiteral(MEROVIN_BIN_DIR) + "/ui_app_templates_png";
        QDir().mkpath(folder);
        window_.grab().save(folder + "/" + file);
    }

    FakeClock clock_;
    ScopedClockOverride clockOverride_{clock_};
    std::shared_ptr<MemoryPreferences> preferences_;
    std::shared_ptr<FakeUrlLauncher> launcher_ = std::make_shared<FakeUrlLauncher>();
    SettableAccountSource account_;
    RefusingTemplates templates_;
    GlobalTemplateProvider selection_;
    TemplateScreenServices services_;
    QList<std::pair<QString, QVariantMap>> visits_;
    int userLoads_ = 0;
    QWidget window_;
    MerovinDesktopScope* scope_ = nullptr;
};

} // namespace

TEST_F(TemplatesListAndHub, ListFollowsTheAccountAndTheStoreThroughEveryState)
{
    // Nothing is known of the account and it is marked as loading; the create button is there all
    // the same.
    account_.setState(AccountState{std::nullopt, std::nullopt, std::nullopt, true, {}});
    auto* screen = new TemplatesScreen(services_, clock_);
    show(screen);
    EXPECT_TRUE(find("user-loading"));
    EXPECT_TRUE(find("templates-create"));

    account_.setState(AccountState{std::nullopt, std::nullopt, std::nullopt, false, QString("offline")});
    test::drainEvents();
    EXPECT_TRUE(find("templates-loading")); // no account: still loading, whatever the error

    // The same error as before, now with an account id: this time it is shown, with its text in
    // the message.
    account_.setState(AccountState{QString("acct-a"), std::nullopt, QString("acct-a"), false, QString("offline")});
    test::drainEvents();
    ASSERT_TRUE(find("templates-user-error"));
    EXPECT_TRUE(shows(screen, "Your account could not be loaded: offline"));

    // The account error has to be cleared first, or it would stand in the way of the store's own
    // state.
    account_.setState(AccountState{QString("acct-a"), std::nullopt, QString("acct-a"), false, {}});
    test::drainEvents();
    templates_.deliver({}, false);
    test::drainEvents();
    EXPECT_TRUE(find("templates-empty"));
    EXPECT_TRUE(find("templates-empty-create"));
    // The empty notice brings a create button of its own, and the general one stays beside it.
    EXPECT_TRUE(find("templates-create"));
}

TEST_F(TemplatesListAndHub, CardsCarryTheBadgeDimOtherTypesAndToggleTheActiveSet)
{
    // Two templates of one type and one of another, the least that can show both membership of a
    // set and dimming by type.
    const TemplateList list = {templateOf("L0", "loyalty", "Coffee Card", 1'760'000'000'000),
                               templateOf("L1", "loyalty", "Tea Card", 1'750'000'000'000),
                               templateOf("G1", "generic", "Staff Badge", std::nullopt)};
    templates_.deliver(list, false);
    auto* screen = new TemplatesScreen(services_, clock_);
    show(screen);
    // With no active set there is no type to differ from, so no card is dimmed or marked.
    for (const char* id : {"L0", "L1", "G1"}) {
        QWidget* card = find(QStringLiteral("template-card-") + id);
        ASSERT_TRUE(card) << id;
        EXPECT_FALSE(dimmed(card)) << id;
        EXPECT_FALSE(shows(card, "DEFAULT")) << id;
    }
    EXPECT_TRUE(shows(find("template-card-G1"), "Unknown"));

    selection_.setActiveTemplates({"L0", "L1"}, list[0]);
    test::drainEvents();
    EXPECT_TRUE(shows(find("template-card-L0"), "DEFAULT"));
    // L1 belongs to the set but is not its first entry, so it gets neither the badge nor the
    // dimming.
    EXPECT_FALSE(shows(find("template-card-L1"), "DEFAULT"));
    EXPECT_FALSE(dimmed(find("template-card-L1")));
    EXPECT_TRUE(dimmed(find("template-card-G1")));
    render("templates_list.png");

    // L1 is already active, so the click takes it out and leaves {L0}.
    click("template-card-L1");
    EXPECT_EQ(selection_.selectedTemplateIds(), (QStringList{"L0"}));
    click("template-card-G1"); // dimmed, still clickable: a set of its own type
    EXPECT_EQ(selection_.selectedTemplateIds(), (QStringList{"G1"}));
    // The dimming follows the new set: its type is now generic, so the loyalty cards are the
    // dimmed ones.
    EXPECT_TRUE(dimmed(find("template-card-L0")));
}

// A card's edit button leads to the template's hub; its settings card offers the web platform.
TEST_F(TemplatesListAndHub, EditOpensTheHubWhoseSettingsOfferTheWebPlatformAtTheEncodedAddress)
{
    // The blank and the slash in the id tell the two kinds of address apart: the route inside the
    // app carries the id as it is, the web address carries it encoded.
    TemplateRecord record = templateOf("a b/c", "loyalty", "Odd Id", 1'760'000'000'000);
    record.set("pass", R"({"icon":{"preview":"https://img.example/i.png"}})");
    templates_.deliver({record}, false);
    auto* list = new TemplatesScreen(services_, clock_);
    show(list);
    click("template-edit-a b/c");
    ASSERT_EQ(visits_.size(), 1);
    EXPECT_EQ(visits_[0].first, QStringLiteral("/templates/a b/c"));
    // The whole record travels with the visit, along with the design taken from it, so the hub can
    // be built from these two values.
    EXPECT_EQ(visits_[0].second.value("template").value<firestore::Map>(), record);
    EXPECT_EQ(visits_[0].second.value("passTemplate").value<firestore::Map>(), templatePassDesign(record));
    EXPECT_FALSE(find("merovin-confirm-cancel"));
    delete scope_;
    scope_ = nullptr;

    // The visit was only recorded, so the hub is built here from the same two values that the edit
    // button passed on.
    show(new TemplateScreen(record, templatePassDesign(record), services_));
    click("template-hub-settings");
    // Cancelling must leave no trace: no address opened and no message.
    click("merovin-confirm-cancel");
    EXPECT_TRUE(launcher_->opened.empty());
    EXPECT_FALSE(find("merovin-toast"));

    click("template-hub-settings");
    click("template-web-confirm");
    ASSERT_EQ(launcher_->opened.size(), 1u);
    // Encoded, the blank becomes %20 and the slash %2F. A plain slash would split the id into two
    // path segments.
    EXPECT_EQ(launcher_->opened[0].toString(QUrl::FullyEncoded),
              QStringLiteral("https://web.example/app/template/a%20b%2Fc/overview"));
    EXPECT_FALSE(find("merovin-toast"));

    // The launcher now reports failure but still notes the address, which is why the count rises
    // to two.
    launcher_->opens = false;
    click("template-hub-settings");
    click("template-web-confirm");
    EXPECT_EQ(launcher_->opened.size(), 2u);
    ASSERT_TRUE(find("merovin-toast"));
    // Searched from the window rather than from the screen, so the message is found wherever in
    // the window it is placed.
    EXPECT_TRUE(shows(&window_, "Could not launch URL: https://web.example/app/template/a%20b%2Fc/overview"));
    // Still the single visit made by the edit button: the settings card does not navigate inside
    // the app.
    EXPECT_EQ(visits_.size(), 1);
}

TEST_F(TemplatesListAndHub, APermissionRefusalIsRetriedOnceHalfASecondLater)
{
    auto* screen = new TemplatesScreen(services_, clock_);
    show(screen);
    // The screen must already be mounted, because it is the one that notices the refusal and plans
    // the retry.
    templates_.refuse();
    test::drainEvents();
    ASSERT_TRUE(find("templates-error"));
    EXPECT_TRUE(screen->retryPending());

    // Pins the delay from both sides: at 499 the refusal still stands, and one step later, at 500,
    // the reload has replaced it.
    clock_.advance(499);
    test::drainEvents();
    EXPECT_EQ(templates_.error(), QString("You may not see these templates."));
    clock_.advance(1);
    test::drainEvents();
    // The reload ran (this store has no database, so it fails another way).
    EXPECT_NE(templates_.error(), QString("You may not see these templates."));
    // Gives the reload time to finish with its own error, so that the next refusal is clearly a
    // new one.
    clock_.advance(1000);
    test::drainEvents();
    EXPECT_TRUE(templates_.error());

    templates_.refuse(); // a lasting refusal: no second automatic reload
    test::drainEvents();
    // Four times the delay passes and the error text is unchanged. A reload would have replaced
    // it, as the first one did.
    clock_.advance(2000);
    test::drainEvents();
    EXPECT_EQ(templates_.error(), QString("You may not see these templates."));
    EXPECT_TRUE(find("templates-error"));

    // A delivered list ends the matter and leaves no retry pending.
    templates_.deliver({templateOf("L0", "loyalty", "Coffee Card", 1)}, false);
    test::drainEvents();
    EXPECT_FALSE(screen->retryPending());
}

TEST_F(TemplatesListAndHub, HubLaysOutItsCardsByWidthAndPassesBothRecordsOn)
{
    const TemplateRecord record = templateOf("T1", "loyalty", "Coffee Card", 1);
    // Unlike the record, this carries a logo, so the checks at the end can tell which of the two
    // arrived under which key.
    const firestore::Map design{{"logo", firestore::Map{{"preview", "https://img.example/logo.png"}}}};
    window_.resize(1300, 800);
    auto* screen = new TemplateScreen(record, design, services_);
    show(screen);
    EXPECT_TRUE(shows(screen, "Coffee Card"));
    EXPECT_TRUE(shows(screen, "Template Settings"));
    EXPECT_TRUE(shows(screen, "View and manage pass holders"));

    struct Case {
        int window;
        int screenWidth;
        int columns;
        double ratio;
        int spacing;
    };
    // The first four rows sit on the limits: 599 gives one column and 600 gives two, with three
    // from 900 and four from 1200. The last row separates the two widths: the window's 1200 still
    // sets ratio 1.2 and spacing 24, but a grid of 480 has room for one column.
    const std::vector<Case> cases = {
        {599, 599, 1, 2.0, 16},   {600, 600, 2, 1.5, 24},  {900, 900, 3, 1.3, 24},
        {1200, 1200, 4, 1.2, 24}, {1200, 480, 1, 1.2, 24}, // a narrow grid: one column
    };
    for (const Case& c : cases) {
        // The window's width is given apart from the real geometry, so the last row can pair a
        // wide window with a narrow screen.
        screen->setWindowWidthForLayout(c.window);
        scope_->setGeometry(0, 0, c.screenWidth, 800);
        test::drainEvents();
        const TemplateHubLayout layout = screen->hubLayout();
        EXPECT_EQ(layout.columns, c.columns) << c.window << " " << c.screenWidth;
        EXPECT_DOUBLE_EQ(layout.aspectRatio, c.ratio) << c.window;
        EXPECT_EQ(layout.spacing, c.spacing) << c.window;
        QWidget* members = find("template-hub-members");
        QWidget* settings = find("template-hub-settings");
        ASSERT_TRUE(members && settings);
        // Widths and heights are whole pixels, so the ratio on screen can only come near the exact
        // one.
        EXPECT_NEAR(double(members->width()) / members->height(), c.ratio, 0.05) << c.window;
        if (c.columns == 1) {
            EXPECT_GT(settings->y(), members->y()) << c.window;
        } else {
            EXPECT_EQ(settings->y(), members->y()) << c.window;
            // The gap runs from the right edge of the members card to the left edge of the
            // settings card, so this also shows that the two are neighbours in the row.
            EXPECT_EQ(settings->x() - members->x() - members->width(), c.spacing) << c.window;
        }
    }
    // The last row left a narrow single column; the picture and the click need the wide layout
    // back.
    scope_->setGeometry(0, 0, 1200, 800);
    screen->setWindowWidthForLayout(1200);
    test::drainEvents();
    render("template_hub.png");

    click("template-hub-analytics");
    ASSERT_EQ(visits_.size(), 1);
    EXPECT_EQ(visits_[0].first, QStringLiteral("/templates/T1/analytics"));
    EXPECT_EQ(visits_[0].second.value("template").value<firestore::Map>(), record);
    // The design arrives as it was given to the hub, not derived again from the record, which has
    // none.
    EXPECT_EQ(visits_[0].second.value("passTemplate").value<firestore::Map>(), design);
}

TEST_F(TemplatesListAndHub, TheHubHasTheShellsBackArrowAndItsAnalyticsIsTheTemplatesOwn)
{
    int backs = 0;
    auto* hub = new TemplateScreen(templateOf("T1", "loyalty", "Coffee Card", 1), {}, services_);
    auto* back = new MerovinBackScope(hub);
    // The parent route is what gives the hub an arrow. It is set before the page is shown, and its
    // callback counts the presses.
    back->setParentRoute(QStringLiteral("/templates"), [&backs] { ++backs; });
    show(back);
    QWidget* arrow = find("template-hub-back");
    ASSERT_NE(arrow, nullptr);
    QWidget* image = find("template-hub-image");
    // Each widget's own x is relative to its parent, so both are mapped into the hub before they
    // are compared.
    EXPECT_LT(arrow->mapTo(hub, QPoint()).x(), image->mapTo(hub, QPoint()).x());
    click("template-hub-back");
    EXPECT_EQ(backs, 1);

    // A top-level hub (no page to go back to) has no arrow.
    delete scope_;
    scope_ = nullptr;
    show(new TemplateScreen(templateOf("T1", "loyalty", "Coffee Card", 1), {}, services_));
    EXPECT_EQ(find("template-hub-back"), nullptr);

    delete scope_;
    scope_ = nullptr;
    // The page picks its content by the record's type: loyalty gets the loyalty screen, the
    // generic record below gets the general one.
    show(new TemplateAnalyticsPage(templateOf("T1", "loyalty", "Coffee Card", 1), {}));
    EXPECT_NE(window_.findChild<LoyaltyAnalyticsScreen*>(), nullptr);
    EXPECT_EQ(find("template-section-empty"), nullptr);
    // Removed before the next page is shown, so that the search in the window cannot find a screen
    // of the earlier page.
    delete scope_;
    scope_ = nullptr;
    show(new TemplateAnalyticsPage(templateOf("G1", "generic", "Gym membership", 1), {}));
    EXPECT_NE(window_.findChild<TemplateAnalyticsScreen*>(), nullptr);
}
