/*
 * Drives password, mailed code, mailed link and Google sign-in, staff and collaborator access, and
 * sign-out against a seeded sandbox. Each test works on the process-wide FirebaseApp and
 * AuthEndpoints, which SetUp redirects to the sandbox and TearDown resets. AuthService calls
 * change the session, and a UserDataProvider, usually created before the sign-in, follows it and
 * loads the profile. Backend data outlives a single test, so most tests create a fresh address,
 * while the staff tests use accounts from the seed file. Provider results arrive through the event
 * loop and have to be waited for before they are checked.
 */
#include "app/config/auth_endpoints.h"
#include "app/config/firebase_options.h"
#include "app/l10n/app_localizations.h"
#include "app/providers/user_data_provider.h"
#include "app/services/auth/acting_account.h"
#include "app/services/auth/auth_service.h"
#include "app/services/auth/authed_http.h"
#include "app/services/auth/desktop_login_link_service.h"
#include "app/services/auth/google_desktop_auth_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "platform/async/completion.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/local_cache.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"
#include "tests/support/hang.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace merovin {
namespace {

using test::runTask;

// Forwards document requests to the sandbox, holding every read of a users document until released.
class UsersReadGate {
public:
    // The handler captures this, so the gate has to stay at one address while the server exists.
    explicit UsersReadGate(QString target)
        : target_(std::move(target)), server_([this](HttpRequest request) { return forward(std::move(request)); })
    {
    }
    // Opens the gate so that no forward coroutine stays suspended. The release is static and wakes
    // whatever else waits on a Hang too.
    ~UsersReadGate() { release(); }

    bool listen() { return server_.listen(); }
    QString url() const { return server_.baseUrl().toString(); }
    // Counts reads that were ever held; releasing them does not lower it, so it can be compared
    // with answered().
    int held() const { return held_; }
    // Held reads answered since.
    int answered() const { return answered_; }
    void release()
    {
        // Set before the waiting reads wake, so a read that arrives from now on passes straight
        // through instead of being held with nobody left to release it.
        open_ = true;
        test::Hang::releaseAll();
    }

private:
    QCoro::Task<HttpResponse> forward(HttpRequest request)
    {
        // Decided once on arrival and kept in a local, because open_ has changed by the time a
        // held read resumes and answered_ is counted. Other methods and other paths are forwarded
        // without waiting.
        const bool hold = !open_ && request.method == "GET" && request.rawPath.contains("/documents/users/");
        if (hold) {
            ++held_;
            co_await test::Hang{};
        }
        HttpCall call;
        call.method = request.method;
        // The target is appended in its encoded form, so an escaped slash or space in a document
        // path reaches the sandbox unchanged.
        call.url = QUrl::fromEncoded(target_.toUtf8() + request.target);
        for (const auto& [name, value] : request.headers.entries()) {
            // These two describe the connection to the gate. The outgoing request has a different
            // host, and its length follows from the body copied below.
            if (name.compare("Host", Qt::CaseInsensitive) != 0 &&
                name.compare("Content-Length", Qt::CaseInsensitive) != 0) {
                call.headers.set(name, value);
            }
        }
        call.body = request.body;
        HttpResponse answer = co_await client_.send(std::move(call));
        // Counted when the sandbox has answered but before the reply leaves the gate, so
        // answered() == held() does not yet mean that the reader has seen the data.
        answered_ += hold ? 1 : 0;
        co_return answer;
    }

    QString target_;
    HttpClient client_;
    // Declared after the target and the client its handler uses, so it is destroyed before them.
    LoopbackHttpServer server_;
    bool open_ = false;
    int held_ = 0;
    int answered_ = 0;
};

class SignInFlows : public test::SandboxSuite {
protected:
    std::shared_ptr<CloudClients> clients_ = std::make_shared<CloudClients>(FirebaseApp::instance());

    static void SetUpTestSuite()
    {
        // One sandbox serves the whole suite, and its seed holds the staff member and the owner
        // that the staff tests expect.
        startSandbox(QStringLiteral("tests/integration/app/services/auth/staff_seed.json"));
    }

