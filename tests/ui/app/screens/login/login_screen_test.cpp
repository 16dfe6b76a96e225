/*
 * Drives a LoginScreen with clicks and key presses against the sandbox back end and checks what
 * the user sees and which phase, mode and session result. SetUp points the process-wide app,
 * endpoints and preferences at the sandbox, and TearDown puts them back, so a test must not keep a
 * screen beyond its own body. Widgets are found by object name, which makes those names part of
 * the contract with the screen. Back-end answers are awaited by polling in real time, while
 * countdowns are stepped through a fake clock. The provider probes are replaced by fixed answers,
 * so neither Google nor Apple is contacted.
 */
#include "app/config/auth_endpoints.h"
#include "app/config/firebase_options.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_localizations.h"
#include "app/providers/sign_in/sign_in_flows.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/login/login_screen.h"
#include "app/services/auth/auth_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

using test::runTask;

// A coroutine that finishes without suspending, so a probe's answer needs no turn of the event
// loop.
QCoro::Task<bool> answerYes()
{
    co_return true;
}

QCoro::Task<bool> answerNo()
{
    co_return false;
}

// Both providers' probes answer `available` at once; no link opens.
LoginScreenHooks providersAnswering(bool available)
{
    LoginScreenHooks hooks;
    hooks.probeGoogle = available ? answerYes : answerNo;
    hooks.probeApple = available ? answerYes : answerNo;
    // Reports that no link was opened, so a test can never start a browser.
    hooks.openUrl = [](const QUrl&) { return false; };
    return hooks;
}

LoginScreenHooks offlineProviders()
{
    return providersAnswering(false);
}

class LoginScreenTest : public test::SandboxSuite {
protected:
    // Built together with the fixture and so before SetUp runs: it is handed a FirebaseApp that is
    // not initialised yet. The screens share this object, and the tests later ask it whether a
    // session exists.
    std::shared_ptr<CloudClients> clients_ = std::make_shared<CloudClients>(FirebaseApp::instance());

    void SetUp() override
    {
        // The sandbox must be up before its key and service addresses are read below; a failure
        // here ends SetUp and the test body is not run.
        ASSERT_TRUE(sandbox_ && sandbox_->isRunning());
        // In-memory preferences keep a test from reading or changing the settings stored on the
        // machine.
        PreferencesStore::setInstance(std::make_shared<MemoryPreferences>());
        FirebaseOptions options;
        options.projectId = QStringLiteral("merovin-sandbox");
        options.apiKey = sandbox_->apiKey();
        options.backendUrl = sandbox_->serviceUrl(test::BackendService::auth);
        runTask(FirebaseApp::instance().initialize(options, nullptr));
        // The settings are read, changed in one field and written back, so the other values stay
        // as they were. The endpoints below are handled the same way.
        firestore::FirestoreSettings settings = FirebaseApp::instance().firestoreSettings();
        settings.baseUrl = sandbox_->serviceUrl(test::BackendService::documents);
        FirebaseApp::instance().setFirestoreSettings(settings);
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(test::BackendService::api);
        endpoints.webAppUrl = endpoints.backendUrl;
        AuthEndpoints::setForTesting(endpoints);
        // Expected messages are looked up in the English catalogue instead of being spelled out,
        // so rewording a text does not break the tests.
        texts_ = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at its assertion, and then there may be no
        // initialised app to take auth() from. The sign-out has to come before reset(), while the
        // app still has its auth object.
        if (FirebaseApp::instance().isInitialized()) {
            FirebaseApp::instance().auth().signOut();
        }
        FirebaseApp::instance().reset();
        AuthEndpoints::resetForTesting();
        PreferencesStore::setInstance(nullptr);
    }

    // The random document id gives each call a fresh address, so an account made by one test
    // cannot collide with that of another.
    static QString newEmail()
    {
        return QString::fromStdString(firestore::Firestore::newDocumentId()) + "@shop.example";
    }

