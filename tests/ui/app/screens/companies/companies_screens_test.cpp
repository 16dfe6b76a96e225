/*
 * Drives the companies list and the company detail page with mouse and key events against a
 * sandbox process that the whole suite shares. The fixture signs in, points the backend address at
 * the sandbox and hands the screens a fake browser, a fake file picker and a recorder of visited
 * paths. A test seeds a company straight into the store, opens a screen, acts on widgets found by
 * object name, then checks both the visible texts and the document the server holds. Screens
 * answer asynchronously, so checks go through waitFor, which pumps events until a condition holds.
 */
#include "app/config/auth_endpoints.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_tab_bar.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/models/company.h"
#include "app/providers/account_source.h"
#include "app/providers/companies_live_list.h"
#include "app/providers/company_document.h"
#include "app/screens/companies/companies_screen.h"
#include "app/screens/companies/company_detail_screen.h"
#include "app/services/companies/certificate_upload.h"
#include "app/services/companies/stripe_service.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "platform/os/fakes/fake_file_picker.h"
#include "platform/os/fakes/fake_url_launcher.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_process.h"
#include "tools/sandbox/api/pkcs12_reader.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using test::runTask;

namespace {

// The LL suffix keeps the products in 64 bits: one day is 86,400,000 ms, and 25 days would already
// pass the 32-bit limit of 2,147,483,647.
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
// Must match the account in the seed file. Two tests below also spell this id out as a literal, so
// a change here has to reach them too.
const QString kOwner = QStringLiteral("demo-owner");

// The companies pages over the demo business, signed in as its owner, in a shown desktop window; each test
// works on companies of its own.
class CompaniesScreensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Stored before start() is tried, so that TearDownTestSuite frees it even when the start
        // fails. The failure recorded here does not end the run; the assertion in SetUp then stops
        // each test before its body.
        sandbox_ = new test::SandboxProcess();
        test::SandboxProcessOptions options;
        options.seedFile = QStringLiteral("tools/sandbox/seed/demo_business.json");
        if (!sandbox_->start(options)) {
            ADD_FAILURE() << "the sandbox did not start: " << sandbox_->errorString().toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        delete sandbox_;
        sandbox_ = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown, which copes because window_
        // is still null and deleting null does nothing.
        ASSERT_TRUE(sandbox_ && sandbox_->isRunning());
        window_ = new QWidget;
        window_->resize(1000, 900);
        auto* scope = new MerovinDesktopScope(new QWidget, window_);
        // The window has no layout of its own, so the scope gets its size by hand, after the
        // resize to 1000 by 900.
        scope->setGeometry(window_->rect());
        content_ = scope->child();
        // A layout built with a parent installs itself on it; show() later reaches it through
        // content_->layout().
        new QVBoxLayout(content_);
        window_->show();
        test::drainEvents(1);
        // Starts from the current endpoints and replaces one address, leaving the others as they
        // were. TearDown undoes the override, which would otherwise reach the next test.
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(test::BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        signIn("owner@demo.merovin.test", "demo-owner-pass");
        account_.setState(AccountState{kOwner, std::nullopt, kOwner, false, {}});
    }
    void TearDown() override
    {
        // The window goes first: its screens were given raw pointers to db_ and account_, and
        // those members live on until the fixture itself is destroyed after TearDown.
        delete window_;
        AuthEndpoints::resetForTesting();
        setMerovinToastTiming({});
        test::drainEvents(1);
    }

    // Replaces both auth_ and db_. SetUp has already signed in as the owner, so a test for another
    // user calls this again, and must do so before it builds a screen, since a screen keeps the
    // raw pointer db_ had at that moment.
    void signIn(const char* email, const char* password)
    {
        auth_ = std::make_unique<auth::FirebaseAuth>(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(test::BackendService::auth), sandbox_->apiKey()),
            nullptr);
        runTask(auth_->signInWithEmailAndPassword(email, password));
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(test::BackendService::documents);
        // Both times are well under the 8000 ms that waitFor allows by default: a request can time
        // out, or a listener can poll many times, before a waiting test gives up.
        settings.requestTimeoutMs = 3000;
        settings.pollIntervalMs = 100;
        db_ = std::make_unique<firestore::Firestore>(settings, auth_->idTokenProvider());
    }