    void SetUp() override
    {
        ASSERT_TRUE(sandbox_ && sandbox_->isRunning());
        PreferencesStore::setInstance(std::make_shared<MemoryPreferences>());
        FirebaseOptions options;
        options.projectId = QStringLiteral("merovin-sandbox");
        options.apiKey = sandbox_->apiKey();
        options.backendUrl = sandbox_->serviceUrl(test::BackendService::auth);
        runTask(FirebaseApp::instance().initialize(options, nullptr));
        firestore::FirestoreSettings settings = FirebaseApp::instance().firestoreSettings();
        settings.baseUrl = sandbox_->serviceUrl(test::BackendService::documents);
        FirebaseApp::instance().setFirestoreSettings(settings);
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(test::BackendService::api);
        endpoints.webAppUrl = endpoints.backendUrl;
        // Google's authorize and token addresses lead to the sandbox too, so the OAuth exchange
        // stays off the real service.
        endpoints.googleAuthorizeUrl = endpoints.backendUrl + QStringLiteral("/o/oauth2/v2/auth");
        endpoints.googleTokenUrl = endpoints.backendUrl + QStringLiteral("/token");
        AuthEndpoints::setForTesting(endpoints);
    }
    void TearDown() override
    {
        if (FirebaseApp::instance().isInitialized()) {
            FirebaseApp::instance().auth().signOut();
        }
        FirebaseApp::instance().reset();
        AuthEndpoints::resetForTesting();
        // With no browser reported, a Google sign-in started without its own hook cannot go on to
        // open a real page.
        GoogleDesktopAuthService::defaultLaunch = [](const QUrl&) { return false; };
        PreferencesStore::setInstance(nullptr);
    }

    static QString newEmail()
    {
        // The random part keeps tests apart in the shared sandbox. The capitals in the domain make
        // the tests notice when an address is not lower-cased, as the comparisons with toLower()
        // expect.
        return QString::fromStdString(firestore::Firestore::newDocumentId()) + "@Test.Example";
    }

    // The e-mails the sandbox would have sent to an address.
    static Json outbox(const QString& email)
    {
        HttpClient http;
        HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        // Looked up trimmed and lower-cased, so a test can pass the address just as it typed it
        // for the sign-in.
        const QUrl url(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/outbox?email=") +
                       QUrl::toPercentEncoding(email.trimmed().toLower()));
        const HttpResponse response = runTask(http.get(url, headers));
        // A body that is not JSON turns into an empty object, which callers see as no messages.
        return parseJson(response.body).value_or(Json::object());
    }
    static QString lastMessage(const QString& email, const char* kind, const char* field)
    {
        const Json messages = outbox(email);
        QString value;
        // There is no early exit, so the last matching message wins, which matters when one
        // address was mailed twice. Without a match the result is empty.
        for (const Json& message : messages.value("messages", Json::array())) {
            if (message.value("kind", "") == kind) {
                value = QString::fromStdString(message.value(field, ""));
            }
        }
        return value;
    }

    static void createPasswordUser(const QString& email, const QString& password)
    {
        // A separate FirebaseAuth does the sign-up, because creating a user also signs it in, and
        // FirebaseApp's own session has to stay signed out for the test.
        auth::FirebaseAuth creator(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(test::BackendService::auth), sandbox_->apiKey()),
            nullptr);
        runTask(creator.createUserWithEmailAndPassword(email.toStdString(), password.toStdString()));
    }

    static void waitSettled(UserDataProvider& provider)
    {
        // Wakes on a change or after 50 ms and checks again, for at most about 20 seconds. Running
        // out of time is silent, so callers have to assert the state they need.
        for (int i = 0; i < 400 && !(provider.isSettled() && provider.userId()); ++i) {
            QSignalSpy spy(&provider, &UserDataProvider::changed);
            spy.wait(50);
        }
    }

    // Returns a flag instead of skipping, because GTEST_SKIP leaves only the function it stands
    // in; each caller has to skip for itself.
    static bool requireAdmin() { return !sandbox_->isExternal(); }
};