    // Polls until the predicate holds and runs the event loop for 25 ms between tries, so 400
    // rounds give up after about 10 seconds. The wait goes by real time and therefore still works
    // while a FakeClock stands still. The predicate is asked once more at the end, so a change
    // during the last wait still counts; it must be cheap and free of side effects.
    template <typename Predicate>
    static bool waitFor(Predicate done, int rounds = 400)
    {
        for (int i = 0; i < rounds && !done(); ++i) {
            QTest::qWait(25);
        }
        return done();
    }

    // Presses a button by object name and fails if it is missing or disabled, because click() on a
    // disabled button would silently do nothing. The assertions return from this helper alone: the
    // test goes on with its next statement, so later checks may fail as a consequence.
    static void click(QWidget* screen, const char* name)
    {
        auto* button = screen->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    }
    // Gives null when the current form has no such field. Callers that use the result directly
    // depend on the right mode or phase being on screen already.
    static QLineEdit* input(QWidget* screen, const char* name)
    {
        return screen->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Gives an empty string for a missing banner, a hidden one and one without a message, so a
    // non-empty result means that the user can see the text. A child counts as visible only while
    // its window is shown, so the screen must have been shown first.
    static QString bannerText(QWidget* screen)
    {
        QWidget* banner = screen->findChild<QWidget*>(QStringLiteral("login-banner"));
        if (!banner || !banner->isVisible()) {
            return {};
        }
        auto* message = banner->findChild<MerovinText*>(QStringLiteral("login-banner-message"));
        return message ? message->text() : QString();
    }

    std::unique_ptr<AppLocalizations> texts_;
};

TEST_F(LoginScreenTest, PasswordSignInLandsSignedInAndAWrongPasswordShowsTheCatalogueText)
{
    const QString email = newEmail();
    createLogin(email, QStringLiteral("secret-1"));
    // A second CloudClients over the same FirebaseApp: the provider is not told about the sign-in
    // by the screen and has to learn of the session through the app they share.
    UserDataProvider provider(std::make_shared<CloudClients>(FirebaseApp::instance()));
    LoginScreen screen(std::make_shared<SignInFlows>(clients_), offlineProviders());
    screen.resize(1280, 720);
    screen.show();
    // A spy records only what is emitted after its construction, so it is set up before the first
    // click.
    QSignalSpy signedIn(&screen, &LoginScreen::signedIn);

    click(&screen, "login-switch-mode");
    test::drainEvents();
    ASSERT_EQ(screen.mode(), LoginMode::password);
    // Both fields are still empty. The phase is read straight after the click, without a wait, so
    // a request that had been started would show as a phase other than idle.
    click(&screen, "login-sign-in");
    EXPECT_EQ(screen.phase(), LoginPhase::idle) << "an empty form is not sent";
    QTest::keyClicks(input(&screen, "login-email-input"), email);
    QTest::keyClicks(input(&screen, "login-password-input"), QStringLiteral("wrong-one"));
    click(&screen, "login-sign-in");
    // A banner is the sign that the refusal has come back. Only then do an idle phase and zero
    // signedIn signals say anything about the wrong password.
    ASSERT_TRUE(waitFor([&] { return !bannerText(&screen).isEmpty(); }));
    EXPECT_EQ(bannerText(&screen), texts_->authIncorrectCredentials());
    EXPECT_EQ(screen.phase(), LoginPhase::idle);
    EXPECT_EQ(signedIn.count(), 0);

    // keyClicks adds to what is in the field; without clear() the text would become
    // "wrong-onesecret-1".
    input(&screen, "login-password-input")->clear();
    QTest::keyClicks(input(&screen, "login-password-input"), QStringLiteral("secret-1"));
    // Submits with the Return key this time, so both ways of sending the form are covered: the
    // button above and the keyboard here.
    QTest::keyClick(input(&screen, "login-password-input"), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return signedIn.count() == 1; }));
    EXPECT_TRUE(AuthService::hasSession(*clients_));
    // Waits for three things because they may arrive at different times: the provider has settled,
    // knows the user and holds the API key. The session kind is read after that.
    ASSERT_TRUE(waitFor([&] { return provider.isSettled() && provider.userId() && provider.apiKey(); }));
    EXPECT_EQ(provider.sessionKind(), SessionKind::owner);
    EXPECT_EQ(screen.phase(), LoginPhase::submitting) << "the screen waits for the router";
}

