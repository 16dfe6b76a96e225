/*
 * Drives the auth, document, storage and search clients together against a sandbox backend, with
 * real requests between them. A test usually creates an account through FirebaseAuth and hands
 * that client, or a token source made from it, to the other services, so their answers depend on
 * who is signed in. Clients and accounts are made afresh inside each test, while the backend
 * belongs to the suite. Tests that change the backend's clock or accounts through its admin
 * endpoints skip themselves when the sandbox is external.
 */
#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/storage/firebase_storage.h"
#include "platform/http/http_client.h"
#include "platform/search/search_client.h"
#include "platform/secrets/fakes/memory_credential_store.h"
#include "tests/support/cloud_session.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::auth;
using test::runTask;

namespace {

class CloudServices : public test::SandboxSuite {
protected:
    static QString base() { return sandbox_->baseUrl(); }
    static QString serviceUrl(test::BackendService service) { return sandbox_->serviceUrl(service); }
    // A new document id forms the local part, so tests can share one backend without their
    // accounts colliding.
    static std::string newEmail() { return firestore::Firestore::newDocumentId() + "@Test.Example"; }

    // Two clients given the same store behave like one application before and after a restart. A
    // caller that passes a clock keeps ownership of it and must let it outlive the client.
    std::unique_ptr<FirebaseAuth> makeAuth(std::shared_ptr<CredentialStore> store = nullptr, Clock* clock = nullptr)
    {
        AuthSettings settings = AuthSettings::forEmulator(serviceUrl(test::BackendService::auth), sandbox_->apiKey());
        settings.clock = clock;
        return std::make_unique<FirebaseAuth>(settings, std::move(store));
    }

    // POSTs to a sandbox-only endpoint.
    static Json admin(const QString& path, const Json& body)
    {
        HttpClient http{QUrl(base())};
        HttpCall call = jsonCall("POST", QUrl(base() + path), body);
        call.headers.set("X-Sandbox-Admin-Key", sandbox_->adminKey());
        const HttpResponse response = runTask(http.send(call));
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
        // After a failure the caller still gets a value, which is null when the body is not JSON.
        EXPECT_TRUE(response.isSuccess()) << response.body.toStdString();
        return parseJson(response.body).value_or(Json());
    }

    // Turns the outcome into a comparable string: the code of an AuthError, or "none" when the
    // task succeeds. Other exceptions pass through and fail the test.
    template <typename Task>
    static std::string authCodeOf(Task&& task)
    {
        try {
            runTask(std::forward<Task>(task));
        } catch (const AuthError& e) {
            return e.code();
        }
        return "none";
    }
};

} // namespace

TEST_F(CloudServices, SignUpSignInAndTheirErrors)
{
    auto auth = makeAuth();
    QSignalSpy changes(auth.get(), &FirebaseAuth::authStateChanged);
    const std::string email = newEmail();
    const AuthUser created = runTask(auth->createUserWithEmailAndPassword(email, "secret-pass"));
    EXPECT_FALSE(created.uid.empty());
    EXPECT_EQ(created.providerId, "password");
    ASSERT_TRUE(auth->currentUser());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(runTask(auth->getIdToken()).empty());

    auth->signOut();
    EXPECT_FALSE(auth->currentUser());
    // Signed out, the call answers with an empty token and does not throw.
    EXPECT_TRUE(runTask(auth->getIdToken()).empty());
    EXPECT_EQ(runTask(auth->signInWithEmailAndPassword(email, "secret-pass")).uid, created.uid);
    // One signal for the sign-up, one for the sign-out and one for the new sign-in make three.
    EXPECT_EQ(changes.count(), 3);

    EXPECT_EQ(authCodeOf(auth->signInWithEmailAndPassword(email, "wrong-pass")), "wrong-password");
    EXPECT_EQ(authCodeOf(auth->signInWithEmailAndPassword(newEmail(), "secret-pass")), "user-not-found");
    EXPECT_EQ(authCodeOf(auth->createUserWithEmailAndPassword(email, "secret-pass")), "email-already-in-use");
    EXPECT_EQ(authCodeOf(auth->createUserWithEmailAndPassword(newEmail(), "123")), "weak-password");
    EXPECT_EQ(authCodeOf(auth->createUserWithEmailAndPassword("not-an-address", "secret-pass")), "invalid-email");

    const AuthUser renamed = runTask(auth->updateProfile(std::string("Ana Lima"), std::nullopt));
    EXPECT_EQ(renamed.displayName, "Ana Lima");
    runTask(auth->sendPasswordResetEmail(email));
}

TEST_F(CloudServices, NetworkFailureHasItsCode)
{
    // Nothing is expected to listen on port 1 of the loopback address, so the connection fails
    // before there is an HTTP answer to translate.
    AuthSettings settings = AuthSettings::forEmulator(QStringLiteral("http://127.0.0.1:1"));
    FirebaseAuth auth(settings, nullptr);
    EXPECT_EQ(authCodeOf(auth.signInWithEmailAndPassword("a@b.test", "secret-pass")), "network-request-failed");
}