TEST_F(SignInFlows, PasswordSignInLoadsTheOwnerAndAWrongPasswordShowsTheCatalogueText)
{
    const QString email = newEmail();
    createPasswordUser(email, QStringLiteral("secret-1"));
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    try {
        runTask(AuthService::signInWithPassword(clients_, email, QStringLiteral("wrong-one")));
        FAIL() << "signed in with a wrong password";
    } catch (const AuthFailure& failure) {
        // Compared with the catalogue entry rather than a literal, so rewording the text does not
        // break the test.
        EXPECT_EQ(failure.localizedMessage(*texts), texts->authIncorrectCredentials());
    }

    // Exists before the sign-in, so it has to notice the new session by itself. It has its own
    // CloudClients, but both wrap the same FirebaseApp.
    UserDataProvider provider(std::make_shared<CloudClients>(FirebaseApp::instance()));
    // The leading blanks must be trimmed, or the address would not match the account just created.
    runTask(AuthService::signInWithPassword(clients_, QStringLiteral("  ") + email, QStringLiteral("secret-1")));
    waitSettled(provider);
    ASSERT_TRUE(provider.userId());
    EXPECT_EQ(provider.sessionKind(), SessionKind::owner);
    // An owner acts for their own account, so both ids are equal; a staff session is where they
    // differ.
    EXPECT_EQ(provider.effectiveUserId(), provider.userId());
    ASSERT_TRUE(provider.apiKey()) << "the profile endpoint issues the key";
    EXPECT_FALSE(provider.apiKey()->isEmpty());
    ASSERT_TRUE(provider.authedHttp());
    EXPECT_TRUE(provider.authedHttp()->isOwner());
    EXPECT_EQ(ActingAccount::effectiveAccountId, provider.userId());
}

TEST_F(SignInFlows, MailedCodeSignsInAndAWrongCodeIsRefused)
{
    if (!requireAdmin()) {
        GTEST_SKIP() << "reads the sandbox's outbox";
    }
    const QString email = newEmail();
    // Without a nonce and a port slot there is no listener to hand a link to. The call then
    // returns false, and the mail carries a six-digit code to type.
    EXPECT_FALSE(runTask(AuthService::sendDesktopLoginLink(clients_, email, std::nullopt, std::nullopt)));
    const QString code = lastMessage(email, "EMAIL_SIGNIN", "oobCode");
    ASSERT_EQ(code.size(), 6);
    // Picks a code that cannot be the real one: if the mail says 000000 the test tries 111111,
    // otherwise 000000.
    const QString wrong = code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    try {
        runTask(AuthService::signInWithEmailCode(clients_, wrong, email));
        FAIL() << "a wrong code signed in";
    } catch (const AuthFailure& failure) {
        EXPECT_EQ(failure.code(), QStringLiteral("invalid-email-code"));
    }
    // Typed with a separator, so 123456 is sent as "123 - 456" and must be reduced to its digits.
    // It also shows that the earlier wrong attempt did not use up the real code.
    runTask(AuthService::signInWithEmailCode(clients_, code.left(3) + QStringLiteral(" - ") + code.mid(3), email));
    ASSERT_TRUE(AuthService::hasSession(*clients_));
    EXPECT_EQ(QString::fromStdString(FirebaseApp::instance().auth().currentUser()->email), email.toLower());
    // Entering the mailed code proves access to the mailbox; the staff matching further down
    // depends on that proof.
    EXPECT_TRUE(AuthService::mailboxProven(QString::fromStdString(FirebaseApp::instance().auth().currentUser()->uid)));
}

