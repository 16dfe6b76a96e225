/*
 * Runs stamp, reward and balance operations against a sandbox and checks the stored pass, the
 * recorded scan events and the errors shown to the desk. Set-up logs in a new user, fetches the
 * user's API key and stores a template, a pass with four stamps and a member. Operations go to a
 * pass host and, if that can't be reached, to a web host; tests swap these two addresses or make
 * the sandbox garble its answers to provoke failures. Preferences, device ID, tap state and
 * endpoints are process-wide, so they are set anew for each test and reset afterwards.
 */
#include "app/config/auth_endpoints.h"
#include "app/models/template_serialization.h"
#include "app/services/loyalty/loyalty_tap_service.h"
#include "app/services/loyalty/stamp_service.h"
#include "app/services/mobile/device_id_service.h"
#include "app/utils/friendly_error.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::test;
using firestore::Map;

namespace {

// Turns plain JSON into a document map, so that test data reads like a stored document. The text
// must hold an object.
Map m(const char* json)
{
    return documentValueFromJson(Json::parse(json)).asMap();
}

// Ten stamps with rewards at five and ten. The fixture's pass starts at four, one short of the
// first reward.
const char* kDesign = R"({"useStampCollection": true, "stampCount": 10,
    "rewardTiers": [{"threshold": 5, "rewardDescription": "Coffee"}, {"threshold": 10, "rewardDescription": "Lunch"}]})";

class StampServiceSandbox : public SandboxSuite {
protected:
    void SetUp() override
    {
        if (sandbox_->isExternal()) {
            GTEST_SKIP() << "needs the sandbox's admin endpoints";
        }
        // A fresh in-memory store and the two resets keep anything an earlier test left in the
        // process out of this one.
        preferences_ = std::make_shared<MemoryPreferences>();
        PreferencesStore::setInstance(preferences_);
        DeviceIdService::resetForTesting();
        LoyaltyTapService::resetForTesting();
        api_ = sandbox_->serviceUrl(BackendService::api);
        // Both hosts start out as the sandbox; tests that need a broken pass host call setHosts
        // again.
        setHosts(api_, api_);
        auth_ = newLogin(&uid_);
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        // At 100 seconds between polls, no poll can update the cached pass during a test that
        // waits a few seconds for it.
        settings.pollIntervalMs = 100000;
        settings.requestTimeoutMs = 5000;
        db_ = std::make_unique<firestore::Firestore>(settings, auth_->idTokenProvider());
        HttpClient http;
        HttpHeaders headers;
        headers.set("Authorization", "Bearer " + QByteArray::fromStdString(runTask(auth_->getIdToken())));
        // The users document is read only after this request, and its apiKey is what account()
        // signs its calls with.
        runTask(http.postJson(QUrl(api_ + "/api/auth/profile"), Json::object(), headers));
        const Map user = runTask(db_->collection("users").doc(uid_.toStdString()).get()).data();
        const firestore::Value* key = user.find("apiKey");
        // Checked before it is read, as a lookup may find no field. A failure ends SetUp and the
        // test body does not run.
        ASSERT_TRUE(key && key->isString());
        apiKey_ = QString::fromStdString(key->asString());
        templateId_ = firestore::Firestore::newDocumentId();
        passId_ = firestore::Firestore::newDocumentId();
        // The record handed to the services has no design in it; the stored copy gets it under
        // "pass". Tests pass the design as an argument of its own.
        templateRecord_ = Map{{"id", templateId_}, {"type", "loyalty"}, {"userId", uid_.toStdString()}};
        Map stored = templateRecord_;
        stored.set("pass", m(kDesign));
        runTask(db_->collection("templates").doc(templateId_).set(stored));
        // The pass names the member by ID only and carries no name, which lets the first test see
        // where an event's name comes from.
        pass_ = Map{{"id", passId_},
                    {"templateId", templateId_},
                    {"memberId", memberId_},
                    {"collectedStamps", 4},
                    {"userId", uid_.toStdString()}};
        runTask(db_->collection("passes").doc(passId_).set(pass_));
        runTask(db_->collection("members").doc(memberId_).set(
            Map{{"name", "Josip Jurić"}, {"userId", uid_.toStdString()}}));
    }
    void TearDown() override
    {
        // SetUp skipped before api_ was set, so the admin request below would have no address.
        if (sandbox_->isExternal()) {
            return;
        }
        // The sandbox outlives a single test, so a fault left on would garble the answers of the
        // next one.
        runTask(admin("passApiFault", {{"fault", "none"}}));
        AuthEndpoints::resetForTesting();
        PreferencesStore::setInstance(nullptr);
        DeviceIdService::resetForTesting();
        LoyaltyTapService::resetForTesting();
    }

