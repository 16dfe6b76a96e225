/*
 * Drives the sandbox's sign-in endpoints through the request handler and compares statuses, bodies
 * and error texts with what Firebase clients expect. Most tests create an account, change its
 * state by an account or admin request, and then try its password, id token or refresh token again
 * to see which still work. Lockout and expiry are reached by moving the sandbox clock, not by
 * waiting. One test starts several requests before finishing any, to check the rules while
 * password hashes are under way.
 */
#include "sandbox_fixture.h"

#include <QCryptographicHash>

namespace merovin::sandbox::test {
namespace {

class AuthServiceTest : public SandboxFixture {
protected:
    HttpResponse accounts(const char* operation, const Json& body)
    {
        return call("POST", QByteArray("/identitytoolkit.googleapis.com/v1/accounts:") + operation + "?key=k", body);
    }

    // Builds the request by hand because the token endpoint takes a form body, while the other
    // helpers send JSON. The token is put in without percent-encoding, so it must not contain
    // characters such as & or +.
    HttpResponse refresh(const std::string& token)
    {
        HttpRequest request;
        request.method = "POST";
        request.rawPath = "/securetoken.googleapis.com/v1/token";
        request.rawQuery = "key=k";
        request.headers.set("Content-Type", "application/x-www-form-urlencoded");
        request.body = "grant_type=refresh_token&refresh_token=" + QByteArray::fromStdString(token);
        return merovin::test::runTask(app_->handle(request));
    }

    // Sends the admin key along with the request; without it these endpoints answer 403, as the
    // custom token and outbox tests show.
    HttpResponse admin(const QByteArray& operation, const Json& body)
    {
        return call("POST", "/sandbox/v1/" + operation, body, {}, {{"X-Sandbox-Admin-Key", adminKey()}});
    }

    // For error answers only: value() needs an object to look in, and a successful answer has no
    // error object.
    static std::string message(const HttpResponse& response) { return json(response)["error"].value("message", ""); }

    // Starts the request without waiting for it: it runs until its password hash is under way.
    QCoro::Task<HttpResponse> startAccounts(const char* operation, const Json& body)
    {
        HttpRequest request;
        request.method = "POST";
        request.rawPath = QByteArray("/identitytoolkit.googleapis.com/v1/accounts:") + operation;
        request.rawQuery = "key=k";
        request.headers.set("Content-Type", "application/json");
        request.body = toBytes(body);
        // A QCoro task starts when it is created, not when it is awaited, so several calls in a
        // row leave several requests half done.
        return app_->handle(request);
    }
};

TEST_F(AuthServiceTest, SignUpThenPasswordSignInAndTheErrorsOfTheRealService)
{
    const SignedIn user = signUp("Ana@Example.test");
    EXPECT_FALSE(user.uid.empty());

    const HttpResponse ok =
        accounts("signInWithPassword", {{"email", "ana@example.test"}, {"password", "secret-pass"}});
    ASSERT_EQ(ok.status, 200);
    EXPECT_EQ(json(ok)["localId"], user.uid);
    EXPECT_EQ(json(ok)["registered"], true);
    EXPECT_EQ(json(ok)["expiresIn"], "3600");

    const HttpResponse wrong = accounts("signInWithPassword", {{"email", "ana@example.test"}, {"password", "nope!!"}});
    // The whole body is compared, not just the message, because client libraries read the nested
    // errors list as well.
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(json(wrong), Json::parse(R"({"error":{"code":400,"message":"INVALID_PASSWORD","errors":[
        {"message":"INVALID_PASSWORD","domain":"global","reason":"invalid"}]}})"));

    EXPECT_EQ(message(accounts("signInWithPassword", {{"email", "nobody@example.test"}, {"password", "x12345"}})),
              "EMAIL_NOT_FOUND");
    // The password is long enough, so the address already in use is the only reason to refuse.
    EXPECT_EQ(message(accounts("signUp", {{"email", "ana@example.test"}, {"password", "another1"}})), "EMAIL_EXISTS");
    EXPECT_EQ(message(accounts("signUp", {{"email", "new@example.test"}, {"password", "123"}})),
              "WEAK_PASSWORD : Password should be at least 6 characters");
    // Six characters is the shortest password allowed, which leaves the address as the only thing
    // wrong.
    EXPECT_EQ(message(accounts("signUp", {{"email", "not-an-email"}, {"password", "123456"}})), "INVALID_EMAIL");
}