TEST_F(SignInFlows, MailedLinkIsHandedOverThroughTheLoopbackListener)
{
    if (!requireAdmin()) {
        GTEST_SKIP() << "reads the sandbox's outbox";
    }
    const QString email = newEmail();
    DesktopLoginLinkService listener;
    // The angle brackets are there to be escaped; the page served later must show them as text
    // rather than as markup.
    ASSERT_TRUE(runTask(listener.start(QStringLiteral("Done <here>"))));
    ASSERT_TRUE(listener.portSlot());
    std::optional<QString> received;
    // Set before the mail is requested, so the handler is in place whenever the link is visited.
    // Completing the sign-in here is what creates the session awaited below.
    listener.onLink = [&received, email, clients = clients_](QString link) -> QCoro::Task<> {
        received = link;
        co_await AuthService::completeSignInWithEmailLink(clients, email, link);
    };
    // The nonce and slot go into the mailed link, so it finds this listener and can be told from a
    // forged visit. True means the mail carries a handoff link, not a code.
    ASSERT_TRUE(runTask(AuthService::sendDesktopLoginLink(clients_, email, listener.nonce(), listener.portSlot())));
    const QString relay = lastMessage(email, "DESKTOP_HANDOFF", "link");
    ASSERT_FALSE(relay.isEmpty());

    HttpClient browser;
    QUrl wrongNonce(relay);
    QUrlQuery query(wrongNonce);
    // Replaces just the nonce and keeps the rest of the link. The 403 must not close the listener,
    // since the genuine link is visited next.
    query.removeAllQueryItems(QStringLiteral("n"));
    query.addQueryItem(QStringLiteral("n"), QStringLiteral("0000"));
    wrongNonce.setQuery(query);
    EXPECT_EQ(runTask(browser.get(wrongNonce)).status, 403);

    const HttpResponse page = runTask(browser.get(QUrl(relay)));
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.header("Cache-Control"), "no-store");
    EXPECT_TRUE(page.body.contains("Done &lt;here&gt;"));
    // The browser gets its page independently of the sign-in, so the session may appear later. Up
    // to 200 waits of 50 ms give it about ten seconds.
    for (int i = 0; i < 200 && !AuthService::hasSession(*clients_); ++i) {
        QSignalSpy spy(&FirebaseApp::instance().auth(), &auth::FirebaseAuth::authStateChanged);
        spy.wait(50);
    }
    EXPECT_TRUE(received);
    EXPECT_TRUE(AuthService::hasSession(*clients_));
    EXPECT_FALSE(listener.isListening()) << "one listener delivers one link";
    try {
        // The link's code is spent by the first sign-in, so replaying the very same link has to be
        // refused.
        runTask(AuthService::completeSignInWithEmailLink(clients_, email, *received));
        FAIL() << "a used link signed in again";
    } catch (const AuthFailure& failure) {
        EXPECT_EQ(failure.code(), QStringLiteral("expired-action-code"));
    }
}

TEST_F(SignInFlows, ALinkListenerHeldByUnfinishedRequestsStillAnswersTheBrowser)
{
    DesktopLoginLinkService listener;
    ASSERT_TRUE(runTask(listener.start(QStringLiteral("Done"))));
    ASSERT_TRUE(listener.portSlot());
    // The slot is an index into the list of ports, not a port number.
    const quint16 port = DesktopLoginLinkService::ports()[*listener.portSlot()];
    // A local process fills every connection with a request line that never ends.
    std::vector<std::unique_ptr<QTcpSocket>> holders;
    // The count comes from the listener's own options, so the test still fills every place if that
    // limit changes.
    for (int i = 0; i < DesktopLoginLinkService::listenerOptions().maxConnections; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, port);
        QTcpSocket* held = socket.get();
        // Waits for each connection before opening the next. The raw pointer stays valid after the
        // move into holders, since moving a unique_ptr does not move the socket.
        ASSERT_TRUE(QTest::qWaitFor([held] { return held->state() == QAbstractSocket::ConnectedState; }, 2000));
        socket->write("GET /signin?n=");
        socket->flush();
        holders.push_back(std::move(socket));
    }
    // Gives the listener time to accept the sockets and read their partial requests before the
    // browser arrives.
    QTest::qWait(200);

    HttpClient browser;
    HttpCall call;
    call.url = QUrl(QStringLiteral("http://127.0.0.1:%1/signin?n=0000").arg(port));
    // Bounds the wait, so a listener that is still blocked shows up as a failed request rather
    // than a test that hangs.
    call.timeoutMs = 5000;
    // The nonce is wrong on purpose. A 403 is enough to prove that the request was read and
    // answered despite the held connections.
    EXPECT_EQ(runTask(browser.send(call)).status, 403);
}

// Plays the browser: follows the authorisation page's redirect to the desk's listener.
bool browseAs(const QString& email, const QUrl& url, bool tamperVerifier = false)
{
    (void)tamperVerifier;
    QUrl withHint(url);
    QUrlQuery query(withHint);
    // The hint names the account the sandbox signs in, since no one is there to choose one on the
    // page.
    query.addQueryItem(QStringLiteral("login_hint"), email);
    withHint.setQuery(query);
    // The URL is taken by value, so it lives in the coroutine's frame and survives the return of
    // browseAs.
    auto visit = [](QUrl page) -> QCoro::Task<> {
        HttpClient browser;
        const HttpResponse redirect = co_await browser.get(page);
        const QUrl callback(QString::fromUtf8(redirect.header("Location")));
        co_await browser.get(callback);
    };
    // Started but not awaited: the desk can answer the callback only once the launch has returned,
    // so waiting here would stall both sides.
    visit(withHint);
    return true;
}

