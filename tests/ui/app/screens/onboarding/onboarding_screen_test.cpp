/*
 * Drives the onboarding form against a local account backend, from the first required-field check
 * to the saved profile and company documents, with separate checks on stale company lookups and on
 * keyboard focus. The account tests create a login, sign in and wait for the user provider before
 * showing the screen. A fake clock controls the delay before a lookup, while network answers still
 * arrive in real time, so the tests alternate between advancing that clock and waiting for events.
 * The focus test needs no account and runs with empty services.
 */
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/navigation/router/desktop_auth_redirect.h"
#include "app/screens/onboarding/onboarding_screen.h"
#include "app/services/onboarding/onboarding_gate.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "tests/support/account_sandbox.h"
#include "tests/support/event_pump.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTest>

namespace merovin {
namespace {

using test::runTask;

class OnboardingScreenTest : public test::AccountSandbox {
protected:
    static QLineEdit* input(QWidget* root, const char* key)
    {
        auto* field = root->findChild<MerovinTextField*>(QString::fromLatin1(key));
        return field ? field->lineEdit() : nullptr;
    }
    // A missing field yields an empty string, the same as a field without an error, so only a
    // comparison with a real message proves something.
    static QString fieldError(QWidget* root, const char* key)
    {
        auto* field = root->findChild<MerovinTextField*>(QString::fromLatin1(key));
        return field ? field->errorText() : QString();
    }
};

TEST_F(OnboardingScreenTest, ANewPasswordAccountCompletesOnboardingAndMovesOnToTheTemplatePicker)
{
    // A generated id makes the address unique, so an account left by another test cannot clash
    // with it.
    const QString email = QString::fromStdString(firestore::Firestore::newDocumentId()) + "@shop.example";
    createLogin(email, QStringLiteral("secret-1"));
    UserDataProvider provider(clients_);
    runTask(AuthService::signInWithPassword(clients_, email, QStringLiteral("secret-1")));
    ASSERT_TRUE(waitFor([&] { return provider.isSettled(); }));
    // Looks up the signed-in user at each call and reads from the server and not the local cache,
    // so it can serve both before and after saving. A document that does not exist becomes
    // nullopt.
    const auto readDocument = []() -> QCoro::Task<std::optional<firestore::Map>> {
        FirebaseApp& app = FirebaseApp::instance();
        const auto snapshot =
            co_await app.firestore().doc("users/" + app.auth().currentUser()->uid).get(firestore::Source::server);
        co_return snapshot.exists() ? std::optional<firestore::Map>(snapshot.data()) : std::nullopt;
    };
    const std::shared_ptr<CloudClients> clients = clients_;
    const auto account = [clients] { return currentOnboardingAccount(*clients); };
    ASSERT_TRUE(runTask(resolveNeedsOnboarding(readDocument, account))) << "a new account is sent to onboarding";

    // Starts at the real time but moves only when advanced. It is declared before the window, so
    // the screen is destroyed while the override still stands.
    FakeClock clock(QDateTime::currentMSecsSinceEpoch());
    ScopedClockOverride useClock(clock);
    int refreshed = 0;
    OnboardingScreenServices services;
    services.switching.provider = &provider;
    // Counts the router refreshes, which is how the test sees that onboarding was completed.
    services.refreshRouter = [&] { ++refreshed; };
    QWidget window;
    window.resize(1000, 900);
    auto* scope = new MerovinDesktopScope(nullptr, &window);
    auto* screen = new OnboardingScreen(services);
    scope->setChild(screen);
    scope->setGeometry(window.rect());
    window.show();
    test::drainEvents();
    ASSERT_EQ(screen->country()->code, QStringLiteral("HR"));
    // The dial code is filled in before anything is typed, which matters later: on its own it must
    // not be saved as a phone number.
    EXPECT_EQ(input(screen, "onboarding-phone")->text(), QStringLiteral("+385"));

    // Required fields stop Continue.
    screen->finish();
    test::drainEvents();
    EXPECT_EQ(fieldError(screen, "onboarding-name"), texts_->fieldRequired());
    EXPECT_EQ(refreshed, 0);

    // The two spaces are deliberate. The name is split at the first gap, giving "Ana" and "Horvat
    // Kovac" with no stray blank.
    QTest::keyClicks(input(screen, "onboarding-name"), QStringLiteral("Ana  Horvat Kovac"));
    // Typed with country prefix and space; the company document below holds the digits alone.
    QTest::keyClicks(input(screen, "onboarding-tax-id"), QStringLiteral("HR 69435151530"));
    // The lookup waits for 400 ms without typing: at 399 nothing runs, and one more millisecond
    // starts it.
    clock.advance(399);
    EXPECT_FALSE(screen->lookupRunning());
    clock.advance(1);
    // The answer comes over the network, so this waits in real time and does not advance the fake
    // clock.
    ASSERT_TRUE(waitFor([&] { return screen->lookupResult().has_value(); }));
    test::drainEvents();
    // The form takes the short trading name, while the card shows the full legal name.
    EXPECT_EQ(input(screen, "onboarding-company")->text(), QStringLiteral("Kavana Ilica"));
    auto* card = screen->findChild<QWidget*>(QStringLiteral("onboarding-company-found"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->findChild<MerovinText*>(QStringLiteral("onboarding-company-legal-name"))->text(),
              QStringLiteral("Kavana Ilica d.o.o."));
    test::AccountSandbox::renderTo(window, QStringLiteral("onboarding_found.png"));

    screen->finish();
    screen->finish(); // a second press while saving does nothing
    // Ends on an error as well as on success, so a failed save is reported with its message and
    // not as a mere timeout.
    ASSERT_TRUE(waitFor([&] { return refreshed > 0 || screen->errorText().has_value(); }));
    ASSERT_FALSE(screen->errorText().has_value()) << screen->errorText()->toStdString();
    // Two presses, one refresh: the second one neither saved nor navigated again.
    EXPECT_EQ(refreshed, 1);

    const std::optional<firestore::Map> document = runTask(readDocument());
    ASSERT_TRUE(document);
    EXPECT_EQ(document->find("firstName")->asString(), "Ana");
    EXPECT_EQ(document->find("lastName")->asString(), "Horvat Kovac");
    EXPECT_TRUE(document->find("phone")->isNull()) << "only the dial code was typed";
    EXPECT_EQ(document->find("country")->asString(), "HR");
    ASSERT_NE(document->find("googleIssuerId"), nullptr) << "the issuer was asked for (the account has an API key)";
    // The same check that sent the account to onboarding must now let it pass.
    EXPECT_FALSE(runTask(resolveNeedsOnboarding(readDocument, account)));
    // The company document's id is the user id followed by "-default".
    const auto company = runTask(FirebaseApp::instance()
                                     .firestore()
                                     .doc("companies/" + FirebaseApp::instance().auth().currentUser()->uid + "-default")
                                     .get(firestore::Source::server));
    ASSERT_TRUE(company.exists());
    EXPECT_EQ(company.data().find("taxId")->asString(), "69435151530");
    EXPECT_EQ(provider.userData()->find("companyName")->asString(), "Kavana Ilica") << "the saved profile is applied";
    // Completion cleared the default template, so the redirect leads to the template picker.
    EXPECT_EQ(desktopAuthRedirect({true, false, false}, QStringLiteral("/onboarding")),
              QStringLiteral("/template-picker"));
}

TEST_F(OnboardingScreenTest, ALookupOfAnIdTheBoxNoLongerHoldsNeverShowsItsCompany)
{
    const QString email = QString::fromStdString(firestore::Firestore::newDocumentId()) + "@shop.example";
    createLogin(email, QStringLiteral("secret-1"));
    UserDataProvider provider(clients_);
    runTask(AuthService::signInWithPassword(clients_, email, QStringLiteral("secret-1")));
    ASSERT_TRUE(waitFor([&] { return provider.isSettled(); }));
    FakeClock clock(QDateTime::currentMSecsSinceEpoch());
    ScopedClockOverride useClock(clock);
    OnboardingScreenServices services;
    services.switching.provider = &provider;
    OnboardingScreen screen(services);
    screen.show();
    test::drainEvents();

    QTest::keyClicks(input(&screen, "onboarding-tax-id"), QStringLiteral("69435151530"));
    clock.advance(400);
    // The lookup must really be under way here, as the test is about an answer that arrives after
    // the text has changed.
    ASSERT_TRUE(screen.lookupRunning());
    // The id changes while its lookup runs: that answer is dropped and no other lookup starts.
    QTest::keyClick(input(&screen, "onboarding-tax-id"), Qt::Key_Backspace);
    // One digit is gone, so the box holds ten of the eleven and the running lookup no longer
    // matches it.
    EXPECT_FALSE(screen.lookupRunning());
    // qWait() keeps processing events in real time, so a late answer would get its chance to be
    // shown.
    QTest::qWait(300); // the loopback answer would be in by then
    EXPECT_FALSE(screen.lookupResult().has_value());
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("onboarding-company-found")), nullptr);
    EXPECT_TRUE(input(&screen, "onboarding-company")->text().isEmpty());
}

// A country whose tax id is of another kind makes the box anew, as the prefill's country does while one types.
TEST(OnboardingRowsKeepFocus, ACountryOfAnotherTaxIdKindKeepsTheFocusAndTheTextInTheTaxIdBox)
{
    FakeClock clock(QDateTime::currentMSecsSinceEpoch());
    ScopedClockOverride useClock(clock);
    OnboardingScreen screen{OnboardingScreenServices{}};
    screen.resize(1000, 900);
    screen.show();
    screen.activateWindow();
    // Keyboard focus is reported only for an active window, and the rest of the test depends on
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    test::drainEvents();
    // Finds the box anew on each call, since changing the country can replace the widget and leave
    // a kept pointer dangling.
    const auto taxBox = [&] { return screen.findChild<MerovinTextField*>(QStringLiteral("onboarding-tax-id")); };
    // Tabs forward until the focus lies inside the tax id box. The limit of 20 keeps a broken tab
    // order from looping forever, and the screen itself takes the key while nothing has the focus.
    for (int i = 0; i < 20 && !taxBox()->isAncestorOf(QApplication::focusWidget()); ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_Tab);
        test::drainEvents();
    }
    ASSERT_TRUE(taxBox()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12345"));

    screen.setCountry(*countryByCode(QStringLiteral("DE")));
    test::drainEvents();

    ASSERT_EQ(screen.country()->code, QStringLiteral("DE"));
    MerovinTextField* box = taxBox();
    ASSERT_NE(box, nullptr);
    // The focus sits on a widget inside the field, so the check asks for an ancestor and not for
    // the field itself.
    EXPECT_TRUE(box->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("12345"));
}

} // namespace
} // namespace merovin