    // The token is fetched through the callback when the client asks for it, not captured here.
    // The callback holds a raw pointer to auth_, so the returned client must not be used after
    // another signIn.
    AuthedHttp apiFor(const QString& account) const
    {
        auth::FirebaseAuth* auth = auth_.get();
        return AuthedHttp::collaborator(account, [auth]() -> QCoro::Task<std::optional<QString>> {
            co_return QString::fromStdString(co_await auth->getIdToken());
        });
    }

    // The browser and picker are shared with the fixture, so a test can set what they answer and
    // read what they were asked. The session kind is read through a lambda at the time of asking,
    // and go() records the path without navigating.
    CompaniesScreenServices services()
    {
        CompaniesScreenServices s;
        s.account = &account_;
        s.apiFor = [this](const QString& account) -> std::optional<AuthedHttp> { return apiFor(account); };
        s.session = [this] { return session_; };
        s.go = [this](const QString& path) { visited_.append(path); };
        s.browser = browser_;
        s.files = files_;
        s.dashboardUrl = QStringLiteral("https://dashboard.example");
        return s;
    }

    void show(QWidget* screen) { content_->layout()->addWidget(screen); }
    CompaniesScreen* companiesScreen() { return new CompaniesScreen(new CompaniesLiveList(db_.get()), services()); }

    // Waits for the tab bar, which shows that the page has been built. Tab 1 is reached by a
    // click, as a user would; another value leaves the page on the tab it opened with.
    CompanyDetailScreen* openCompany(const QString& id, int tab)
    {
        auto* screen = new CompanyDetailScreen(new CompanyDocument(db_.get(), id), services());
        show(screen);
        EXPECT_TRUE(waitFor([&] { return find<MerovinTabBar>(QStringLiteral("company-tabs")) != nullptr; }));
        if (tab == 1) {
            QTest::mouseClick(find<MerovinTabBar>(QStringLiteral("company-tabs"))->tabs().at(1), Qt::LeftButton);
            EXPECT_TRUE(waitFor([&] { return screen->tabIndex() == 1; }));
        }
        return screen;
    }

    // Writes directly to the store, past the form, and returns the new id. The extra fields are
    // set after the three base ones, so passing businessInfo gives a document of four keys. The
    // owner is kOwner whoever is signed in.
    QString addCompany(const std::string& name, Map extra = {})
    {
        Map data{{"userId", kOwner.toStdString()},
                 {"name", name},
                 {"created", static_cast<int64_t>(QDateTime::currentMSecsSinceEpoch())}};
        for (const auto& [key, value] : extra) {
            data.set(key, value);
        }
        return QString::fromStdString(runTask(db_->collection("companies").add(data)).id());
    }
    // The document as the server has it (the listener's cache may still hold an older poll).
    Map stored(const QString& id)
    {
        return runTask(db_->collection("companies").doc(id.toStdString()).get(firestore::Source::serverNoStore)).data();
    }

    // Answers the stand-in's authorisation page as the account holder would.
    void decide(const QUrl& address, const char* decision)
    {
        HttpClient browser;
        QUrl choice = address;
        // The address must already carry a query, since the decision is appended with an
        // ampersand: "a=1" becomes "a=1&decision=refuse".
        choice.setQuery(address.query() + QStringLiteral("&decision=") + QLatin1String(decision));
        ASSERT_EQ(runTask(browser.get(choice)).status, 200);
    }

