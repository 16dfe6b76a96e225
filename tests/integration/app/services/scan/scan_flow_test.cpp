/*
 * Takes card taps through reader, dispatch, validation, pass API and document service, then checks
 * what the server holds: the pass's counts and fields, its scan events, and the feedback given.
 * Other tests call one part directly, such as the relay that queues pass updates or the calls that
 * change a pass. Results can be returned before their writes arrive, so these tests wait for the
 * outbox to empty or for a stored field to appear before they compare. Every test stores its own
 * pass under the fixture's account. Tests that need earlier visits on the same day skip themselves
 * shortly after midnight.
 */
#include "scan_flow_fixture.h"

#include "app/services/scan/pass_update_relay.h"
#include "app/services/scan/scan_event_fields.h"
#include "app/services/scan/scan_events_service.h"
#include "app/services/scan/scan_logging.h"
#include "platform/async/local_zone.h"
#include "platform/sqlite/sqlite_database.h"

#include <QDir>
#include <QSignalSpy>
#include <map>

using namespace merovin;
using namespace merovin::test;
using firestore::Map;
using firestore::Value;

namespace {

// Used for validUntil: -1 makes a pass that ended yesterday, and 30 one that is still valid
// whatever time the test runs.
QString dayFromToday(int days)
{
    return LocalZone::current().calendarDay(QDateTime::currentMSecsSinceEpoch()).addDays(days).toString(Qt::ISODate);
}

// The lines of the error log category while it lives.
struct CapturedErrors {
    // Starts from an empty list, because lines is static and would still hold what an earlier
    // capture left.
    CapturedErrors()
    {
        lines.clear();
        previous = qInstallMessageHandler(&keep);
    }
    // Runs on early returns too, so a failed ASSERT cannot leave the handler installed for later
    // tests.
    ~CapturedErrors() { qInstallMessageHandler(previous); }
    // Messages of other categories are dropped while the capture lives; they are not passed on to
    // the previous handler.
    static void keep(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        // The category can be null, so it is tested before the comparison.
        if (context.category && QByteArray(context.category) == "merovin.error") {
            lines.append(text);
        }
    }
    // Static because Qt takes a plain function as its handler, with no room for an object. So
    // there can be one capture at a time.
    static inline QStringList lines;
    QtMessageHandler previous = nullptr;
};

// Keeps the map's own order, so comparing the result with a list checks the order of the fields as
// well as their presence.
std::vector<std::string> keysOf(const Map& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map) {
        keys.push_back(entry.key);
    }
    return keys;
}

} // namespace

// Follows two taps of one valid pass from the reader to the stored data. The second tap is a
// repeat: the user gets sound and dialog again, but nothing is validated, recorded or notified a
// second time.
TEST_F(ScanFlow, AValidTapWritesOneEventRaisesTheCountAndBeepsAndARepeatValidatesOnce)
{
    runTask(owner_.db->collection("templates")
                .doc("gym")
                .set(Map{{"userId", owner_.uid.toStdString()}, {"name", "Gym"}, {"type", "generic"}, {"created", 1}}));
    addPass(owner_, "pass-ok",
            Map{{"redemptionValue", "RV-100"},
                {"templateId", "gym"},
                {"memberId", "m1"},
                {"walletType", "apple"},
                {"customFields", Map{{"memberName", "Ana Horvat"}, {"validUntil", dayFromToday(30).toStdString()}}}});
    SettableAccountSource account;
    account.setState(AccountState{owner_.uid, std::nullopt, owner_.uid, false, {}});
    TemplatesProvider templates(owner_.db.get());
    templates.initialize(&account);
    // Run to the end before the first tap, so the pass's template is already loaded when the scan
    // looks for it.
    runTask(templates.loadTemplates());

    // Both replies carry the same payload, which is what makes the second tap a repeat for the
    // dispatch.
    KestruneCliBridge& bridge = startReader(R"([{"reply": {"status": "ok", "walletType": "apple", "payload": "RV-100"}},
        {"reply": {"status": "ok", "walletType": "apple", "payload": "RV-100"}}])");
    BridgeReader reader(bridge);
    int validations = 0;
    CardReadDispatch dispatch(shell_, &reader, validation(&templates, &validations), preferences_);

    for (int tap = 0; tap < 2; ++tap) {
        const KestruneCliResult read = runTask(bridge.readPass());
        ASSERT_TRUE(read.ok) << read.error.value_or("?").toStdString();
        // Set before the dispatch runs, because it asks the reader for the wallet type of the last
        // read.
        reader.wallet = read.walletType;
        runTask(dispatch.handleCardRead(*read.payload));
    }
    EXPECT_EQ(validations, 1);
    // The stamp on the pass can land after the tap's result was shown, so the test waits for
    // scanCount before it looks at the event and the pass.
    ASSERT_TRUE(waitFor([&] { return passOf(owner_, "pass-ok").contains("scanCount"); }));
    const auto events = eventsOf(owner_, "pass-ok");
    ASSERT_EQ(events.size(), 1u);
    const Map& event = events[0].data();
    std::vector<std::string> expectedKeys = {
        "eventType",         "userId",     "passId",          "templateId", "memberId",
        "memberName",        "isValid",    "redemptionValue", "scanTime",   "scanMode",
        "validationDetails", "walletType", "deviceId",        "isLoyalty",  "lookupVersion"};
    // The version is recorded just in some runs. When it is there it has to be the last field,
    // since the list is compared in order.
    if (event.contains("appVersion")) {
        expectedKeys.push_back("appVersion");
    }
    EXPECT_EQ(keysOf(event), expectedKeys);
    EXPECT_EQ(*event.find("isValid"), Value(true));
    EXPECT_EQ(*event.find("memberName"), Value("Ana Horvat"));
    EXPECT_EQ(*event.find("redemptionValue"), Value("RV-100"));
    EXPECT_EQ(*event.find("walletType"), Value("apple"));
    EXPECT_EQ(*event.find("lookupVersion"), Value(2));
    EXPECT_FALSE(event.contains("rejectionReason"));
    EXPECT_FALSE(event.contains("locationId"));
    const Map pass = passOf(owner_, "pass-ok");
    EXPECT_EQ(*pass.find("scanCount"), Value(1));
    // The pass and the event carry the same time, so the pass's last scan can be matched to its
    // event exactly.
    EXPECT_EQ(*pass.find("lastScanned"), *event.find("scanTime"));
    EXPECT_EQ(notifier_.titles, QStringList({"Pass Valid"}));
    // One success comes from the validated tap and one from the repeat, which sounds the same for
    // a valid pass. The tool is a separate process that writes its log in its own time, hence the
    // wait.
    ASSERT_TRUE(waitFor([&] { return toolLog().count("[CLI] Feedback: feedback_success") == 2; }));
    EXPECT_EQ(shell_.dialogs, 2);
    EXPECT_EQ(reader.completed, 2);
}