    // Changes only the pass and web hosts; the back end address stays on the sandbox.
    static void setHosts(const QString& passApi, const QString& web)
    {
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(BackendService::api);
        endpoints.passApiUrl = passApi;
        endpoints.webAppUrl = web;
        AuthEndpoints::setForTesting(endpoints);
    }

    // The result is checked with EXPECT because ASSERT uses a plain return, which a coroutine
    // can't contain.
    QCoro::Task<> admin(const char* operation, Json body)
    {
        HttpClient http;
        HttpHeaders headers;
        headers.set("X-Sandbox-Admin-Key", sandbox_->adminKey());
        const HttpResponse answer =
            co_await http.postJson(QUrl(api_ + "/sandbox/v1/" + operation), body, std::move(headers));
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
    }

    // There is no document store in this account, so stamps made with it leave the desk's cache
    // alone. The cache test fills in db itself.
    StampAccount account() const { return {AuthedHttp::owner(apiKey_), uid_, nullptr}; }

    // Reads from the server, so the number is what the back end stored and not what the desk has
    // cached.
    int storedStamps()
    {
        const Map pass = runTask(db_->collection("passes").doc(passId_).get(firestore::Source::server)).data();
        return static_cast<int>(pass.find("collectedStamps")->asInteger());
    }

    // The pass ID is new for each test, so events of other tests don't appear here.
    std::vector<firestore::DocumentSnapshot> events()
    {
        return runTask(db_->collection("scan_events")
                           .where("userId", "==", uid_.toStdString())
                           .where("passId", "==", passId_)
                           .get(firestore::Source::server))
            .docs;
    }

    // Starts from the fixture's pass, which still says four stamps, and does not write the result
    // back into it. Chained steps must hand on the pass of the previous result instead.
    StampApplyResult stamp(const char* operation, int count)
    {
        return runTask(StampService::applyStampOperation(account(), pass_, templateRecord_, m(kDesign),
                                                         QString::fromLatin1(operation), count));
    }

    std::shared_ptr<MemoryPreferences> preferences_;
    QString api_;
    std::unique_ptr<auth::FirebaseAuth> auth_;
    std::unique_ptr<firestore::Firestore> db_;
    QString uid_;
    QString apiKey_;
    std::string templateId_;
    std::string passId_;
    std::string memberId_ = firestore::Firestore::newDocumentId();
    Map templateRecord_;
    Map pass_;
};

} // namespace