TEST_F(LoginScreenTest, TabFromTheEmailFieldReachesThePasswordFieldNext)
{
    LoginScreen screen(std::make_shared<SignInFlows>(clients_), offlineProviders());
    screen.resize(1280, 720);
    screen.show();
    click(&screen, "login-switch-mode");
    test::drainEvents();
    ASSERT_EQ(screen.mode(), LoginMode::password);
    // Focus is placed on the email field by hand, so the single Tab below starts from a known
    // place whatever the screen focused by itself.
    QLineEdit* email = input(&screen, "login-email-input");
    email->setFocus();
    QTest::keyClick(email, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), input(&screen, "login-password-input"));
}

TEST_F(LoginScreenTest, MailedCodeSignsInAtTheSixthDigitAndTheWatchdogShowsTheFatalView)
{
    // The code is taken from the sandbox's own outbox, which is not to be had when the tests run
    // against an external one.
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "reads the sandbox's outbox";
    }
    // The clock starts at the present time and then moves only through advance(). Clock and
    // override are declared before the screen, so the screen is destroyed first and never outlives
    // the clock it runs on.
    FakeClock clock(QDateTime::currentMSecsSinceEpoch());
    ScopedClockOverride useClock(clock);
    const QString email = newEmail();
    LoginScreen screen(std::make_shared<SignInFlows>(clients_), offlineProviders());
    screen.resize(600, 800);
    screen.show();
    QSignalSpy signedIn(&screen, &LoginScreen::signedIn);

    QTest::keyClicks(input(&screen, "login-email-input"), email);
    click(&screen, "login-continue-email");
    ASSERT_TRUE(waitFor([&] { return screen.phase() == LoginPhase::linkSent; }));
    EXPECT_EQ(screen.sentToEmail(), email);
    EXPECT_TRUE(screen.linkListenerActive());
    auto* resend = screen.findChild<QPushButton*>(QStringLiteral("login-resend"));
    ASSERT_NE(resend, nullptr);
    // The fake clock has not moved since the mail was sent, so the countdown stands at exactly 60
    // however long the request took. Advancing by 1000 ms must then show 59.
    EXPECT_EQ(resend->text(), texts_->resendCodeInSeconds(60));
    EXPECT_FALSE(resend->isEnabled());
    clock.advance(1000);
    // Looked up again so that the test does not depend on the button object surviving the
    // countdown's update.
    resend = screen.findChild<QPushButton*>(QStringLiteral("login-resend"));
    EXPECT_EQ(resend->text(), texts_->resendCodeInSeconds(59));

    const QString code = mailedCode(email);
    ASSERT_EQ(code.size(), 6);
    // Picks a code that is certain to be wrong: "000000", unless that is the mailed code, in which
    // case "111111" is used.
    const QString wrong = code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    QLineEdit* field = input(&screen, "login-code-input");
    ASSERT_NE(field, nullptr);
    // The code is typed as five digits and then one, to separate the two states: with five the
    // button is disabled, and the sixth sends the code with no click.
    QTest::keyClicks(field, wrong.left(5));
    EXPECT_FALSE(screen.findChild<QPushButton*>(QStringLiteral("login-code-sign-in"))->isEnabled());
    QTest::keyClicks(field, wrong.right(1));
    // The phase alone would not do as a condition, since it was linkSent before the attempt too.
    // The error label with the catalogue's text shows that the refusal has arrived.
    ASSERT_TRUE(waitFor([&] {
        return screen.phase() == LoginPhase::linkSent &&
               screen.findChild<QLabel*>(QStringLiteral("login-code-error")) &&
               screen.findChild<QLabel*>(QStringLiteral("login-code-error"))->text() == texts_->signInCodeWrong();
    }));
    EXPECT_EQ(signedIn.count(), 0);

    field->clear();
    // A letter in front and a space behind surround five correct digits. Both must be dropped and
    // must not count towards the six, so the phase stays linkSent until the last digit is typed.
    QTest::keyClicks(field, QStringLiteral("x") + code.left(5) + QStringLiteral(" "));
    EXPECT_EQ(field->text(), code.left(5)) << "digits only";
    EXPECT_EQ(screen.phase(), LoginPhase::linkSent);
    QTest::keyClicks(field, code.right(1));
    ASSERT_TRUE(waitFor([&] { return signedIn.count() == 1; }));
    EXPECT_TRUE(AuthService::hasSession(*clients_));
    EXPECT_EQ(screen.phase(), LoginPhase::completing);

    // Nothing takes the screen away after signedIn, so it is still in the completing phase when
    // 15,000 ms pass on the fake clock. That has to bring up the fatal view.
    clock.advance(15'000);
    test::drainEvents();
    EXPECT_EQ(screen.phase(), LoginPhase::fatal);
    ASSERT_NE(screen.findChild<QWidget*>(QStringLiteral("login-fatal")), nullptr);
    QSignalSpy home(&screen, &LoginScreen::homeRequested);
    // Retrying asks for the home page through a signal and leaves the fatal view in place, which
    // is why login-start-over can still be clicked next.
    click(&screen, "login-retry");
    EXPECT_EQ(home.count(), 1);
    click(&screen, "login-start-over");
    // Starting over has to end the session as well, so the idle phase is awaited before the
    // session is checked.
    ASSERT_TRUE(waitFor([&] { return screen.phase() == LoginPhase::idle; }));
    EXPECT_EQ(screen.mode(), LoginMode::link);
    EXPECT_FALSE(AuthService::hasSession(*clients_));
}