// Two different payloads, so neither tap is a repeat and both are validated. The first finds a
// pass that ended yesterday, the second finds no pass. Both are refused aloud and notified, yet
// just the first leaves an event, because it has a pass to belong to.
TEST_F(ScanFlow, AnExpiredPassIsRefusedWithAnInvalidEventAndAnUnknownPayloadWritesNothing)
{
    addPass(owner_, "pass-old",
            Map{{"redemptionValue", "RV-200"}, {"customFields", Map{{"validUntil", dayFromToday(-1).toStdString()}}}});
    KestruneCliBridge& bridge =
        startReader(R"([{"reply": {"status": "ok", "walletType": "google", "payload": "RV-200"}},
        {"reply": {"status": "ok", "walletType": "google", "payload": "NOBODY-HAS-THIS"}}])");
    BridgeReader reader(bridge);
    int validations = 0;
    CardReadDispatch dispatch(shell_, &reader, validation(nullptr, &validations), preferences_);
    for (int tap = 0; tap < 2; ++tap) {
        const KestruneCliResult read = runTask(bridge.readPass());
        ASSERT_TRUE(read.ok);
        reader.wallet = read.walletType;
        runTask(dispatch.handleCardRead(*read.payload));
    }
    EXPECT_EQ(validations, 2);
    ASSERT_TRUE(waitFor([&] { return eventsOf(owner_, "pass-old").size() == 1u; }));
    const Map event = eventsOf(owner_, "pass-old")[0].data();
    EXPECT_EQ(*event.find("isValid"), Value(false));
    EXPECT_EQ(*event.find("rejectionReason"), Value("passExpired"));
    EXPECT_EQ(*event.find("walletType"), Value("google")); // the read's, since the pass has none
    // Asks for all events of the account and not of one pass. A total of one proves that the
    // unknown payload left nothing under any pass id.
    const auto all = runTask(owner_.db->collection("scan_events")
                                 .where("userId", "==", owner_.uid.toStdString())
                                 .get(firestore::Source::server));
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(notifier_.titles, QStringList({"Invalid Pass", "Invalid Pass"}));
    ASSERT_TRUE(waitFor([&] { return toolLog().count("[CLI] Feedback: feedback_error") == 2; }));
}