    // Gives null for a widget that exists but is hidden or has no area, so a null result means the
    // user can't see it. The absence checks in the tests rest on this. Object names should be
    // unique within the window, because a single match is examined.
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        T* widget = window_->findChild<T*>(name);
        return widget && widget->isVisible() && !widget->rect().isEmpty() ? widget : nullptr;
    }
    // Runs the condition before the first pump, between pumps and once more after the limit, so a
    // condition met by the last pump still counts. It may run many times and should have no side
    // effects; one that calls stored() makes a server read on each pass. The limit is in real
    // time, even when a fake clock is in use.
    template <typename Done>
    bool waitFor(Done done, int limitMs = 8000)
    {
        QElapsedTimer timer;
        timer.start();
        qint64 advanced = 0;
        while (!done() && timer.elapsed() < limitMs) {
            test::drainEvents(1);
            // A fake clock keeps pace with the wait, no faster: a slow answer must not outlast its request's
            // time limit on the fake clock.
            if (clock_ && timer.elapsed() > advanced) {
                // Passes on just the time not yet given: at 30 ms and then 50 ms the clock gets 30
                // and then about 20. The elapsed time is read again afterwards, so the fake clock
                // may fall slightly behind but does not run ahead.
                clock_->advance(timer.elapsed() - advanced);
                advanced = timer.elapsed();
            }
        }
        return done();
    }
    // Returns false when the widget never becomes visible, so callers wrap it in ASSERT_TRUE. It
    // does not wait for the effect of the click; that takes a waitFor of its own.
    bool click(const QString& name)
    {
        if (!waitFor([&] { return find(name) != nullptr; })) {
            return false;
        }
        QTest::mouseClick(find(name), Qt::LeftButton);
        return true;
    }
    void type(const QString& field, const QString& text)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its next
        // line. The same holds for decide() and chooseSegment().
        ASSERT_TRUE(waitFor([&] { return find<MerovinTextField>(field) != nullptr; })) << field.toStdString();
        QLineEdit* line = find<MerovinTextField>(field)->lineEdit();
        // With everything selected, the first key replaces the old text. Typing an empty string
        // sends no key and would leave the old text in place, so a test that needs an empty field
        // calls clear() on the line edit.
        line->selectAll();
        QTest::keyClicks(line, text);
    }
    // Matches part of a visible MerovinText, so a tax id is found inside a longer subtitle. Text
    // typed into a line edit is not searched.
    bool shows(const QString& text) const
    {
        for (const MerovinText* label : window_->findChildren<MerovinText*>()) {
            if (label->isVisible() && label->text().contains(text)) {
                return true;
            }
        }
        return false;
    }
    // Streamed after an assertion to tell what the page showed. GoogleTest evaluates the streamed
    // part on failure, so it costs nothing when the check passes.
    std::string dump() const
    {
        QStringList shown;
        for (const MerovinText* label : window_->findChildren<MerovinText*>()) {
            if (label->isVisible()) {
                shown.append(label->text());
            }
        }
        return shown.join(QStringLiteral(" | ")).toStdString();
    }
    // The overlay layer may not exist before a sheet has been opened; that counts as no routes, so
    // isEmpty() can be asked at any time.
    QList<MerovinSheetRoute*> routes() const
    {
        auto* layer = MerovinOverlayLayer::existingOf(window_);
        return layer ? layer->routes() : QList<MerovinSheetRoute*>();
    }
    // Index 0 is the test mode and 1 the live mode, in the order the control lists them.
    void chooseSegment(int index)
    {
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-stripe-mode")) != nullptr; }));
        auto* segments = find<MerovinSegmentedBase>(QStringLiteral("company-stripe-mode"));
        QTest::mouseClick(segments->segmentViews().at(index), Qt::LeftButton);
    }
    // Saves a picture for a person to look at; nothing compares it, and a failed save does not
    // fail the test. MEROVIN_BIN_DIR has to expand to a string literal for QStringLiteral to
    // accept it.
    void render(const QString& file)
    {
        const QString folder = QStringLiteral(MEROVIN_BIN_DIR) + QStringLiteral("/companies_png");
        QDir().mkpath(folder);
        window_->grab().save(folder + QLatin1Char('/') + file);
    }

    // One process serves every test, so companies added by earlier tests are still there. Tests
    // therefore look companies up by id or by a unique name, never by position or count.
    inline static test::SandboxProcess* sandbox_ = nullptr;
    QWidget* window_ = nullptr;
    QWidget* content_ = nullptr;
    std::unique_ptr<auth::FirebaseAuth> auth_;
    std::unique_ptr<firestore::Firestore> db_;
    SettableAccountSource account_;
    std::shared_ptr<FakeUrlLauncher> browser_ = std::make_shared<FakeUrlLauncher>();
    std::shared_ptr<FakeFilePicker> files_ = std::make_shared<FakeFilePicker>();
    QStringList visited_;
    // Null unless a test installs a fake clock; waitFor then moves it along. It does not own the
    // clock, which lives in the test's own frame.
    FakeClock* clock_ = nullptr;
    // Read when a screen asks for the session, so a test sets it before building the screen.
    SessionKind session_ = SessionKind::owner;
};

} // namespace