TEST_F(CloudServices, CustomTokenAndProviderSignIn)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "needs the sandbox-only endpoints";
    }
    auto auth = makeAuth();
    const std::string uid = "custom-" + firestore::Firestore::newDocumentId();
    const Json minted = admin("/sandbox/v1/customToken", {{"uid", uid}});
    const AuthUser user = runTask(auth->signInWithCustomToken(minted["customToken"].get<std::string>()));
    EXPECT_EQ(user.uid, uid);
    EXPECT_EQ(user.providerId, "custom");
    EXPECT_EQ(authCodeOf(auth->signInWithCustomToken("not-a-token")), "invalid-custom-token");

    const Json google =
        admin("/sandbox/v1/idpToken", {{"providerId", "google.com"}, {"sub", "g-1"}, {"email", "g1@test.example"}});
    EXPECT_EQ(
        runTask(auth->signInWithCredential(OAuthCredential::google(google["token"].get<std::string>()))).providerId,
        "google.com");
    // The token is minted for "raw-nonce" and then used twice. It is accepted with that nonce and
    // refused with another, so the nonce alone makes the difference.
    const Json apple =
        admin("/sandbox/v1/idpToken",
              {{"providerId", "apple.com"}, {"sub", "a-1"}, {"email", "a1@test.example"}, {"nonce", "raw-nonce"}});
    const std::string appleToken = apple["token"].get<std::string>();
    EXPECT_EQ(runTask(auth->signInWithCredential(OAuthCredential::apple(appleToken, "raw-nonce"))).providerId,
              "apple.com");
    EXPECT_EQ(authCodeOf(auth->signInWithCredential(OAuthCredential::apple(appleToken, "other-nonce"))),
              "missing-or-invalid-nonce");
}

TEST_F(CloudServices, RefreshAfterExpiryRestoreAfterRestartAndRevocation)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "needs the sandbox clock";
    }
    // The client and the sandbox have separate clocks. This one starts at the present time and
    // must later be advanced by the same amount as the sandbox's.
    FakeClock clock(QDateTime::currentMSecsSinceEpoch());
    auto store = std::make_shared<MemoryCredentialStore>();
    auto auth = makeAuth(store, &clock);
    const AuthUser user = runTask(auth->createUserWithEmailAndPassword(newEmail(), "secret-pass"));
    const std::string first = runTask(auth->getIdToken());
    // The session is in the credential store, and the refresh token is not written anywhere else.
    ASSERT_TRUE(store->secrets.contains(QStringLiteral("firebase_auth_session")));

    // 3601 seconds, or 3,601,000 ms, is one second past the hour that an ID token lives. Both
    // clocks move, so client and service agree that the first token has expired.
    admin("/sandbox/v1/clock", {{"advanceMs", 3601 * 1000}});
    clock.advance(3601 * 1000);
    auto db = test::makeFirestore(serviceUrl(test::BackendService::documents), auth.get());
    // The expired token is renewed on the way: the read goes through.
    const auto ref = db->collection("users").doc(user.uid);
    // Source::server rules out an answer from a local cache, so the request really has to carry a
    // renewed token.
    EXPECT_NO_THROW(runTask(ref.get(firestore::Source::server)));
    EXPECT_NE(runTask(auth->getIdToken()), first);

    // A new client with the same credential store signs the same user in again.
    auto restarted = makeAuth(store, &clock);
    EXPECT_TRUE(runTask(restarted->restoreSession()));
    ASSERT_TRUE(restarted->currentUser());
    EXPECT_EQ(restarted->currentUser()->uid, user.uid);

    admin("/sandbox/v1/revokeRefreshTokens", {{"uid", user.uid}});
    // Passing true forces a refresh. Without it the client could hand out the token it already
    // holds and not notice the revocation.
    EXPECT_EQ(authCodeOf(restarted->getIdToken(true)), "user-token-expired");
    EXPECT_FALSE(restarted->currentUser());
    // A third client on the same store shows that the loss outlasts the client that met it: the
    // session cannot be restored from there either.
    auto again = makeAuth(store, &clock);
    EXPECT_FALSE(runTask(again->restoreSession()));
}

TEST_F(CloudServices, AUserTheServiceRejectsIsSignedOutAndItsTokenNoLongerHandedOut)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "needs the sandbox-only endpoints";
    }
    auto auth = makeAuth();
    const std::string email = newEmail();
    const AuthUser user = runTask(auth->createUserWithEmailAndPassword(email, "secret-1"));
    admin("/sandbox/v1/setDisabled", {{"uid", user.uid}, {"disabled", true}});
    // The account is disabled behind the client's back, so the client learns of it from this
    // request. The rejection must also clear the user and the token, which the next two checks
    // look at.
    EXPECT_EQ(authCodeOf(auth->reload()), "user-disabled");
    EXPECT_FALSE(auth->currentUser());
    EXPECT_TRUE(runTask(auth->getIdToken()).empty());
}