TEST_F(AuthServiceTest, RepeatedWrongPasswordsLockTheAccountForAWhile)
{
    signUp("lock@example.test");
    // Even the failure that reaches the limit is still answered as a wrong password; the lock
    // shows from the next attempt on.
    for (int i = 0; i < AuthService::kLockoutFailures; ++i) {
        EXPECT_EQ(message(accounts("signInWithPassword", {{"email", "lock@example.test"}, {"password", "wrong1"}})),
                  "INVALID_PASSWORD");
    }
    // The password is right this time: a locked account must refuse it too, or guessing could
    // simply go on.
    const std::string locked =
        message(accounts("signInWithPassword", {{"email", "lock@example.test"}, {"password", "secret-pass"}}));
    // rfind with position 0 tests for a prefix, so further text after the code is allowed.
    EXPECT_EQ(locked.rfind("TOO_MANY_ATTEMPTS_TRY_LATER", 0), 0u) << locked;
    // The clock stood still during the failures, so they all share one time, and one millisecond
    // more than the window leaves every one of them behind.
    app_->clock().advance(AuthService::kLockoutWindowMs + 1);
    EXPECT_EQ(accounts("signInWithPassword", {{"email", "lock@example.test"}, {"password", "secret-pass"}}).status,
              200);
}

TEST_F(AuthServiceTest, RequestsThatOverlapWhileHashingKeepTheAccountRules)
{
    // Guesses sent at once all count towards the lock.
    signUp("guess@example.test");
    std::vector<QCoro::Task<HttpResponse>> guesses;
    for (int i = 0; i < 2 * AuthService::kLockoutFailures; ++i) {
        // Twice as many guesses as the limit are started before the first one is finished, so none
        // of them can see a failure counted by another when it begins.
        guesses.push_back(startAccounts("signInWithPassword",
                                        {{"email", "guess@example.test"}, {"password", "guess-" + std::to_string(i)}}));
    }
    int refusedAsWrong = 0;
    for (auto& guess : guesses) {
        // A task can only be moved, so each is handed over to runTask, which lets it finish.
        refusedAsWrong += message(merovin::test::runTask(std::move(guess))) == "INVALID_PASSWORD" ? 1 : 0;
    }
    // If the limit were looked at only before hashing, all the guesses would be judged as ordinary
    // wrong passwords. Exactly the limit may be; the rest must be turned away although their
    // hashing had begun.
    EXPECT_EQ(refusedAsWrong, AuthService::kLockoutFailures);
    const std::string locked =
        message(accounts("signInWithPassword", {{"email", "guess@example.test"}, {"password", "secret-pass"}}));
    EXPECT_EQ(locked.rfind("TOO_MANY_ATTEMPTS_TRY_LATER", 0), 0u) << locked;

    // Two sign-ups for one address: one account.
    auto first = startAccounts("signUp", {{"email", "twice@example.test"}, {"password", "secret-one"}});
    // The second sign-up starts while the first is still hashing, when no account has the address
    // yet. Looking for the address only at the start would therefore let both through.
    auto second = startAccounts("signUp", {{"email", "twice@example.test"}, {"password", "secret-two"}});
    const HttpResponse firstAnswer = merovin::test::runTask(std::move(first));
    const HttpResponse secondAnswer = merovin::test::runTask(std::move(second));
    // Either request may win, so the sum is checked: one 200 and one 400, in any order.
    EXPECT_EQ(firstAnswer.status + secondAnswer.status, 200 + 400);
    EXPECT_EQ(message(firstAnswer.status == 200 ? secondAnswer : firstAnswer), "EMAIL_EXISTS");
}

TEST_F(AuthServiceTest, RefreshAfterExpiryAndRevokedOrUnknownRefreshTokens)
{
    const SignedIn user = signUp("r@example.test");
    // One second beyond the 3600 seconds an id token lasts.
    app_->clock().advance(3601 * 1000);
    EXPECT_EQ(message(accounts("lookup", {{"idToken", user.idToken.toStdString()}})), "TOKEN_EXPIRED");

    const HttpResponse refreshed = refresh(user.refreshToken);
    ASSERT_EQ(refreshed.status, 200) << refreshed.body.toStdString();
    const Json body = json(refreshed);
    EXPECT_EQ(body["user_id"], user.uid);
    EXPECT_EQ(body["token_type"], "Bearer");
    // Refreshing hands back the same refresh token, so a client may go on using the one it has.
    EXPECT_EQ(body["refresh_token"], user.refreshToken);
    const HttpResponse lookup = accounts("lookup", {{"idToken", body["id_token"]}});
    ASSERT_EQ(lookup.status, 200);
    EXPECT_EQ(json(lookup)["users"][0]["email"], "r@example.test");

    // The two refusals differ: a token that never existed is invalid, while one that was revoked
    // is reported as expired.
    EXPECT_EQ(message(refresh("no-such-token")), "INVALID_REFRESH_TOKEN");
    ASSERT_EQ(admin("revokeRefreshTokens", {{"uid", user.uid}}).status, 200);
    EXPECT_EQ(message(refresh(user.refreshToken)), "TOKEN_EXPIRED");
}