TEST_F(CompaniesScreensTest, AnAddedCompanyShowsUpLiveAndOpensItsPage)
{
    show(companiesScreen());
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-demo-company")) != nullptr; }));
    EXPECT_TRUE(shows(QStringLiteral("69435151530"))) << "the seeded company's tax id in its subtitle";
    render(QStringLiteral("companies_list.png"));
    // The generated id serves as a unique suffix, since the shared store may hold companies from
    // other tests or an earlier repeat of this one.
    const std::string name = "Teretana " + firestore::Firestore::newDocumentId();
    ASSERT_TRUE(click(QStringLiteral("companies-add")));
    // The blanks typed around the name have to be gone from the stored document, because the
    // search further down compares for exact equality and would otherwise leave the id empty.
    type(QStringLiteral("company-name-field"),
         QStringLiteral("  ") + QString::fromStdString(name) + QStringLiteral(" "));
    ASSERT_TRUE(click(QStringLiteral("company-add-confirm")));
    ASSERT_TRUE(waitFor([&] { return shows(QString::fromStdString(name)); }));
    EXPECT_TRUE(shows(QStringLiteral("Click to set up business info")));
    QString id;
    for (const auto& document : runTask(db_->collection("companies").where("userId", "==", "demo-owner").get()).docs) {
        if (document.data().find("name")->asString() == name) {
            id = QString::fromStdString(document.id());
        }
    }
    ASSERT_FALSE(id.isEmpty()) << "sent trimmed";
    ASSERT_TRUE(click(QStringLiteral("company-") + id));
    // The whole list is compared, so the click must be the first and only navigation: adding the
    // company may not open a page by itself.
    EXPECT_EQ(visited_, QStringList{QStringLiteral("/companies/") + id});
}

TEST_F(CompaniesScreensTest, ACompanyAnInvoiceNamesIsNotDeleted)
{
    const QString id = addCompany("Invoiced");
    // Issued by the back end, as after a sale: clients never write invoices.
    HttpClient admin;
    // The sandbox's admin key stands in for the back end's authority here; the owner's token is
    // not sent with this request.
    const HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
    const QUrl issue(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/issueInvoice"));
    const Json body = {{"accountId", "demo-owner"}, {"companyId", id.toStdString()}};
    ASSERT_EQ(runTask(admin.postJson(issue, body, headers)).status, 200);
    show(companiesScreen());
    ASSERT_TRUE(click(QStringLiteral("company-delete-") + id));
    ASSERT_TRUE(click(QStringLiteral("company-delete-confirm")));
    // The click on confirm does go through, and the refusal comes back as a message. The sheet
    // must close even so, and the document is read from the server to show that nothing was
    // removed.
    ASSERT_TRUE(waitFor([&] { return shows(QStringLiteral("can't be deleted while invoices")); }));
    EXPECT_TRUE(routes().isEmpty());
    EXPECT_FALSE(stored(id).empty());
}

// The desk works in the owner's account but what the companies hold stays the owner's own.
TEST_F(CompaniesScreensTest, TheDeskSeesTheCompaniesButIsOfferedNoAddChangeOrDelete)
{
    signIn("desk@demo.merovin.test", "demo-desk-pass");
    account_.setState(AccountState{kOwner, std::nullopt, QStringLiteral("demo-desk"), false, {}});
    session_ = SessionKind::employee;
    show(companiesScreen());
    // Waits for a loaded row first. Without it the two absence checks below would pass on a page
    // that had not finished loading.
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-demo-company")) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("companies-add")), nullptr);
    EXPECT_EQ(find(QStringLiteral("company-delete-demo-company")), nullptr);

    openCompany(QStringLiteral("demo-company"), 1);
    // The help text shows that the tab's content is there, so the missing controls are withheld
    // and not merely late.
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-fiscalization-help")) != nullptr; }));
    for (const char* offer :
         {"company-save", "company-stripe-mode", "company-stripe-connect", "company-stripe-disconnect",
          "company-certificate-remove", "company-certificate-choose"}) {
        EXPECT_EQ(find(QLatin1String(offer)), nullptr) << offer;
    }
}

TEST_F(CompaniesScreensTest, ATeamMemberWithoutTheGrantSeesNoCompanies)
{
    signIn("staff@demo.merovin.test", "demo-staff-pass");
    account_.setState(AccountState{kOwner, kOwner, QStringLiteral("demo-staff"), false, {}});
    show(companiesScreen());
    // Having no access must end in the empty state, not in the error state.
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("companies-empty")) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("companies-error")), nullptr);
}