TEST_F(CloudServices, StorageRoundTripAndOwnership)
{
    auto owner = makeAuth();
    const AuthUser user = runTask(owner->createUserWithEmailAndPassword(newEmail(), "secret-pass"));
    storage::StorageSettings settings;
    settings.baseUrl = serviceUrl(test::BackendService::storage);
    settings.bucket = QStringLiteral("test.appspot.com");
    storage::FirebaseStorage files(settings, test::tokensOf(owner.get()));
    // The space, '#' and '?' have to be escaped in a URL. Left as they are, '#' would begin the
    // fragment and '?' the query, and the object would get a shorter name.
    const std::string path = "exports/" + user.uid + "/2026 #1?.pdf";
    static const char raw[] = "%PDF-1.4 \x00\x01\x02 body";
    // The length is given because the data holds a zero byte: sizeof minus the terminator is 17
    // bytes, while a length found by searching for the terminator would stop at 9.
    const QByteArray bytes(raw, sizeof raw - 1);
    const auto metadata = runTask(files.putData(path, bytes, "application/pdf"));
    EXPECT_EQ(metadata.name, path);
    EXPECT_EQ(metadata.contentType, "application/pdf");
    EXPECT_EQ(runTask(files.getData(path)), bytes);

    const QString url = runTask(files.getDownloadUrl(path));
    HttpClient http;
    // This client is given no token source, so the download URL by itself must be enough to read
    // the object.
    const HttpResponse anonymous = runTask(http.get(QUrl(url)));
    EXPECT_EQ(anonymous.status, 200);
    EXPECT_EQ(anonymous.body, bytes);

    auto strangerAuth = makeAuth();
    runTask(strangerAuth->createUserWithEmailAndPassword(newEmail(), "secret-pass"));
    storage::FirebaseStorage strangerFiles(settings, test::tokensOf(strangerAuth.get()));
    try {
        runTask(strangerFiles.getData(path));
        // ADD_FAILURE does not leave the test, so the missing-object case below is still run.
        ADD_FAILURE() << "another account read the object";
    } catch (const storage::StorageError& e) {
        EXPECT_EQ(e.code(), "unauthorized");
    }
    try {
        // The path lies in the user's own folder, so ownership cannot be the reason for the
        // refusal and the code has to be the one for a missing object.
        runTask(files.getData("exports/" + user.uid + "/missing.pdf"));
        ADD_FAILURE() << "a missing object was read";
    } catch (const storage::StorageError& e) {
        EXPECT_EQ(e.code(), "object-not-found");
    }
}

TEST_F(CloudServices, SearchNeverReturnsAnotherAccountsMember)
{
    auto mineAuth = makeAuth();
    const std::string mine = runTask(mineAuth->createUserWithEmailAndPassword(newEmail(), "secret-pass")).uid;
    auto theirsAuth = makeAuth();
    const std::string theirs = runTask(theirsAuth->createUserWithEmailAndPassword(newEmail(), "secret-pass")).uid;
    auto myDb = test::makeFirestore(serviceUrl(test::BackendService::documents), mineAuth.get());
    auto theirDb = test::makeFirestore(serviceUrl(test::BackendService::documents), theirsAuth.get());
    // Both accounts store a member with this same new word, so the text alone matches two
    // documents and only the account can tell them apart.
    const std::string word = "Zq" + firestore::Firestore::newDocumentId().substr(0, 6);
    runTask(myDb->collection("members")
                .doc("m-" + mine)
                .set(firestore::Map{{"userId", mine}, {"firstName", word}, {"created", firestore::Timestamp{1, 0}}}));
    runTask(theirDb->collection("members")
                .doc("m-" + theirs)
                .set(firestore::Map{{"userId", theirs}, {"firstName", word}, {"created", firestore::Timestamp{2, 0}}}));

    search::SearchClient client(search::SearchSettings{serviceUrl(test::BackendService::search), {}, {}, 15000},
                                test::tokensOf(mineAuth.get()));
    search::SearchRequest request;
    // Five of the word's eight characters, so the hit also depends on matching by prefix.
    request.query = word.substr(0, 5);
    auto answer = runTask(client.search(request));
    // ASSERT, because the next line reads the first hit and there must be one.
    ASSERT_EQ(answer.nbHits, 1);
    EXPECT_EQ(answer.hits[0]["objectID"], "m-" + mine);

    // Asking for the other account's id by filter must not widen the search. It is combined with
    // the caller's own restriction, and nothing satisfies both.
    request.facetFilters = {"userId:" + theirs};
    EXPECT_EQ(runTask(client.search(request)).nbHits, 0);

    // No token source is passed here, and the service refuses the search with an error instead of
    // returning an empty answer.
    search::SearchClient anonymous(search::SearchSettings{serviceUrl(test::BackendService::search), {}, {}, 15000});
    EXPECT_THROW(runTask(anonymous.search(request)), search::SearchError);
}