// Checks that an arrival sends customFields complete. The test compares every field, so one left
// out of the request and lost on the server would show up here.
TEST_F(ScanFlow, AnArrivalSendsThePassesWholeFieldsWithTheCountRaisedSoThatARepeatChangesNothing)
{
    // The count is text in both directions: "7" is sent as "8". A missing count and one that is no
    // number are both taken as zero, so they give "1".
    const struct {
        const char* what;
        Value stored; // null: no count yet
        const char* sent;
    } cases[] = {
        {"a count", Value("7"), "8"},
        {"no count yet", Value(), "1"},
        {"a count that is not a number", Value("x"), "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Map custom{{"membershipMaxArrivals", "10"},
                   {"membershipType", "Ten visits"},
                   {"isEmployeePass", "false"},
                   {"email", "ana@example.test"},
                   {"phone", "+385 91 000 0001"}};
        // For the null case the key is left out altogether, and no null value is stored in its
        // place.
        if (!c.stored.isNull()) {
            custom.set("membershipArrivals", c.stored);
        }
        // The same id serves all three cases. Each write replaces the whole pass, so the "8" left
        // by the first case is gone when the second stores a pass without a count.
        addPass(owner_, "pass-visits", Map{{"customFields", custom}});
        // Read once, before the loop, and used for both sends. Each send works out 7 + 1 = 8 from
        // this copy; reading the pass again in between would make the second one 9.
        const Map pass = passOf(owner_, "pass-visits");
        // The same read counted twice (a retry, or two desks at once) stores the one count.
        for (int time = 0; time < 2; ++time) {
            EXPECT_TRUE(runTask(
                CardScanningService::incrementArrivalCount(pass, "pass-visits", AuthedHttp::owner(owner_.apiKey))));
        }
        const Map stored = passOf(owner_, "pass-visits").find("customFields")->asMap();
        // The expected fields are the stored ones with just the count replaced. Size and values
        // together show that nothing was added, lost or changed.
        Map expected = custom;
        expected.set("membershipArrivals", c.sent);
        EXPECT_EQ(stored.size(), expected.size());
        for (const auto& entry : expected) {
            ASSERT_TRUE(stored.contains(entry.key)) << entry.key;
            EXPECT_EQ(*stored.find(entry.key), entry.value) << entry.key;
        }
    }
}

// Covers the two ways a queued update can fail to go out. Without credentials it stays in the
// queue and is sent later; when the API refuses it, it is logged and dropped, so it cannot hold up
// the queue for good.
TEST_F(ScanFlow, AQueuedPassUpdateSaysWhenItWaitsForCredentialsAndWhenTheApiRefusesIt)
{
    // Created before the relay, so the very first line the relay logs is caught.
    CapturedErrors errors;
    addPass(owner_, "pass-waiting", Map{{"customFields", Map{{"membershipArrivals", "1"}}}});
    // The relay's callback refers to this variable and reads it anew at each call. Filling it
    // later gives credentials to the relay that already exists.
    std::optional<AuthedHttp> session;
    PassUpdateRelay relay(*owner_.db, [&session](const QString&) { return session; });
    relay.enqueue(owner_.uid, Json{{"id", "pass-waiting"}, {"customFields", {{"membershipArrivals", "2"}}}});
    EXPECT_EQ(errors.lines, QStringList{QStringLiteral(
                                "Arrival increment skipped for pass-waiting: no credentials in this session")});
    session = AuthedHttp::owner(owner_.apiKey);
    // Asks the relay to try again now that credentials exist. The update is still queued, so it
    // does not have to be added a second time.
    relay.flushSoon();
    ASSERT_TRUE(waitFor([&] { return owner_.db->pendingWriteCount() == 0u; }));
    EXPECT_EQ(*passOf(owner_, "pass-waiting").find("customFields")->asMap().find("membershipArrivals"), Value("2"))
        << "it went out once the session had credentials";

    errors.lines.clear();
    relay.enqueue(owner_.uid, Json{{"id", "pass-nobody-has"}, {"isValid", false}});
    // An empty outbox here means dropped and not delivered: the API answered 404, and the relay
    // does not keep such an update for another try.
    ASSERT_TRUE(waitFor([&] { return owner_.db->pendingWriteCount() == 0u; }));
    // One line for the refused request and one for the dropped update. An update that sets isValid
    // to false is named as an invalidation, while the one above with a count was named as an
    // arrival.
    ASSERT_EQ(errors.lines.size(), 2) << errors.lines.join('\n').toStdString();
    EXPECT_TRUE(errors.lines[0].startsWith(QStringLiteral("Invalidate-on-scan failed for pass-nobody-has: HTTP 404 ")))
        << errors.lines[0].toStdString();
    EXPECT_EQ(errors.lines[1], QStringLiteral("Pass update for pass-nobody-has refused and dropped"));
}