TEST_F(StampServiceSandbox, StampsClaimsAndPointsChangeThePassAndRecordTheDesksEvents)
{
    // "set" gives the new total: four stamps become six, not ten.
    const StampApplyResult six = stamp("set", 6);
    EXPECT_EQ(six.collected, 6);
    EXPECT_EQ(six.pass.find("collectedStamps")->asInteger(), 6);
    EXPECT_EQ(storedStamps(), 6);

    // Six stamps reach the tier at five. The claim works on the pass returned by the step before,
    // and its own result carries the claimed tier onward.
    const StampApplyResult claimed =
        runTask(StampService::claimTier(account(), six.pass, m(kDesign), templateRecord_, 5));
    EXPECT_EQ(claimed.claimedTiers, std::vector<int>{5});
    // The pass now lists tier 5 as claimed, so claiming it again is refused.
    EXPECT_THROW(runTask(StampService::claimTier(account(), claimed.pass, m(kDesign), templateRecord_, 5)), StampError);
    // The next stamp still knows the reward is handed out.
    const StampApplyResult seventh =
        runTask(StampService::applyStampOperation(account(), claimed.pass, templateRecord_, m(kDesign), "add", 1));
    EXPECT_EQ(seventh.claimedTiers, std::vector<int>{5});

    Map points = pass_;
    // The balance is stored as text. Writing this map replaces the whole pass document, so the
    // stamps made above are gone from the store.
    points.set("templateFields", Map{{"balance", "120"}});
    runTask(db_->collection("passes").doc(passId_).set(points));
    // Taking the full balance is allowed: 120 - 120 = 0.
    EXPECT_EQ(runTask(StampService::applyBalanceOperation(account(), 120, "subtract", points, templateRecord_)), 0);

    const QString desk = runTask(DeviceIdService::getDeviceId());
    QStringList types;
    for (const auto& event : events()) {
        types << QString::fromStdString(event.data().find("eventType")->asString());
        EXPECT_EQ(event.data().find("deviceId")->asString(), desk.toStdString());
        // The pass names no holder: the back end takes the member's name.
        const firestore::Value* name = event.data().find("memberName");
        EXPECT_TRUE(name && name->isString() && name->asString() == "Josip Jurić");
    }
    // The query asks for no order, so the types are sorted before comparing. The set and the add
    // are the two stamps; the refused second claim left no event.
    types.sort();
    EXPECT_EQ(types, QStringList({"balance", "redeem", "stamp", "stamp"}));
}

TEST_F(StampServiceSandbox, OnlyAnUnansweredRequestGoesToTheWebHost)
{
    LoopbackHttpServer refusing([](HttpRequest) -> QCoro::Task<HttpResponse> {
        co_return HttpResponse::json(500, {{"error", "down"}});
    });
    ASSERT_TRUE(refusing.listen());
    // The web host works, so a wrongly repeated request would succeed there and the stored count
    // would rise to five.
    setHosts(refusing.baseUrl().toString(), api_);
    try {
        stamp("add", 1);
        ADD_FAILURE() << "a 500 answer was taken as success";
    } catch (const StampError& error) {
        // Only the start of the text is compared, up to the status; the rest is left open.
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("Stamp update failed: 500 - ")) << error.what();
    }
    EXPECT_EQ(storedStamps(), 4);

    // The port is read while the server runs. Once it is stopped nothing listens there, so the
    // connection fails without an answer.
    const quint16 closedPort = refusing.port();
    refusing.stop();
    setHosts(QStringLiteral("http://127.0.0.1:%1").arg(closedPort), api_);
    // The request now goes to the web host and counts once: 4 + 1 = 5.
    EXPECT_EQ(stamp("add", 1).collected, 5);
    EXPECT_EQ(storedStamps(), 5);
}

TEST_F(StampServiceSandbox, AnotherAccountsTemplateIsRefusedBeforeAnythingIsSent)
{
    // The template names another owner than the account's user.
    Map foreign = templateRecord_;
    foreign.set("userId", "someone-else");
    EXPECT_THROW(runTask(StampService::applyStampOperation(account(), pass_, foreign, m(kDesign), "add", 1)),
                 StampError);
    // A template with no owner at all is refused in the same way as a foreign one.
    Map ownerless = templateRecord_;
    ownerless.erase("userId");
    EXPECT_THROW(runTask(StampService::applyBalanceOperation(account(), 1, "add", pass_, ownerless)), StampError);
    // Four stamps and no events show that neither call had an effect at the back end.
    EXPECT_EQ(storedStamps(), 4);
    EXPECT_TRUE(events().empty());
}