TEST_F(CompaniesScreensTest, TheFrontDeskListsTheCompaniesOfTheAccountItWorksFor)
{
    signIn("desk@demo.merovin.test", "demo-desk-pass");
    // Same user and account as in the desk test above, but session_ keeps its default of owner, so
    // the listing must not depend on the employee session kind.
    account_.setState(AccountState{kOwner, std::nullopt, QStringLiteral("demo-desk"), false, {}});
    show(companiesScreen());
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-demo-company")) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("companies-empty")), nullptr);
}

TEST_F(CompaniesScreensTest, SavingTheFormKeepsKeysOthersWrote)
{
    const QString id = addCompany("Kavana", Map{{"businessInfo", Map{{"registryCourt", "Zagreb"}}}});
    openCompany(id, 0);
    // No legal name is stored, so the form fills the field from the company's name. Waiting for
    // that also makes sure the data has arrived before typing starts.
    ASSERT_TRUE(waitFor([&] {
        auto* legal = find<MerovinTextField>(QStringLiteral("company-field-legal-name"));
        return legal && legal->text() == QStringLiteral("Kavana");
    }));
    type(QStringLiteral("company-field-tax-id"), QStringLiteral(" 12-3456789 "));
    ASSERT_TRUE(click(QStringLiteral("company-save")));
    // addCompany writes no "updated" key, so its presence on the server tells that the save has
    // landed.
    ASSERT_TRUE(waitFor([&] { return stored(id).contains("updated"); })) << dump();
    const Company saved = Company::fromFirestore(stored(id), id);
    EXPECT_EQ(saved.taxId(), QStringLiteral("12-3456789"));
    // Nobody picked a country: this is the form's default. The registry court checked next was not
    // entered either, and survives only if the save merges into businessInfo instead of replacing
    // it.
    EXPECT_EQ(saved.country(), QStringLiteral("United States"));
    ASSERT_NE(saved.businessInfo->find("registryCourt"), nullptr);
}

TEST_F(CompaniesScreensTest, ASaveAfterAnEmptyNameWasRefusedClearsTheRequiredMark)
{
    const QString id = addCompany("Kavana");
    openCompany(id, 0);
    const auto legal = [&] { return find<MerovinTextField>(QStringLiteral("company-field-legal-name")); };
    ASSERT_TRUE(waitFor([&] { return legal() && legal()->text() == QStringLiteral("Kavana"); }));
    legal()->lineEdit()->clear();
    ASSERT_TRUE(click(QStringLiteral("company-save")));
    // Checked without a wait: the refusal has to be in place as soon as the click returns.
    ASSERT_EQ(legal()->errorText(), QStringLiteral("Required Field"));
    type(QStringLiteral("company-field-legal-name"), QStringLiteral("Kavana Nord"));
    ASSERT_TRUE(click(QStringLiteral("company-save")));
    ASSERT_TRUE(waitFor([&] {
        return Company::fromFirestore(stored(id), id).legalBusinessName() == QStringLiteral("Kavana Nord");
    })) << dump();
    EXPECT_EQ(legal()->errorText(), QString());
}

TEST_F(CompaniesScreensTest, ConnectingTestWaitsForTheStandInThenShowsTheAccount)
{
    const QString id = addCompany("Unconnected");
    openCompany(id, 1);
    ASSERT_TRUE(click(QStringLiteral("company-stripe-connect")));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-stripe-waiting")) != nullptr; }));
    // Guards the front() below, which would be undefined on an empty container, and shows that one
    // click opened one address.
    ASSERT_EQ(browser_->opened.size(), 1u);
    render(QStringLiteral("company_integrations_waiting.png"));
    decide(browser_->opened.front(), "authorize");
    // Nothing touches the page after the decision, so it must learn of the new account from the
    // store by itself.
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-stripe-account")) != nullptr; }));
    EXPECT_TRUE(waitFor([&] { return shows(QStringLiteral("Stripe Test mode connected successfully!")); })) << dump();
    render(QStringLiteral("company_integrations_connected.png"));
}