// Plays two runs of one desk over the same cache folder. In the first the back end is down and the
// tap's writes pile up; in the second they are sent, and the first answer gets lost. The arrival
// must still count once.
TEST_F(ScanFlow, AnArrivalTappedWhileTheBackEndIsDownArrivesOnceAcrossARestartAndALostAnswer)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "needs a sandbox it can stop";
    }
    addPass(owner_, "pass-offline",
            Map{{"redemptionValue", "RV-500"},
                {"customFields", Map{{"membershipArrivals", "3"}, {"membershipMaxArrivals", "10"}}}});
    // Declared outside both runs, because the queued writes live here between them.
    QTemporaryDir cacheFolder;
    firestore::FirestoreSettings settings = owner_.db->settings();
    settings.cacheFolder = cacheFolder.path();
    // Short times for retry and timeout let the queue empty within the 15 seconds allowed further
    // down.
    settings.outboxRetryMs = 200;
    settings.requestTimeoutMs = 2000;
    // The desk's credentials: none while it could not reach the back end.
    std::optional<AuthedHttp> session;
    const QString account = owner_.uid;
    // Gives credentials for this account alone and none for another. session is captured by
    // reference, so the same callback serves the run without credentials and the run with them.
    const PassUpdateRelay::ClientSource clients = [&session, account](const QString& id) -> std::optional<AuthedHttp> {
        return id == account ? session : std::nullopt;
    };
    {
        firestore::Firestore desk(settings, owner_.auth->idTokenProvider());
        // Must come before the sandbox stops: this read puts the pass into the desk's cache, where
        // the scan can find it offline by its redemption value.
        runTask(desk.doc("passes/pass-offline").get()); // the desk has seen the pass
        PassUpdateRelay relay(desk, clients);
        sandbox_->stop();
        // No API client is set here. The tap has to succeed from the cache, with the arrival
        // handed to the relay instead of being sent directly.
        PassValidatorContext context;
        context.l10n = shell_.l10n.get();
        context.effectiveUserId = owner_.uid;
        readValidationHolders(context, nullptr, nullptr, nullptr);
        context.db = &desk;
        context.passUpdates = &relay;
        context.notifier = &notifier_;
        context.preferences = preferences_;
        context.deskId = QStringLiteral("desk-offline");
        const PassValidationResult result =
            runTask(CardScanningService::handleCardScan(std::move(context), QStringLiteral("RV-500"), std::nullopt));
        EXPECT_TRUE(result.isValid) << result.message.value_or(QString()).toStdString();
        // The increment, the scan event and the pass's stamp wait in one outbox.
        ASSERT_TRUE(waitFor([&] { return desk.pendingWriteCount() == 3u; }, 10000)) << desk.pendingWriteCount();
    } // the run ends with everything waiting
    // The restarted sandbox must still hold the account and the pass, as the queued writes refer
    // to both.
    ASSERT_TRUE(sandbox_->restart());
    // The first answer of the pass API is lost after the server applied the update.
    {
        // Armed while no desk is running, so the fault meets the first send of the queued arrival
        // and not some other call.
        HttpClient http;
        HttpHeaders headers;
        headers.set("X-Sandbox-Admin-Key", sandbox_->adminKey());
        const HttpResponse armed =
            runTask(http.postJson(QUrl(sandbox_->serviceUrl(BackendService::api) + "/sandbox/v1/passApiFault"),
                                  {{"fault", "drop"}}, headers));
        ASSERT_EQ(armed.status, 200);
    }
    // Set before the second relay is created, so the queue finds credentials at its first attempt.
    session = AuthedHttp::owner(owner_.apiKey);
    {
        // No new tap is made in this run. What gets sent comes entirely from the outbox the first
        // run left in the folder.
        firestore::Firestore desk(settings, owner_.auth->idTokenProvider());
        PassUpdateRelay relay(desk, clients);
        ASSERT_TRUE(waitFor([&] { return desk.pendingWriteCount() == 0u; }, 15000)) << desk.pendingWriteCount();
    }
    const Map stored = passOf(owner_, "pass-offline");
    // From 3 to 4. The update reached the server twice, once with its answer lost and once as the
    // retry, so a 5 would mean that both were counted.
    EXPECT_EQ(*stored.find("customFields")->asMap().find("membershipArrivals"), Value("4"));
    EXPECT_EQ(*stored.find("scanCount"), Value(1));
    const auto events = eventsOf(owner_, "pass-offline");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(*events[0].data().find("deviceId"), Value("desk-offline"));
    // Nothing is left to send again.
    firestore::Firestore again(settings, owner_.auth->idTokenProvider());
    // A third client on the same folder reads the outbox afresh, which shows that the sent writes
    // were removed on disk and not just in memory.
    EXPECT_EQ(again.pendingWriteCount(), 0u);
}

// Builds the older queue file by hand and checks that creating a relay over its folder moves the
// entry into the outbox, from where it is sent as usual.
TEST_F(ScanFlow, PassUpdatesAnOlderVersionQueuedInAFileOfItsOwnArriveThroughTheOutbox)
{
    addPass(owner_, "pass-legacy",
            Map{{"customFields", Map{{"membershipArrivals", "3"}, {"membershipMaxArrivals", "10"}}}});
    QTemporaryDir dataFolder;
    const QString file = QDir(dataFolder.path()).filePath(QStringLiteral("pass_updates.sqlite"));
    {
        // The inner block closes this connection before the relay is created, so the relay can
        // read and then remove the file.
        SqliteDatabase legacy(file);
        legacy.exec("CREATE TABLE pass_updates (seq INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL, "
                    "account TEXT NOT NULL, body TEXT NOT NULL)");
        auto insert = legacy.prepare("INSERT INTO pass_updates (key, account, body) VALUES (?, ?, ?)");
        insert.bind(1, std::string("older-key-1"));
        insert.bind(2, owner_.uid.toStdString());
        // This entry asks for a raise by 1 and does not name a finished count. The server has to
        // add it to the stored 3, which gives the 4 checked at the end.
        insert.bind(3, Json{{"id", "pass-legacy"}, {"customFieldIncrements", {{"membershipArrivals", 1}}}}.dump());
        insert.step();
    }
    const QString apiKey = owner_.apiKey;
    PassUpdateRelay relay(
        *owner_.db, [apiKey](const QString&) { return std::optional(AuthedHttp::owner(apiKey)); }, dataFolder.path());
    // The file is gone as soon as the constructor returns, so its entries cannot be taken over
    // again at a next start.
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_TRUE(waitFor([&] { return owner_.db->pendingWriteCount() == 0u; }));
    EXPECT_EQ(*passOf(owner_, "pass-legacy").find("customFields")->asMap().find("membershipArrivals"), Value("4"));
}