TEST_F(SignInFlows, GoogleSignInCompletesWithPkce)
{
    const QString email = newEmail();
    GoogleDesktopAuthService::defaultLaunch = [email](const QUrl& url) { return browseAs(email, url); };
    int handoffs = 0;
    runTask(AuthService::signInWithGoogle(clients_, QStringLiteral("ok"), [&handoffs] { ++handoffs; }));
    ASSERT_TRUE(AuthService::hasSession(*clients_));
    // The handoff callback must run exactly once for a completed sign-in.
    EXPECT_EQ(handoffs, 1);
    EXPECT_EQ(FirebaseApp::instance().auth().currentUser()->providerId, "google.com");
}

TEST_F(SignInFlows, TheTokenEndpointRejectsAWrongVerifier)
{
    HttpClient browser;
    // Shared between the test and the callback handler, which fills it when the redirect arrives.
    auto code = std::make_shared<QString>();
    LoopbackHttpServer callback([code](HttpRequest request) -> QCoro::Task<HttpResponse> {
        *code = request.queryValue(QStringLiteral("code")).value_or(QString());
        co_return HttpResponse::empty(200);
    });
    // Port 0 lets the system choose a free port, so the redirect address can be built only after
    // listen.
    ASSERT_TRUE(callback.listen(quint16(0)));
    const QString redirect = callback.baseUrl().toString() + QStringLiteral("/google/callback");
    const QString verifier = GoogleDesktopAuthService::randomUrlSafe(64);
    // PKCE sends the SHA-256 digest of the verifier here. The token request later has to present a
    // verifier with that digest, which ties the code to whoever started the sign-in.
    QUrl authorize = GoogleDesktopAuthService::buildAuthorizeUrl(GoogleDesktopAuthService::codeChallengeS256(verifier),
                                                                 redirect, QStringLiteral("s"));
    QUrlQuery query(authorize);
    query.addQueryItem(QStringLiteral("login_hint"), newEmail());
    authorize.setQuery(query);
    runTask(browser.get(authorize)); // the redirect lands on the callback
    ASSERT_FALSE(code->isEmpty());
    // Everything matches the authorize request except the verifier, a new random string, so the
    // refusal can be put down to that.
    QueryItems form = {{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                       {QStringLiteral("code"), *code},
                       {QStringLiteral("client_id"), AuthEndpoints::current().googleClientId},
                       {QStringLiteral("code_verifier"), GoogleDesktopAuthService::randomUrlSafe(64)},
                       {QStringLiteral("redirect_uri"), redirect}};
    const QUrl tokenUrl(AuthEndpoints::current().googleTokenUrl);
    const HttpResponse refused = runTask(browser.postForm(tokenUrl, form));
    EXPECT_EQ(refused.status, 400);
    EXPECT_NE(refused.body.indexOf("invalid_grant"), -1);
    // Index 3 is the code_verifier entry of the list above, so reordering the form breaks this
    // line. The right verifier now fails as well, because the first attempt already consumed the
    // code.
    form[3].second = verifier;
    EXPECT_EQ(runTask(browser.postForm(tokenUrl, form)).status, 400) << "a code is used once, even when refused";
}

TEST_F(SignInFlows, ACollaboratorsRequestsCarryTheActingAccount)
{
    // Echoes what it received (built outside the coroutine: GCC 12 mishandles braced temporaries there).
    const auto echo = [](const HttpRequest& request) {
        Json seen = Json::object();
        // Keeps the seven characters of "Bearer ", enough to show that a token was sent without
        // depending on its value.
        seen["auth"] = request.header("Authorization").left(7).toStdString();
        seen["account"] = request.header("X-Merovin-Account").toStdString();
        seen["key"] = request.header("X-API-Key").toStdString();
        seen["path"] = request.target.toStdString();
        // An error status on purpose: the test also checks that the caller gets the response back
        // instead of an exception.
        return HttpResponse::json(500, seen);
    };
    LoopbackHttpServer api([echo](HttpRequest request) -> QCoro::Task<HttpResponse> { co_return echo(request); });
    ASSERT_TRUE(api.listen(quint16(0)));
    AuthEndpoints endpoints = AuthEndpoints::current();
    // Redirects the API calls alone; sign-in still goes to the sandbox through the auth address
    // set in SetUp.
    endpoints.backendUrl = api.baseUrl().toString();
    AuthEndpoints::setForTesting(endpoints);

    const CloudClients clients(FirebaseApp::instance());
    // Nobody is signed in yet, so there is no ID token to send and the call has to throw.
    EXPECT_THROW(runTask(clients.userApi(QStringLiteral("acc")).get(QStringLiteral("/x"))), AuthedHttpStateError);
    const QString email = newEmail();
    createPasswordUser(email, QStringLiteral("secret-1"));
    runTask(FirebaseApp::instance().auth().signInWithEmailAndPassword(email.toStdString(), "secret-1"));

    const HttpResponse asCollaborator =
        runTask(clients.userApi(QStringLiteral("acc-1"))
                    .get(QStringLiteral("/campaigns"),
                         AuthedHttp::Query{{QStringLiteral("templateId"), QStringLiteral("t 1")}}));
    EXPECT_EQ(asCollaborator.status, 500) << "any status is an answer: " << asCollaborator.body.toStdString();
    const Json seen = parseJson(asCollaborator.body).value_or(Json::object());
    EXPECT_EQ(seen.value("auth", ""), "Bearer ");
    EXPECT_EQ(seen.value("account", ""), "acc-1");
    EXPECT_EQ(seen.value("key", ""), "");
    // The path gains the /api prefix, and the blank in "t 1" is sent as %20 rather than as a plus
    // sign.
    EXPECT_EQ(seen.value("path", ""), "/api/campaigns?templateId=t%201");

    // Owner mode authenticates with the API key alone and sends no bearer token. The slash in
    // "a/b" belongs to one path segment, so it becomes a%2Fb and does not split the path in two.
    const HttpResponse asOwner =
        runTask(AuthedHttp::owner(QStringLiteral("k1")).delete_(AuthedHttp::pathOf({QStringLiteral("a/b")})));
    const Json owner = parseJson(asOwner.body).value_or(Json::object());
    EXPECT_EQ(owner.value("key", ""), "k1");
    EXPECT_EQ(owner.value("auth", ""), "");
    EXPECT_EQ(owner.value("path", ""), "/api/a%2Fb");
}

TEST_F(SignInFlows, AStaffRecordIsMatchedOnlyForAVerifiedAddress)
{
    if (!requireAdmin()) {
        GTEST_SKIP() << "needs the sandbox's seed and outbox";
    }
    // Written with capitals, unlike the spelling in the next test, so the match must not depend on
    // case.
    const QString staffEmail = QStringLiteral("Staff@Seed.Merovin.Test");
    // An unverified password sign-in with the staff address stays in its own account.
    UserDataProvider provider(std::make_shared<CloudClients>(FirebaseApp::instance()));
    runTask(AuthService::signInWithPassword(clients_, staffEmail, QStringLiteral("staff-pass-1")));
    waitSettled(provider);
    EXPECT_FALSE(provider.isEmployee());
    EXPECT_EQ(provider.effectiveUserId(), std::optional<QString>(QStringLiteral("seed-staff")));
    runTask(AuthService::signOut(clients_));
    // Lets the provider handle the sign-out first, so the checks below cannot be met by state left
    // from the first session.
    test::drainEvents();

    // The mailed code proves the address: now the staff record is used.
    runTask(AuthService::sendDesktopLoginLink(clients_, staffEmail, std::nullopt, std::nullopt));
    runTask(AuthService::signInWithEmailCode(clients_, lastMessage(staffEmail, "EMAIL_SIGNIN", "oobCode"), staffEmail));
    // waitSettled would not do here: a settled user is also what the unverified account showed
    // above. The loop therefore waits for the employee state itself.
    for (int i = 0; i < 400 && !(provider.isSettled() && provider.isEmployee()); ++i) {
        QSignalSpy spy(&provider, &UserDataProvider::changed);
        spy.wait(50);
    }
    EXPECT_TRUE(provider.isEmployee());
    EXPECT_EQ(provider.sessionKind(), SessionKind::employee);
    // The staff member now works on the owner's account, with the owner's key, although the
    // signed-in user is still the staff member.
    EXPECT_EQ(provider.effectiveUserId(), std::optional<QString>(QStringLiteral("seed-boss")));
    EXPECT_EQ(provider.apiKey(), std::optional<QString>(QStringLiteral("seed-boss-key")));
    EXPECT_EQ(ActingAccount::headerAccountId, std::nullopt) << "employee sessions send no account header";
}

TEST_F(SignInFlows, AStaffDeskWorksWithTheOwnersKeyThatNeverReachesTheCacheAndSignOutScrubsAnOlderCopy)
{
    if (!requireAdmin()) {
        GTEST_SKIP() << "needs the sandbox's seed and outbox";
    }
    QTemporaryDir cacheFolder;
    firestore::FirestoreSettings settings = FirebaseApp::instance().firestoreSettings();
    settings.cacheFolder = cacheFolder.path();
    // Set before the provider loads anything, so whatever the desk caches lands in the folder that
    // is searched below.
    FirebaseApp::instance().setFirestoreSettings(settings);
    // Searches the raw bytes of each file directly in the folder, so a secret is found wherever it
    // lies in a file, even in space a database has freed but not overwritten.
    const auto filesHolding = [&](const QByteArray& secret) {
        QStringList found;
        for (const QString& file : QDir(cacheFolder.path()).entryList(QDir::Files)) {
            QFile content(QDir(cacheFolder.path()).filePath(file));
            if (content.open(QIODevice::ReadOnly) && content.readAll().contains(secret)) {
                found << file;
            }
        }
        return found;
    };
    const QString staffEmail = QStringLiteral("staff@seed.merovin.test");
    UserDataProvider provider(std::make_shared<CloudClients>(FirebaseApp::instance()));
    runTask(AuthService::sendDesktopLoginLink(clients_, staffEmail, std::nullopt, std::nullopt));
    runTask(AuthService::signInWithEmailCode(clients_, lastMessage(staffEmail, "EMAIL_SIGNIN", "oobCode"), staffEmail));
    for (int i = 0; i < 400 && !(provider.isSettled() && provider.isEmployee()); ++i) {
        QSignalSpy spy(&provider, &UserDataProvider::changed);
        spy.wait(50);
    }
    ASSERT_TRUE(provider.isEmployee());
    EXPECT_EQ(provider.apiKey(), std::optional<QString>(QStringLiteral("seed-boss-key"))) << "owner mode needs it";
    // Whatever of the owner's profile the desk cached, its key is not there.
    EXPECT_EQ(filesHolding("seed-boss-key"), QStringList());

    // A row an older version wrote with the keys, found at sign-out.
    {
        // The cache row is stored under the document's full resource name, so the planted copy
        // takes the place the desk itself would use.
        const std::string name = FirebaseApp::instance().firestore().doc("users/seed-boss").name();
        // The inner block ends the life of this cache object before the sign-out, so the planted
        // row is written and the files are no longer held by it.
        firestore::LocalCache older(cacheFolder.path());
        older.storeDocument(name,
                            firestore::Document{name,
                                                firestore::Map{{"companyName", "Seed Gym"},
                                                               {"apiKey", "OLDER-CACHED-KEY"},
                                                               {"privateKey", firestore::Map{{"pem", "OLDER-PEM"}}}},
                                                std::nullopt, std::nullopt});
    }
    // Guards the checks below: if the planted key could not be found on disk now, its absence
    // after the sign-out would prove nothing.
    ASSERT_FALSE(filesHolding("OLDER-CACHED-KEY").isEmpty());
    runTask(AuthService::signOut(clients_));
    test::drainEvents();
    // The key and the nested private key must both be gone from the bytes on disk, not merely
    // unreachable through the cache.
    EXPECT_EQ(filesHolding("OLDER-CACHED-KEY"), QStringList());
    EXPECT_EQ(filesHolding("OLDER-PEM"), QStringList());
    EXPECT_EQ(filesHolding("seed-boss-key"), QStringList());
}

// A sign-out whose caller goes midway (its page closed while the desk's template was being forgotten) still
// ends the session.
TEST_F(SignInFlows, ASignOutWhoseCallerGoesMidwayStillEndsTheSession)
{
    const QString email = newEmail();
    createPasswordUser(email, QStringLiteral("secret-1"));
    runTask(AuthService::signInWithPassword(clients_, email, QStringLiteral("secret-1")));
    ASSERT_TRUE(AuthService::hasSession(*clients_));
    // Copies share one state: the hook holds a copy, and completing this object wakes it.
    Completion<void> forgetting;
    const AuthService::Hooks kept = AuthService::hooks();
    // Holds the sign-out at a known point, so the page can be closed while it is halfway through.
    AuthService::hooks().clearDefaultTemplate = [forgetting]() -> QCoro::Task<> { co_await forgetting.wait(); };
    auto page = std::make_unique<TaskScope>(QStringLiteral("AccountPage"));
    page->start([clients = clients_] { return AuthService::signOut(clients); });
    // The order matters: the scope goes while the hook is still waiting, and only then is the wait
    // completed. Completing first would let the sign-out finish before its caller was gone.
    page.reset();
    forgetting.complete();
    test::drainEvents();
    // Put back by hand, because this fixture's TearDown does not restore the hooks.
    AuthService::hooks() = kept;
    EXPECT_FALSE(AuthService::hasSession(*clients_));
}

TEST_F(SignInFlows, AProfileProvisionedAfterALoadThatMissedItIsLoaded)
{
    const QString email = newEmail();
    createPasswordUser(email, QStringLiteral("secret-1"));
    FakeClock clock;
    // In force before the provider exists, so the provider's timed waits run on the fake clock
    // from the start.
    ScopedClockOverride overridden(clock);
    UserDataProvider provider(std::make_shared<CloudClients>(FirebaseApp::instance()));
    // Signed in without the profile step: the load finds no users document and gives up.
    const auth::AuthUser user =
        runTask(FirebaseApp::instance().auth().signInWithEmailAndPassword(email.toStdString(), "secret-1"));
    // Each pass gives real replies up to 10 ms and then moves the fake clock by 750 ms. The 200
    // passes cover 150 seconds of fake time in about two real seconds.
    for (int i = 0; i < 200 && !provider.isSettled(); ++i) {
        QSignalSpy spy(&provider, &UserDataProvider::changed);
        spy.wait(10);
        clock.advance(750);
    }
    ASSERT_TRUE(provider.isSettled());
    // The load must end in a reported error, not stay pending, or the recovery below would not be
    // tested.
    ASSERT_TRUE(provider.errorMessage());
    EXPECT_FALSE(provider.apiKey());

    // The profile step creates the profile and announces it: the holder loads it.
    EXPECT_TRUE(runTask(AuthService::ensureOAuthProfile(clients_, user, true)));
    waitSettled(provider);
    EXPECT_FALSE(provider.errorMessage());
    ASSERT_TRUE(provider.apiKey()) << "the profile endpoint issues the key";
    EXPECT_EQ(provider.userId(), QString::fromStdString(user.uid));
}

TEST_F(SignInFlows, SignOutDuringALoadLeavesNoDataBehind)
{
    const QString email = newEmail();
    createPasswordUser(email, QStringLiteral("secret-1"));
    // The user data reads documents through the gate, which holds the users document read.
    UsersReadGate gate(sandbox_->serviceUrl(test::BackendService::documents));
    ASSERT_TRUE(gate.listen());
    firestore::FirestoreSettings settings = FirebaseApp::instance().firestoreSettings();
    // Only the document address goes through the gate. It is changed before the provider is
    // created, so the provider's load cannot bypass it.
    settings.baseUrl = gate.url();
    FirebaseApp::instance().setFirestoreSettings(settings);
    // Declared after the gate, so it is destroyed first and the gate outlives its reader.
    UserDataProvider provider(std::make_shared<CloudClients>(FirebaseApp::instance()));
    runTask(AuthService::signInWithPassword(clients_, email, QStringLiteral("secret-1")));
    // The load waits on the held read; sign out before it answers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.held() > 0; })) << "the load reads the users document";
    // Confirms that the sign-out really falls in the middle of a load.
    EXPECT_TRUE(provider.isLoading());
    runTask(AuthService::signOut(clients_));
    // Released only after the sign-out has finished, so the profile arrives for a user who is
    // already gone.
    gate.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gate.answered() == gate.held(); }))
        << "the held reads are answered after the sign-out";
    // Waits about a second more, because an answer counted by the gate may still be on its way to
    // the provider. A late result that wrongly filled it would show up in the checks below.
    for (int i = 0; i < 20; ++i) {
        QSignalSpy spy(&provider, &UserDataProvider::changed);
        spy.wait(50);
    }
    EXPECT_FALSE(provider.userId());
    EXPECT_FALSE(provider.apiKey());
    EXPECT_FALSE(provider.userData());
    EXPECT_FALSE(provider.isLoading());
    // The acting account is static and outlives the provider's data, so a leftover value would be
    // carried into the next session's requests.
    EXPECT_FALSE(ActingAccount::effectiveAccountId);
}

} // namespace
} // namespace merovin