TEST_F(CompaniesScreensTest, ConnectingLiveWhileTestIsConnectedAsksFirstAndTheModeSwitches)
{
    const Map test{{"connectedAccountId", "acct_t"}, {"chargesEnabled", true}};
    // Test mode is connected and active while live has no entry, the one-sided state that should
    // bring up the question.
    const QString id = addCompany("Half", Map{{"stripeConnect", Map{{"livemode", false}, {"test", test}}}});
    CompanyDetailScreen* screen = openCompany(id, 1);
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-stripe-account")) != nullptr; }));
    chooseSegment(1);
    ASSERT_TRUE(waitFor([&] { return screen->activeMode() == QStringLiteral("live"); }));
    // The switch must reach the stored document too, not just the page's own state.
    EXPECT_TRUE(waitFor([&] { return stored(id).find("stripeConnect")->asMap().find("livemode")->asBool(); }));
    ASSERT_TRUE(click(QStringLiteral("company-stripe-connect")));
    ASSERT_TRUE(waitFor([&] { return !routes().isEmpty(); }));
    EXPECT_TRUE(shows(QStringLiteral("Stripe Test mode is already connected for this company")));
    QTest::keyClick(routes().first(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return routes().isEmpty(); }));
    // Pumps a little longer, so that a launch wrongly begun after Escape would have time to show
    // up before its absence is checked.
    test::drainEvents(3);
    EXPECT_TRUE(browser_->opened.empty()) << "declining leaves everything as it was";
    EXPECT_FALSE(screen->awaitedMode().has_value());
}

TEST_F(CompaniesScreensTest, TheWaitHasNoLimitIgnoresTheOtherModeAndFollowsTheSegment)
{
    FakeClock clock(QDateTime::currentMSecsSinceEpoch());
    // Declared after the clock, so the override ends before the clock it refers to is destroyed.
    ScopedClockOverride over(clock);
    clock_ = &clock;
    const QString id = addCompany("Waiting");
    CompanyDetailScreen* screen = openCompany(id, 1);
    ASSERT_TRUE(click(QStringLiteral("company-stripe-connect")));
    ASSERT_TRUE(waitFor([&] { return screen->awaitedMode() == QStringLiteral("test"); }));
    // Jumps straight to the point where the notice is due, without waiting in real time. The
    // notice must not end the wait.
    clock.advance(CompanyDetailScreen::kStillWaitingMs);
    ASSERT_TRUE(waitFor([&] { return shows(QStringLiteral("Still waiting for Stripe")); }));
    // The live mode's refusal is not the awaited mode's.
    const QUrl live = runTask(StripeService(db_.get(), apiFor(kOwner)).getConnectUrl(QStringLiteral("live"), id));
    decide(live, "refuse");
    ASSERT_TRUE(waitFor([&] { return Company::fromFirestore(stored(id), id).stripeConnect.has_value(); }));
    test::drainEvents(3);
    // One second is ten poll intervals of 100 ms, enough for the page to notice the live refusal.
    // The wait for the test mode must still stand afterwards.
    clock.advance(1000);
    test::drainEvents(3);
    EXPECT_EQ(screen->awaitedMode(), QStringLiteral("test"));
    // The live segment offers its own connect button while the test mode is still awaited; going
    // back to segment 0 brings the waiting state back, so it was hidden and not cancelled.
    chooseSegment(1);
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-stripe-connect")) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("company-stripe-waiting")), nullptr);
    chooseSegment(0);
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-stripe-waiting")) != nullptr; }));
    decide(browser_->opened.front(), "authorize");
    ASSERT_TRUE(waitFor([&] { return !screen->awaitedMode().has_value(); }));
    EXPECT_TRUE(waitFor([&] { return shows(QStringLiteral("Stripe Test mode connected successfully!")); })) << dump();
    clock_ = nullptr;
}