// Two desks read the same pass within one visit. Both taps are accepted and both leave an event,
// but they use up a single arrival.
TEST_F(ScanFlow, TwoDesksTappingOnePassAtOnceUseOneArrival)
{
    addPass(owner_, "pass-shared",
            Map{{"redemptionValue", "RV-400"},
                {"customFields", Map{{"membershipArrivals", "3"}, {"membershipMaxArrivals", "10"}}}});
    firestore::FirestoreSettings settings = owner_.db->settings();
    // A second client with its own state stands for the other desk; it shares nothing with the
    // first but the account.
    firestore::Firestore otherDesk(settings, owner_.auth->idTokenProvider());
    const QString apiKey = owner_.apiKey;
    // One relay, over the first desk's client, takes the arrivals of both taps. Waiting for that
    // client's outbox therefore covers both.
    PassUpdateRelay updates(*owner_.db, [apiKey](const QString&) { return std::optional(AuthedHttp::owner(apiKey)); });
    // The coroutine uses the lambda's captures after it has been suspended, so tap must stay alive
    // until both tasks are done.
    auto tap = [&](firestore::Firestore* db) -> QCoro::Task<PassValidationResult> {
        PassValidatorContext context;
        context.l10n = shell_.l10n.get();
        context.effectiveUserId = owner_.uid;
        context.restClient = AuthedHttp::owner(owner_.apiKey);
        readValidationHolders(context, nullptr, nullptr, nullptr);
        context.db = db;
        context.passUpdates = &updates;
        context.notifier = &notifier_;
        context.preferences = preferences_;
        co_return co_await CardScanningService::handleCardScan(std::move(context), QStringLiteral("RV-400"),
                                                               std::nullopt);
    };
    // A QCoro task starts running when it is called. Both taps are therefore under way before the
    // first is waited for, which makes them overlap.
    auto first = tap(owner_.db.get());
    auto second = tap(&otherDesk);
    EXPECT_TRUE(runTask(std::move(first)).isValid);
    EXPECT_TRUE(runTask(std::move(second)).isValid) << "the same visit";
    ASSERT_TRUE(
        waitFor([&] { return owner_.db->pendingWriteCount() == 0 && eventsOf(owner_, "pass-shared").size() == 2u; }));
    const Map shared = passOf(owner_, "pass-shared");
    // From 3 to 4 although two desks tapped: both count as one visit. A 5 would mean that each had
    // used an arrival.
    EXPECT_EQ(*shared.find("customFields")->asMap().find("membershipArrivals"), Value("4"));
    EXPECT_EQ(*shared.find("scanCount"), Value(2)) << "each tap stamped the pass once";
}