TEST_F(StampServiceSandbox, AGarbledAnswerCountsAsAppliedSoASecondTapInTheCooldownDoesNotStampAgain)
{
    // The cooldown is measured on this clock, so the test can pass time without waiting.
    FakeClock clock;
    ScopedClockOverride clockOverride(clock);
    const StampAccount owner = account();
    // Adapts the stamp service to the callback the tap service expects. The account is captured by
    // value, so the callback doesn't depend on a local variable.
    const LoyaltyTapService::ApplyStamp applyStamp = [owner](Map pass, Map templateRecord, std::optional<Map> design,
                                                             QString operation, int count, bool isTotal,
                                                             std::optional<QString> location) {
        return StampService::applyStampOperation(owner, std::move(pass), std::move(templateRecord), std::move(design),
                                                 std::move(operation), count, isTotal, std::move(location));
    };
    // With this fault the back end applies the stamp but sends an answer that can't be read.
    runTask(admin("passApiFault", {{"fault", "garble"}}));
    const LoyaltyTapResult first = runTask(LoyaltyTapService::stampOnTap(
        applyStamp, std::nullopt, pass_, QString::fromStdString(passId_), m(kDesign), templateRecord_));
    // Reporting a failure here would invite a second tap for a stamp that is already stored.
    EXPECT_EQ(first.status, LoyaltyTapStatus::stamped);
    clock.advance(3000);
    // The same old pass with four stamps is handed in again, so nothing in it reveals the first
    // stamp; the cooldown alone stops this one.
    const LoyaltyTapResult second = runTask(LoyaltyTapService::stampOnTap(
        applyStamp, std::nullopt, pass_, QString::fromStdString(passId_), m(kDesign), templateRecord_));
    EXPECT_EQ(second.status, LoyaltyTapStatus::cooldown);
    // Five and not six: only the first tap counted.
    EXPECT_EQ(storedStamps(), 5);
}

// A desk that goes offline after a stamp reads the pass from its cache: the cache holds the stamped pass.
TEST_F(StampServiceSandbox, AnAppliedStampRefreshesTheDesksCachedPass)
{
    // Reads the cache alone, without asking the server.
    const auto cachedStamps = [this] {
        const Map pass = runTask(db_->collection("passes").doc(passId_).get(firestore::Source::cache)).data();
        return pass.find("collectedStamps")->asInteger();
    };
    // The pass written in SetUp is already cached, so the later five can only come from the stamp.
    ASSERT_EQ(cachedStamps(), 4);
    StampAccount desk = account();
    // With a document store in the account, the service can refresh the pass it has just stamped.
    desk.db = db_.get();
    const StampApplyResult applied =
        runTask(StampService::applyStampOperation(desk, pass_, templateRecord_, m(kDesign), "add", 1));
    EXPECT_EQ(applied.collected, 5);
    QElapsedTimer waited;
    waited.start();
    // The refresh may finish after the result is returned, and it needs the event loop to run. The
    // loop stops as soon as the cache shows five, or after five seconds.
    while (cachedStamps() != 5 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents();
    }
    // Checked once more, so that running out of time fails the test.
    EXPECT_EQ(cachedStamps(), 5);
}

// The role's refusal is told apart from a failed request, so it reads as a refusal.
TEST_F(StampServiceSandbox, ARefusalOfTheRoleIsAPermissionDenial)
{
    LoopbackHttpServer refusing([](HttpRequest) -> QCoro::Task<HttpResponse> {
        co_return HttpResponse::json(403, {{"success", false}, {"error", "Missing permission scanning.stamp"}});
    });
    ASSERT_TRUE(refusing.listen());
    // The web host is the working sandbox again, so the unchanged count below also shows that a
    // 403 is not tried there.
    setHosts(refusing.baseUrl().toString(), api_);
    try {
        stamp("add", 1);
        ADD_FAILURE() << "a 403 answer was taken as success";
    } catch (const StampError& error) {
        // The code is what separates a refusal from other failures, and the message shown to the
        // user follows from it.
        EXPECT_EQ(error.failureCode().text(), "loyalty/permission-denied");
        EXPECT_EQ(friendlyErrorMessage(error), QStringLiteral("Your role doesn't allow this."));
    }
    EXPECT_EQ(storedStamps(), 4);
}