TEST_F(AuthServiceTest, ProfileUpdateAndDelete)
{
    const SignedIn user = signUp("p@example.test");
    const HttpResponse updated = accounts("update", {{"idToken", user.idToken.toStdString()},
                                                     {"displayName", "Pia"},
                                                     {"photoUrl", "https://example.test/p.png"},
                                                     {"returnSecureToken", true}});
    ASSERT_EQ(updated.status, 200);
    EXPECT_EQ(json(updated)["displayName"], "Pia");
    EXPECT_FALSE(json(updated).contains("idToken")); // no credential change, no new session

    // PHOTO_URL is the name of the attribute to remove; afterwards the answer leaves photoUrl out
    // instead of sending it empty.
    const HttpResponse removed =
        accounts("update", {{"idToken", user.idToken.toStdString()}, {"deleteAttribute", Json::array({"PHOTO_URL"})}});
    EXPECT_FALSE(json(removed).contains("photoUrl"));

    // A new password is a change of credentials, so unlike the display name above it brings a new
    // session with its own refresh token.
    const HttpResponse password = accounts(
        "update", {{"idToken", user.idToken.toStdString()}, {"password", "changed-pass"}, {"returnSecureToken", true}});
    ASSERT_EQ(password.status, 200);
    EXPECT_TRUE(json(password).contains("refreshToken"));
    EXPECT_EQ(message(refresh(user.refreshToken)), "TOKEN_EXPIRED"); // older sessions end

    // The id token from before the password change is still accepted here, with the clock unmoved;
    // of the old session only the refresh token has been refused.
    EXPECT_EQ(accounts("delete", {{"idToken", user.idToken.toStdString()}}).status, 200);
    // The token itself has not expired, but its account is gone, and the error says so.
    EXPECT_EQ(message(accounts("lookup", {{"idToken", user.idToken.toStdString()}})), "USER_NOT_FOUND");
}

TEST_F(AuthServiceTest, CustomTokensComeOnlyFromTheAdminEndpoint)
{
    // A missing admin key and a wrong one get the same answer.
    EXPECT_EQ(call("POST", "/sandbox/v1/customToken", {{"uid", "emp-1"}}).status, 403);
    EXPECT_EQ(
        call("POST", "/sandbox/v1/customToken", {{"uid", "emp-1"}}, {}, {{"X-Sandbox-Admin-Key", "guess"}}).status,
        403);
    const HttpResponse minted = admin("customToken", {{"uid", "emp-1"}, {"claims", {{"employee", true}}}});
    ASSERT_EQ(minted.status, 200);
    const HttpResponse signedIn =
        accounts("signInWithCustomToken", {{"token", json(minted)["customToken"]}, {"returnSecureToken", true}});
    ASSERT_EQ(signedIn.status, 200);
    // Nobody signed up as emp-1: the first sign-in with a custom token creates the account.
    EXPECT_EQ(json(signedIn)["isNewUser"], true);
    // Checks the id token with the sandbox's own issuer, to show that claims given to the custom
    // token are carried over into it.
    const IdTokenCheck check = app_->tokens().verifyIdToken(QByteArray::fromStdString(json(signedIn)["idToken"]));
    EXPECT_EQ(check.uid, QStringLiteral("emp-1"));
    EXPECT_EQ(check.claims["employee"], true);
    EXPECT_EQ(check.claims["firebase"]["sign_in_provider"], "custom");

    EXPECT_EQ(message(accounts("signInWithCustomToken", {{"token", "forged.token.here"}})), "INVALID_CUSTOM_TOKEN");
}