// One visit today is already stored and the plan allows two, so a single place is left for two
// desks that tap together. Exactly one must get it, whichever desk that turns out to be.
TEST_F(ScanFlow, TwoDesksTappingOnePassAtOnceAtItsDailyLimitAcceptOne)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Two visit windows back, so the new taps cannot be taken for the same visit. It must also
    // fall on today's local date, or it would not count towards the daily limit; shortly after
    // midnight that is impossible.
    const qint64 earlierVisit = now - 2 * kVisitWindowMs;
    if (earlierVisit < LocalZone::current().localMidnightMs(now)) {
        GTEST_SKIP() << "too close to midnight for an earlier visit today";
    }
    runTask(owner_.db->collection("membership_plans")
                .doc("plan-twice")
                .set(Map{{"userId", owner_.uid.toStdString()},
                         {"name", "Twice a day"},
                         {"isActive", true},
                         {"dailyEntranceLimit", 2},
                         {"created", 1}}));
    addPass(owner_, "pass-twice",
            Map{{"redemptionValue", "RV-600"},
                {"memberId", "m6"},
                {"membershipPlanId", "plan-twice"},
                {"customFields", Map{{"validUntil", dayFromToday(30).toStdString()}}}});
    runTask(owner_.db->collection("scan_events")
                .add(Map{{"userId", owner_.uid.toStdString()},
                         {"passId", "pass-twice"},
                         {"isValid", true},
                         {"deviceId", "desk-a"},
                         {"scanTime", static_cast<int64_t>(earlierVisit)}}));
    SettableAccountSource account;
    account.setState(AccountState{owner_.uid, std::nullopt, owner_.uid, false, {}});
    MembershipPlansProvider plans(owner_.db.get());
    plans.initialize(&account);
    firestore::Firestore otherDesk(owner_.db->settings(), owner_.auth->idTokenProvider());
    // What each desk was told ahead, while its commit was on its way.
    std::map<QString, std::vector<PassValidationResult>> told;
    auto tap = [&](firestore::Firestore* db, QString desk) -> QCoro::Task<PassValidationResult> {
        PassValidatorContext context;
        // desk is copied into the callback, because the callback moves away with the context. told
        // is shared by both desks, each adding to its own list.
        context.resultAhead = [&told, desk](const PassValidationResult& ahead) { told[desk].push_back(ahead); };
        context.l10n = shell_.l10n.get();
        context.effectiveUserId = owner_.uid;
        context.restClient = AuthedHttp::owner(owner_.apiKey);
        readValidationHolders(context, nullptr, &plans, nullptr);
        context.db = db;
        context.notifier = &notifier_;
        context.preferences = preferences_;
        context.deskId = desk;
        co_return co_await CardScanningService::handleCardScan(std::move(context), QStringLiteral("RV-600"),
                                                               std::nullopt);
    };
    // Both taps are started before either is waited for, so they compete for the last place.
    auto first = tap(owner_.db.get(), QStringLiteral("desk-a"));
    auto second = tap(&otherDesk, QStringLiteral("desk-b"));
    const PassValidationResult a = runTask(std::move(first));
    const PassValidationResult b = runTask(std::move(second));
    // The test does not fix the winner; it asks that the two outcomes differ.
    EXPECT_NE(a.isValid, b.isValid) << "one of the two taps is the second visit, the other a third"
                                    << a.message.value_or("").toStdString() << "|"
                                    << b.message.value_or("").toStdString();
    const PassValidationResult& refused = a.isValid ? b : a;
    EXPECT_EQ(refused.rejectionReason, PassRejectionReason::dailyLimitExceeded);
    // The last result told ahead is the one returned, also after a refused commit was judged again.
    ASSERT_FALSE(told["desk-a"].empty());
    ASSERT_FALSE(told["desk-b"].empty());
    EXPECT_TRUE(told["desk-a"].back() == a);
    EXPECT_TRUE(told["desk-b"].back() == b);
    // Three events: the earlier visit, the accepted tap and the refused one. A refusal is recorded
    // too, so the valid ones are counted separately and come to 1 + 1 = 2.
    ASSERT_TRUE(waitFor([&] { return eventsOf(owner_, "pass-twice").size() == 3u; }));
    int valid = 0;
    for (const auto& event : eventsOf(owner_, "pass-twice")) {
        valid += *event.data().find("isValid") == Value(true) ? 1 : 0;
    }
    EXPECT_EQ(valid, 2);
    // Within the visit, the accepting desk's next tap is the same visit; the other desk's is a third one.
    firestore::Firestore* winner = a.isValid ? owner_.db.get() : &otherDesk;
    // Picked by outcome, so the last two taps are made from the right desks whichever one won.
    firestore::Firestore* loser = a.isValid ? &otherDesk : owner_.db.get();
    const PassValidationResult again = runTask(tap(winner, a.isValid ? "desk-a" : "desk-b"));
    EXPECT_TRUE(again.isValid) << again.message.value_or("").toStdString();
    const PassValidationResult other = runTask(tap(loser, a.isValid ? "desk-b" : "desk-a"));
    EXPECT_FALSE(other.isValid);
    EXPECT_EQ(other.rejectionReason, PassRejectionReason::dailyLimitExceeded);
}

// Tries to change one account's pass with three kinds of foreign or wrong credentials, then checks
// that the owner can still renew and deactivate it.
TEST_F(ScanFlow, OneAccountsCredentialsNeverChangeAnotherAccountsPass)
{
    addPass(owner_, "pass-mine", Map{{"isValid", true}, {"customFields", Map{{"firstName", "Ana"}}}});
    ScanAccount other = makeAccount();
    ASSERT_FALSE(other.apiKey.isEmpty());

    const auto byKey = runTask(CardScanningService::sendPassPatch(Json{{"id", "pass-mine"}, {"isValid", false}},
                                                                  AuthedHttp::owner(other.apiKey)));
    // Another account's key gets 404, the same status as a pass that does not exist, so the answer
    // does not reveal that the pass is there.
    EXPECT_EQ(byKey.status, 404);
    const auto badKey = runTask(
        CardScanningService::sendPassPatch(Json{{"id", "pass-mine"}, {"isValid", false}}, std::nullopt, "guessed"));
    // Here the key itself is unknown, so the request fails with 401 before the question of whose
    // pass it is matters.
    EXPECT_EQ(badKey.status, 401);

    // A collaborator token acting for an account it was never granted.
    const AuthedHttp::IdTokenSource otherToken = [&other]() -> QCoro::Task<std::optional<QString>> {
        co_return QString::fromStdString(co_await other.auth->getIdToken());
    };
    // The token is genuine but belongs to the other account, while the request names the owner's
    // account. That gives 403: the caller is known but has no right to act there.
    const auto byToken = runTask(CardScanningService::sendPassPatch(Json{{"id", "pass-mine"}, {"isValid", false}},
                                                                    AuthedHttp::collaborator(owner_.uid, otherToken)));
    EXPECT_EQ(byToken.status, 403);
    EXPECT_EQ(*passOf(owner_, "pass-mine").find("isValid"), Value(true));

    // With neither a client nor a key the call throws instead of returning a status.
    EXPECT_THROW(runTask(CardScanningService::sendPassPatch(Json{{"id", "pass-mine"}}, std::nullopt)),
                 std::runtime_error);

    // The owner's own renewal: the pass keeps the fields it sends, with the new end among them.
    EXPECT_TRUE(runTask(CardScanningService::renewPassWithCustomFields(
        AuthedHttp::owner(owner_.apiKey), Map{{"firstName", "Ana"}, {"membershipType", "Gold"}}, QString("plan-1"),
        "pass-mine", QDateTime::currentDateTime().addDays(30))));
    const Map renewed = passOf(owner_, "pass-mine");
    const Map custom = renewed.find("customFields")->asMap();
    // The two fields sent come first, in the order they were sent, and the new end follows them.
    // The list would also show a field that had been added or lost.
    EXPECT_EQ(keysOf(custom), (std::vector<std::string>{"firstName", "membershipType", "validUntil"}));
    EXPECT_EQ(*custom.find("firstName"), Value("Ana"));
    EXPECT_EQ(*custom.find("membershipType"), Value("Gold"));
    EXPECT_EQ(*renewed.find("membershipPlanId"), Value("plan-1"));
    EXPECT_TRUE(runTask(CardScanningService::togglePassValidity("deactivate", std::nullopt,
                                                                AuthedHttp::owner(owner_.apiKey), "pass-mine")));
    EXPECT_EQ(*passOf(owner_, "pass-mine").find("isValid"), Value(false));
}