TEST_F(CompaniesScreensTest, ALauncherThatCannotOpenEndsWithoutAWait)
{
    // The fake is made anew with the fixture for each test, so this needs no reset.
    browser_->opens = false;
    const QString id = addCompany("No browser");
    CompanyDetailScreen* screen = openCompany(id, 1);
    ASSERT_TRUE(click(QStringLiteral("company-stripe-connect")));
    ASSERT_TRUE(waitFor(
        [&] { return shows(QStringLiteral("Failed to connect Stripe: Could not launch Stripe Connect URL")); }));
    EXPECT_FALSE(screen->awaitedMode().has_value());
    // Authorised some other way (the address opened by hand): the failure goes with the connection.
    decide(runTask(StripeService(db_.get(), apiFor(kOwner)).getConnectUrl(QStringLiteral("test"), id)), "authorize");
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-stripe-account")) != nullptr; }));
    EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("company-stripe-error")) == nullptr; })) << dump();
}

TEST_F(CompaniesScreensTest, UploadingTheCertificateNeedsItsPasswordAndRemovalDropsIt)
{
    const QString id = addCompany("Fiscal");
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Valid from one day ago to 20 days ahead and locked with the password "right". The tax id and
    // both dates are expected on the page after the upload.
    files_->next =
        PickedFile{QStringLiteral("fiscal.p12"),
                   sandbox::makeTestPkcs12("Fiscal d.o.o.", "69435151530", now - kDayMs, now + 20 * kDayMs, "right")};
    openCompany(id, 1);
    // A container past the certificate limit is not read and says so.
    const std::optional<PickedFile> certificate = files_->next;
    // One byte over the limit is the smallest size that must be refused. The content is mere
    // filler, as the file should be turned down before anything parses it.
    files_->next = PickedFile{QStringLiteral("huge.p12"), QByteArray(kCertificateFileLimitBytes + 1, 'p')};
    ASSERT_TRUE(click(QStringLiteral("company-certificate-choose")));
    EXPECT_EQ(files_->askedMaxBytes, kCertificateFileLimitBytes);
    ASSERT_TRUE(waitFor([&] {
        return shows(QStringLiteral("This file can't be used. Choose a regular file of at most 1 MB."));
    })) << dump();
    EXPECT_FALSE(shows(QStringLiteral("huge.p12")));
    render(QStringLiteral("company_certificate_refused.png"));
    files_->next = certificate;
    ASSERT_TRUE(click(QStringLiteral("company-certificate-choose")));
    ASSERT_TRUE(waitFor([&] { return shows(QStringLiteral("fiscal.p12")); }));
    type(QStringLiteral("company-certificate-password"), QStringLiteral("wrong"));
    ASSERT_TRUE(click(QStringLiteral("company-certificate-upload")));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-certificate-error")) != nullptr; }));
    EXPECT_TRUE(shows(QStringLiteral("Could not upload the certificate: Failed to parse PKCS#12: HTTP 400")));
    // The file is not picked again: a failed upload must keep the chosen file, so that a corrected
    // password is enough.
    type(QStringLiteral("company-certificate-password"), QStringLiteral("right"));
    ASSERT_TRUE(click(QStringLiteral("company-certificate-upload")));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("company-certificate-status")) != nullptr; }));
    // Some time has passed since "now" was taken. Five seconds later 19 days, 23:59:55 remain,
    // which reads as 19 when cut to whole days and as 20 when rounded up.
    EXPECT_TRUE(shows(QStringLiteral("Certificate expires in 19 days")) ||
                shows(QStringLiteral("Certificate expires in 20 days")));
    EXPECT_TRUE(shows(QStringLiteral("69435151530")));
    // The page writes month/day/year in local time without leading zeros, so 5 March 2024 would
    // read 3/5/2024.
    const QDate from = QDateTime::fromMSecsSinceEpoch(now - kDayMs).date();
    EXPECT_TRUE(shows(QStringLiteral("%1/%2/%3").arg(from.month()).arg(from.day()).arg(from.year()))) << dump();
    render(QStringLiteral("company_certificate_uploaded.png"));
    ASSERT_TRUE(click(QStringLiteral("company-certificate-remove")));
    ASSERT_TRUE(click(QStringLiteral("company-certificate-remove-confirm")));
    // The whole fiscalization entry has to leave the stored document; an emptied one would keep
    // this waiting until it fails.
    ASSERT_TRUE(waitFor([&] { return !stored(id).contains("fiscalization"); })) << dump();
    EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("company-certificate-status")) == nullptr; }));
    EXPECT_TRUE(waitFor([&] { return shows(QStringLiteral("Certificate removed successfully")); })) << dump();
}