TEST_F(LoginScreenTest, TheCodeFieldHasTheKeyboardWhenItOpensAndKeepsItForEveryDigit)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "reads the sandbox's outbox";
    }
    const QString email = newEmail();
    LoginScreen screen(std::make_shared<SignInFlows>(clients_), offlineProviders());
    screen.resize(1280, 720);
    screen.show();
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // window is activated and awaited before focus is examined.
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    QTest::keyClicks(input(&screen, "login-email-input"), email);
    click(&screen, "login-continue-email");
    ASSERT_TRUE(waitFor([&] { return screen.phase() == LoginPhase::linkSent; }));
    QLineEdit* field = input(&screen, "login-code-input");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == field; })) << "focused when it is first shown";
    // Typed at whatever has the keyboard, as a user types.
    for (const QChar digit : QStringLiteral("99745")) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, digit.toLatin1());
    }
    EXPECT_EQ(field->text(), QStringLiteral("99745"));
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(LoginScreenTest, EscapeModeLinksAndTheResetCooldown)
{
    FakeClock clock(QDateTime::currentMSecsSinceEpoch());
    ScopedClockOverride useClock(clock);
    const QString email = newEmail();
    createLogin(email, QStringLiteral("secret-1"));
    LoginScreen screen(std::make_shared<SignInFlows>(clients_), offlineProviders());
    screen.resize(1280, 720);
    screen.show();
    // With both probes answering no, the two providers are treated differently: the Google button
    // stays, disabled and with a note, while the Apple button is not there at all.
    EXPECT_FALSE(screen.findChild<QPushButton*>(QStringLiteral("login-google"))->isEnabled());
    EXPECT_EQ(screen.findChild<QPushButton*>(QStringLiteral("login-apple")), nullptr);
    EXPECT_NE(screen.findChild<QWidget*>(QStringLiteral("login-google-unavailable")), nullptr);

    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_EQ(screen.mode(), LoginMode::link) << "nothing to go back to";
    click(&screen, "login-switch-mode");
    click(&screen, "login-forgot-password");
    ASSERT_EQ(screen.mode(), LoginMode::reset);
    QTest::keyClicks(input(&screen, "login-email-input"), email);
    click(&screen, "login-send-reset");
    // The severity is part of the condition, so an error banner cannot end the wait.
    ASSERT_TRUE(waitFor([&] { return screen.banner() && screen.banner()->severity == LoginSeverity::success; }));
    EXPECT_EQ(screen.banner()->message, texts_->resetLinkSent());
    EXPECT_EQ(screen.resendSeconds(), 60);
    EXPECT_FALSE(screen.findChild<QPushButton*>(QStringLiteral("login-send-reset"))->isEnabled());
    // The cooldown is 60 seconds by the fake clock: after 60,000 ms the remaining time is 0 and
    // the button can be used again, with no real waiting.
    clock.advance(60'000);
    EXPECT_EQ(screen.resendSeconds(), 0);
    EXPECT_TRUE(screen.findChild<QPushButton*>(QStringLiteral("login-send-reset"))->isEnabled());

    // The key goes to whichever widget has focus, or to the screen if none has. One press leads
    // from the reset form straight to the link form, though it was reached by way of the password
    // form, and clears the banner.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_Escape);
    EXPECT_EQ(screen.mode(), LoginMode::link);
    EXPECT_FALSE(screen.banner());
    EXPECT_EQ(input(&screen, "login-email-input")->text(), email) << "the address stays";
}

// The keyboard order of the link form and of the password form.
TEST_F(LoginScreenTest, TabWalksTheFormsInTheirKeyboardOrder)
{
    const LoginScreenHooks hooks = providersAnswering(true);
    LoginScreen screen(std::make_shared<SignInFlows>(clients_), hooks);
    screen.resize(1280, 720);
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Starts at the email field, notes the focused widget's name and then presses Tab, for the
    // given number of steps. The list therefore begins with the starting field, and the last Tab
    // moves focus on without being recorded. If nothing has focus, an empty name is noted and the
    // key goes to the screen, so a lost focus shows up in the comparison.
    auto walk = [&](int steps) {
        QStringList names;
        input(&screen, "login-email-input")->setFocus();
        for (int i = 0; i < steps; ++i) {
            QWidget* focused = QApplication::focusWidget();
            names.append(focused ? focused->objectName() : QString());
            QTest::keyClick(focused ? focused : &screen, Qt::Key_Tab);
        }
        return names;
    };
    // The form's scroll area takes the keyboard after the first field; the password field follows the email field.
    EXPECT_EQ(walk(6), (QStringList{"login-email-input", "login-form-panel", "login-continue-email", "login-google",
                                    "login-apple", "login-switch-mode"}));
    click(&screen, "login-switch-mode");
    test::drainEvents();
    EXPECT_EQ(walk(9),
              (QStringList{"login-email-input", "login-password-input", "login-form-panel", "login-forgot-password",
                           "login-password-eye", "login-sign-in", "login-google", "login-apple", "login-switch-mode"}));
}

// Renders the modes to PNG files when MEROVIN_SCREENSHOT_DIR names a folder.
TEST_F(LoginScreenTest, RendersItsModes)
{
    // Without the variable the folder is empty: the modes are still drawn and checked for a null
    // picture, but no file is written.
    const QString folder = qEnvironmentVariable("MEROVIN_SCREENSHOT_DIR");
    auto shoot = [&](QWidget& widget, const char* name) {
        test::drainEvents();
        const QPixmap pixmap = widget.grab();
        EXPECT_FALSE(pixmap.isNull());
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            pixmap.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
        }
    };
    const LoginScreenHooks hooks = providersAnswering(true);
    LoginScreen wide(std::make_shared<SignInFlows>(clients_), hooks);
    wide.resize(1280, 720);
    wide.show();
    test::drainEvents();
    shoot(wide, "login-link-wide");
    wide.setMode(LoginMode::password);
    // Nothing has been typed, so submitting makes the form show its complaints for the next
    // picture.
    wide.submit();
    shoot(wide, "login-password-wide-invalid");
    wide.setMode(LoginMode::reset);
    shoot(wide, "login-reset-wide");

    LoginScreen narrow(std::make_shared<SignInFlows>(clients_), offlineProviders());
    narrow.resize(600, 820);
    narrow.show();
    shoot(narrow, "login-link-narrow");
}

} // namespace
} // namespace merovin