// The limit of two is already used up by two stored visits, so a third tap must be refused.
// Without the plans the limit cannot be checked, and the tap is then refused as a database error
// and not let through.
TEST_F(ScanFlow, TheDailyLimitHoldsOnTheFirstTapWhilePlansLoadAndFailsAsDatabaseErrorWithoutThem)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Four and two visit windows back, so these are two separate visits and neither joins with the
    // new tap. Both must lie on today's local date to count.
    const qint64 firstVisit = now - 4 * kVisitWindowMs;
    if (firstVisit < LocalZone::current().localMidnightMs(now)) {
        GTEST_SKIP() << "too close to midnight for two earlier visits today";
    }
    runTask(owner_.db->collection("membership_plans")
                .doc("plan-two")
                .set(Map{{"userId", owner_.uid.toStdString()},
                         {"name", "Twice a day"},
                         {"isActive", true},
                         {"dailyEntranceLimit", 2},
                         {"created", 1}}));
    addPass(owner_, "pass-daily",
            Map{{"redemptionValue", "RV-300"},
                {"memberId", "m3"},
                {"membershipPlanId", "plan-two"},
                {"customFields", Map{{"validUntil", dayFromToday(30).toStdString()}}}});
    for (const qint64 time : {firstVisit, now - 2 * kVisitWindowMs}) {
        runTask(owner_.db->collection("scan_events")
                    .add(Map{{"userId", owner_.uid.toStdString()},
                             {"passId", "pass-daily"},
                             {"isValid", true},
                             {"scanTime", static_cast<int64_t>(time)}}));
    }
    int validations = 0;
    struct Case {
        const char* name;
        // With no account the provider has nothing to load plans for, which brings about the
        // second case.
        std::optional<QString> holderAccount;
        PassRejectionReason reason;
    };
    const Case cases[] = {
        {"plans created at this tap", owner_.uid, PassRejectionReason::dailyLimitExceeded},
        {"plans that cannot load", std::nullopt, PassRejectionReason::databaseError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettableAccountSource account;
        account.setState(AccountState{c.holderAccount, std::nullopt, c.holderAccount, false, {}});
        // A new provider for each case, not loaded beforehand, so the scan meets it while its
        // plans are still on their way.
        MembershipPlansProvider plans(owner_.db.get());
        plans.initialize(&account);
        // Calls the validation directly and not through the dispatch, which would take the second
        // case's equal payload for a repeat of the first.
        const PassValidationResult result =
            runTask(validation(nullptr, &validations, &plans)(QStringLiteral("RV-300"), std::nullopt, false));
        EXPECT_FALSE(result.isValid);
        EXPECT_EQ(result.rejectionReason, c.reason);
    }
}

// The event is found by way of the member's pass, so pass and event are both stored with the same
// account and member.
TEST_F(ScanFlow, AMembersWalletEventsAreReadThroughTheAccountsOwnPasses)
{
    addPass(owner_, "pass-wallet", Map{{"memberId", "m-wallet"}, {"templateId", "gym"}});
    // Written under a chosen id, so the test can recognise this very event in the result.
    runTask(owner_.db->collection("scan_events")
                .doc("wallet-1")
                .set(Map{{"userId", owner_.uid.toStdString()},
                         {"passId", "pass-wallet"},
                         {"memberId", "m-wallet"},
                         {"eventType", "wallet_registered"},
                         {"scanTime", 1000}}));
    const std::vector<ScanEvent> events =
        runTask(ScanEventsService(owner_.db.get()).getWalletEventsForMember(owner_.uid, QStringLiteral("m-wallet")));
    ASSERT_EQ(events.size(), 1u) << "the passes query names the account, as the rules require";
    EXPECT_EQ(events[0].id, QStringLiteral("wallet-1"));
}