TEST_F(AuthServiceTest, IdentityProviderSignInWithTestProviderTokens)
{
    // The admin endpoint stands in for Google and Apple and mints identity tokens that the sandbox
    // accepts, so no provider has to be reached.
    const Json google = json(admin(
        "idpToken", {{"providerId", "google.com"}, {"sub", "g-1"}, {"email", "g@example.test"}, {"name", "Gita"}}));
    // postBody is a form-encoded text inside the JSON body, which is how clients pass a provider's
    // token to this endpoint.
    const auto signIn = [&](const std::string& postBody) {
        return accounts("signInWithIdp",
                        {{"postBody", postBody}, {"requestUri", "http://localhost"}, {"returnSecureToken", true}});
    };
    const HttpResponse first = signIn("id_token=" + google["token"].get<std::string>() + "&providerId=google.com");
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    EXPECT_EQ(json(first)["isNewUser"], true);
    EXPECT_EQ(json(first)["email"], "g@example.test");
    // The same subject again: it must lead to the account made the first time, and isNewUser is
    // then left out rather than sent as false.
    const HttpResponse again = signIn("id_token=" + google["token"].get<std::string>() + "&providerId=google.com");
    EXPECT_EQ(json(again)["localId"], json(first)["localId"]);
    EXPECT_FALSE(json(again).contains("isNewUser"));
    // The token was minted for google.com, so naming another provider beside it is refused.
    EXPECT_EQ(message(signIn("id_token=" + google["token"].get<std::string>() + "&providerId=apple.com"))
                  .rfind("INVALID_IDP_RESPONSE", 0),
              0u);

    const Json apple =
        json(admin("idpToken",
                   {{"providerId", "apple.com"}, {"sub", "a-1"}, {"email", "a@example.test"}, {"nonce", "raw-nonce"}}));
    const std::string token = apple["token"];
    // This token was minted with a nonce, so the request must bring the same one. A different
    // nonce is refused with an error of its own, and the same token then works with the right one.
    EXPECT_EQ(
        message(signIn("id_token=" + token + "&providerId=apple.com&nonce=other")).rfind("MISSING_OR_INVALID_NONCE", 0),
        0u);
    EXPECT_EQ(signIn("id_token=" + token + "&providerId=apple.com&nonce=raw-nonce").status, 200);
}

TEST_F(AuthServiceTest, PasswordResetMailGoesToTheOutboxAndItsCodeWorksOnce)
{
    signUp("reset@example.test");
    EXPECT_EQ(message(accounts("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "none@example.test"}})),
              "EMAIL_NOT_FOUND");
    ASSERT_EQ(accounts("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "reset@example.test"}}).status,
              200);

    // The outbox shows codes that can change a password, so it too is closed without the admin
    // key. The %40 is an encoded @.
    EXPECT_EQ(call("GET", "/sandbox/v1/outbox?email=reset%40example.test").status, 403);
    const HttpResponse outbox = call("GET", "/sandbox/v1/outbox?email=reset%40example.test", nullptr, {},
                                     {{"X-Sandbox-Admin-Key", adminKey()}});
    ASSERT_EQ(outbox.status, 200);
    const Json messages = json(outbox)["messages"];
    // Exactly one: signing up sent no mail to this address.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["kind"], "PASSWORD_RESET");
    const std::string code = messages[0]["oobCode"];
    EXPECT_NE(messages[0]["link"].get<std::string>().find("mode=resetPassword"), std::string::npos);

    EXPECT_EQ(accounts("resetPassword", {{"oobCode", code}, {"newPassword", "brand-new"}}).status, 200);
    // The new password would be acceptable, so the refusal is due to the used code. The sign-in
    // that follows shows that the password from the first reset stays in force.
    EXPECT_EQ(message(accounts("resetPassword", {{"oobCode", code}, {"newPassword", "again-new"}})),
              "INVALID_OOB_CODE");
    EXPECT_EQ(accounts("signInWithPassword", {{"email", "reset@example.test"}, {"password", "brand-new"}}).status, 200);
}

TEST_F(AuthServiceTest, DisabledAccountsCannotSignIn)
{
    const SignedIn user = signUp("off@example.test");
    ASSERT_EQ(admin("setDisabled", {{"uid", user.uid}, {"disabled", true}}).status, 200);
    // The password is right; it is the account's state that stops the sign-in.
    EXPECT_EQ(message(accounts("signInWithPassword", {{"email", "off@example.test"}, {"password", "secret-pass"}})),
              "USER_DISABLED");
    // A session opened before the account was disabled cannot be renewed either.
    EXPECT_EQ(message(refresh(user.refreshToken)), "USER_DISABLED");
}

} // namespace
} // namespace merovin::sandbox::test