// Counts the requests of one tap at the sandbox itself. With a limit of one and no visit yet, the
// tap is accepted, and it must reach that decision with one look at the visits and one at the
// member.
TEST_F(ScanFlow, ATapAtADailyLimitReadsThePassesVisitsAndItsMembersNameOnceInsideItsTransaction)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "reads the sandbox's read counts";
    }
    runTask(owner_.db->collection("membership_plans")
                .doc("plan-once")
                .set(Map{{"userId", owner_.uid.toStdString()},
                         {"name", "Once a day"},
                         {"isActive", true},
                         {"dailyEntranceLimit", 1},
                         {"created", 1}}));
    runTask(owner_.db->collection("members").doc("m7").set(
        Map{{"userId", owner_.uid.toStdString()}, {"name", "Mira Novak"}}));
    addPass(owner_, "pass-once",
            Map{{"redemptionValue", "RV-700"},
                {"memberId", "m7"},
                {"membershipPlanId", "plan-once"},
                {"customFields", Map{{"validUntil", dayFromToday(30).toStdString()}}}});
    SettableAccountSource account;
    account.setState(AccountState{owner_.uid, std::nullopt, owner_.uid, false, {}});
    MembershipPlansProvider plans(owner_.db.get());
    plans.initialize(&account);
    // Loaded before the counts are cleared, so the reads for the plans are not charged to the tap.
    runTask(plans.loadPlans());

    // Requests per caller and target since the last clearing.
    const auto readRequests = [this](bool clear) {
        HttpClient http;
        const HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const QUrl url(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/readCounts"));
        const HttpResponse answer = runTask(http.postJson(url, Json{{"requests", true}, {"clear", clear}}, headers));
        return parseJson(answer.body).value_or(Json::object()).value(owner_.uid.toStdString(), Json::object());
    };
    // Drops what the setup above has caused; the returned counts are not needed.
    readRequests(true);
    PassValidatorContext context;
    context.l10n = shell_.l10n.get();
    context.effectiveUserId = owner_.uid;
    readValidationHolders(context, nullptr, &plans, nullptr);
    context.db = owner_.db.get();
    context.notifier = &notifier_;
    context.preferences = preferences_;
    context.deskId = QStringLiteral("desk-a");
    const PassValidationResult result =
        runTask(CardScanningService::handleCardScan(std::move(context), QStringLiteral("RV-700"), std::nullopt));

    // Taken right after the tap. The eventsOf call further down reads scan_events itself and would
    // raise the count to 2 if it came first.
    const Json requests = readRequests(false);
    EXPECT_TRUE(result.isValid) << result.message.value_or("").toStdString();
    // The limit's one look-up of today's visits, made in the transaction that wrote the event.
    EXPECT_EQ(requests.value("scan_events", 0), 1) << requests.dump();
    // The pass names no holder: its member's record, read once beside the visits, names the event.
    EXPECT_EQ(requests.value("members/m7", 0), 1) << requests.dump();
    const auto events = eventsOf(owner_, "pass-once");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(*events[0].data().find("memberName"), Value("Mira Novak"));
}

// A pass that names no holder: the tap's event takes the member's name, and an older event written
// without one is shown with it.
TEST_F(ScanFlow, ATapOfAPassWithoutAHolderNameRecordsTheMembersName)
{
    // The name exists in the member's record alone; the pass below carries a phone number but no
    // name.
    runTask(owner_.db->collection("members").doc("m-filip").set(
        Map{{"userId", owner_.uid.toStdString()}, {"name", "Filip Vuković"}}));
    addPass(owner_, "pass-card",
            Map{{"templateId", "gym"}, {"memberId", "m-filip"}, {"customFields", Map{{"phone", "+385910000012"}}}});
    // Filled by hand and given straight to the logging call, with no reader or validation
    // involved. It holds no name, so the one in the stored event must have been looked up.
    ScanLogEntry entry;
    entry.accountId = owner_.uid;
    entry.passId = QStringLiteral("pass-card");
    entry.pass = passOf(owner_, "pass-card");
    entry.isValid = true;
    entry.deskId = QStringLiteral("desk-1");
    runTask(logSuccessfulScan(entry, owner_.db.get()));
    const auto events = eventsOf(owner_, "pass-card");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(*events[0].data().find("memberName"), Value("Filip Vuković"));

    // The display side makes its own look-up from pass to member, so it can name events that were
    // stored without a name.
    const ScanEventsService service(owner_.db.get());
    const PassHolder holder = runTask(service.memberForPass(QStringLiteral("pass-card"), QStringLiteral("gym")));
    EXPECT_EQ(holder.memberId, QString("m-filip"));
    EXPECT_EQ(holder.name, QString("Filip Vuković"));
}
