/*
 * Asks the analytics endpoints for many reports, compares each whole JSON answer with a stored
 * one, then changes documents and asks again. A test fills the store through loadDemo or
 * loadEdges, builds its cases with table and hands them to compare, which files the answers in
 * written_ by stage and case name. SetUp reads the stored answers into expected_, and TearDown can
 * write both back merged. Stage labels and case names are therefore part of the stored keys. The
 * last test compares two live reports instead.
 */
#include "sandbox_fixture.h"
#include "tests/support/test_paths.h"

#include <QFile>
#include <random>

namespace merovin::sandbox::test {
namespace {

constexpr qint64 kDayMs = 86'400'000;
constexpr qint64 kHourMs = 3'600'000;

// The answers of the analytics endpoints for a table of templates, ranges and zones over the demo business and
// a generated one full of edge cases, before and after writes, against the answers the full recount of the
// documents gave (stored in data/analytics_answers.json; MEROVIN_WRITE_ANALYTICS_ANSWERS=1 writes them anew).
class AnalyticsAnswersTest : public SandboxFixture {
protected:
    static QString answersPath()
    {
        return merovin::test::sourceDirectory() +
               QStringLiteral("/tests/unit/tools/sandbox/data/analytics_answers.json");
    }

    void SetUp() override
    {
        SandboxFixture::SetUp();
        // A missing or unreadable file ends as an empty object, so a first writing run can still
        // collect answers although every comparison in compare fails.
        QFile file(answersPath());
        if (file.open(QIODevice::ReadOnly)) {
            expected_ = parseJson(file.readAll()).value_or(Json::object());
        }
        if (!expected_.is_object()) {
            expected_ = Json::object();
        }
    }

    void TearDown() override
    {
        // Only the presence of the variable counts, not its value. Writing does not quiet compare,
        // which works from expected_ as read in SetUp, so a run that stores changed answers still
        // fails.
        if (qEnvironmentVariableIsSet("MEROVIN_WRITE_ANALYTICS_ANSWERS")) {
            // written_ holds the answers of one test alone. Starting from the loaded file keeps
            // those of the others, provided the tests run one after another. An id that is no
            // longer asked stays in the file.
            Json all = expected_;
            for (const auto& [key, value] : written_.items()) {
                all[key] = value;
            }
            QFile file(answersPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // One answer a line.
            std::string text = "{\n";
            for (const auto& [key, value] : all.items()) {
                // The opening text is two characters long, so only the first entry goes without a
                // comma before it.
                text += (text.size() > 2 ? ",\n" : "") + Json(key).dump() + ": " + value.dump();
            }
            file.write(QByteArray::fromStdString(text + "\n}\n"));
        }
    }

    void loadDemo()
    {
        const QString path = dataDirectory() + QStringLiteral("/../answers-seed.json");
        // QFile::copy refuses to overwrite, so a file left by an aborted run has to go first.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(
            merovin::test::sourceDirectory() + QStringLiteral("/tools/sandbox/seed/demo_business.json"), path));
        ASSERT_TRUE(app_->seedIfEmpty(path));
        QFile::remove(path);
    }

    void put(const std::string& path, firestore::Map fields)
    {
        const firestore::Timestamp now = firestore::Timestamp::fromMillis(kStartMs);
        app_->documents().put(StoredDocument{path, std::move(fields), now, now});
    }

    // One account with a stamp-and-points card and a membership template: passes of members that exist, of
    // members removed and of none; events of every kind, some without a location, some on local midnight in
    // Zagreb and a millisecond before it, some after now, some of passes that no longer exist.
    void loadEdges()
    {
        put("users/edge-owner", firestore::Map{{"apiKey", "edge-key"}});
        put("templates/edge-card",
            firestore::Map{
                {"userId", "edge-owner"},
                {"type", "loyalty"},
                {"pass", R"({"useStampCollection": true, "stampCount": 8, "balance": {"label": "Points"}})"}});
        put("templates/edge-membership", firestore::Map{{"userId", "edge-owner"}, {"type", "generic"}});
        put("locations/edge-a", firestore::Map{{"userId", "edge-owner"}, {"name", "North"}});
        put("locations/edge-b", firestore::Map{{"userId", "edge-owner"}, {"name", "South"}});
        put("membership_plans/edge-month", firestore::Map{{"userId", "edge-owner"}, {"name", "Month"}});
        put("membership_plans/edge-year", firestore::Map{{"userId", "edge-owner"}, {"name", "Year"}});
        // The fixed seed gives the same sequence on each run. All values below draw from it, so
        // adding, dropping or moving a single pick shifts everything generated after it, and the
        // stored edge answers no longer fit.
        std::mt19937 random(72);
        const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        for (int i = 0; i < 40; ++i) {
            put("members/edge-m" + std::to_string(i),
                firestore::Map{{"userId", "edge-owner"}, {"name", "Edge " + std::to_string(i)}});
        }
        const char* wallets[] = {"apple", "google", "", "samsung"};
        for (int i = 0; i < 120; ++i) {
            // Passes 0, 3, 6 and so on are memberships, 40 of the 120. The events below repeat
            // this rule to name the template of their pass, so both places must change together.
            const bool card = i % 3 != 0;
            firestore::Map pass{{"userId", "edge-owner"},
                                {"templateId", card ? "edge-card" : "edge-membership"},
                                {"created", kStartMs - static_cast<qint64>(pick(200)) * kDayMs + pick(24) * kHourMs}};
            // Multiples of 7 get no member. Others share one: passes 1 and 51 both name edge-m1,
            // while pass 45 names edge-m45, which is not written above.
            if (i % 7 != 0) {
                pass.set("memberId", "edge-m" + std::to_string(i % 50)); // 40 and up: no such member
            }
            if (const char* wallet = wallets[pick(4)]; *wallet) {
                pass.set("walletType", wallet);
            }
            if (card) {
                // Runs from 0 to 9 against a card of 8 stamps, so a card can be full or over.
                pass.set("collectedStamps", pick(10));
                pass.set("pointsBalance", pick(300) / 4.0);
                pass.set("scanCount", pick(60));
            } else {
                pass.set("membershipPlanId", i % 2 ? "edge-month" : "edge-year");
                // The end lies between 20 days before kStartMs and 59 days after it, so
                // memberships can be expired or running. It is stored as text, while created is a
                // number of milliseconds.
                firestore::Map custom{{"validUntil", QDateTime::fromMSecsSinceEpoch(kStartMs + (pick(80) - 20) * kDayMs)
                                                         .toString(Qt::ISODateWithMs)
                                                         .toStdString()}};
                pass.set("customFields", std::move(custom));
            }
            if (i == 5) {
                pass.set("created", kStartMs + kDayMs); // not yet made
            }
            put("passes/edge-p" + std::to_string(i), std::move(pass));
        }
        const char* types[] = {
            "scan",   "scan", "scan", "stamp", "redeem", "balance", "wallet_registered", "wallet_unregistered",
            "renewal"};
        // Midnight in Zagreb (UTC+1 in winter) is 23:00 UTC.
        const qint64 midnight = (kStartMs / kDayMs) * kDayMs - kHourMs;
        for (int i = 0; i < 2500; ++i) {
            const std::string type = types[pick(9)];
            qint64 when = kStartMs - static_cast<qint64>(pick(190)) * kDayMs - pick(86'400) * 1000LL;
            // Events 0, 100 and 200 fall one millisecond before such a midnight, and 50, 150 and
            // 250 exactly on it, so a boundary wrong by one moves them to another day. Events 97
            // and 194 land after kStartMs, by 1 ms to 4 hours and 1 ms.
            if (i % 50 == 0) {
                when = midnight - static_cast<qint64>(pick(100)) * kDayMs - (i % 100 == 0 ? 1 : 0);
            } else if (i % 97 == 0) {
                when = kStartMs + pick(5) * kHourMs + 1;
            }
            const int passNumber = pick(125); // 120 and up: removed passes
            // The template follows from the number alone, so an event of the missing edge-p121
            // still names edge-card.
            firestore::Map event{{"userId", "edge-owner"},
                                 {"passId", "edge-p" + std::to_string(passNumber)},
                                 {"templateId", passNumber % 3 != 0 ? "edge-card" : "edge-membership"},
                                 {"eventType", type},
                                 {"isValid", pick(10) != 0},
                                 {"scanTime", when}};
            if (const int location = pick(3); location < 2) {
                event.set("locationId", location ? "edge-a" : "edge-b");
            }
            if (type == "stamp") {
                event.set("payload", firestore::Map{{"before", 2}, {"after", 2 + pick(3)}});
            } else if (type == "balance") {
                // The change runs from -15 to 24, so a balance can fall as well as rise, and after
                // can go down to -5.
                event.set("payload", firestore::Map{{"before", 10}, {"after", 10 + pick(40) - 15}});
            }
            // rfind at position 0 is a prefix test, true for both wallet_ types. For these the ||
            // stops before pick(8), so they take one number less from the sequence. About one in
            // eight of the other events gets a wallet too.
            if (type.rfind("wallet", 0) == 0 || pick(8) == 0) {
                event.set("walletType", wallets[pick(2)]);
            }
            put("scan_events/edge-e" + std::to_string(i), std::move(event));
        }
    }

    // Every case of the table asked and compared with its stored answer under `stage`.
    void compare(const std::string& stage, const std::vector<std::pair<std::string, QByteArray>>& cases,
                 const QByteArray& key)
    {
        for (const auto& [name, target] : cases) {
            HttpHeaders headers;
            headers.set("X-API-Key", key);
            const HttpResponse answer = call("GET", target, nullptr, {}, headers);
            // Another status ends this stage at once, while an answer that differs is only
            // recorded and the next case is asked.
            ASSERT_EQ(answer.status, 200) << name << ": " << answer.body.toStdString();
            const std::string id = stage + " " + name;
            // Kept before the checks, so an answer that has no stored match yet still reaches
            // TearDown.
            written_[id] = json(answer);
            EXPECT_TRUE(expected_.contains(id)) << id;
            EXPECT_EQ(json(answer), expected_.value(id, Json())) << id;
        }
    }

    static std::vector<std::pair<std::string, QByteArray>>
    table(const std::vector<std::pair<std::string, QByteArray>>& reports, const std::vector<QByteArray>& zones)
    {
        std::vector<std::pair<std::string, QByteArray>> cases;
        for (const auto& [name, target] : reports) {
            for (const char* range : {"7d", "30d", "90d"}) {
                for (const QByteArray& zone : zones) {
                    // The target must already hold a query, since the range is joined with &, and
                    // zones must come percent-encoded because they are pasted in as they are. An
                    // empty zone leaves tz out, and its case name then ends in a space, as in
                    // "loyalty 7d ".
                    cases.push_back({name + " " + range + " " + zone.toStdString(),
                                     target + "&range=" + range + (zone.isEmpty() ? QByteArray() : "&tz=" + zone)});
                }
            }
        }
        return cases;
    }

    Json expected_ = Json::object();
    Json written_ = Json::object();
};

TEST_F(AnalyticsAnswersTest, DemoReportsEqualTheFullRecountBeforeAndAfterWrites)
{
    loadDemo();
    const auto cases = table({{"loyalty", "/api/analytics/loyalty?templateId=demo-loyalty"},
                              {"points", "/api/analytics/loyalty?templateId=demo-points"},
                              {"membership", "/api/analytics/template?templateIds=demo-membership"},
                              {"two", "/api/analytics/template?templateIds=demo-membership%2Cdemo-event"}},
                             {"Europe%2FZagreb", "", "Asia%2FKolkata"});
    // Asked before the writes, so the later stages show that a report already answered once still
    // follows the documents.
    compare("demo", cases, "sandbox-demo-pass-api-key");

    // A visit today, a member and a pass removed, an event removed and a pass moved to another wallet.
    put("scan_events/answers-new", firestore::Map{{"userId", "demo-owner"},
                                                  {"passId", "demo-pass-ana"},
                                                  {"templateId", "demo-membership"},
                                                  {"eventType", "scan"},
                                                  {"isValid", true},
                                                  {"scanTime", kStartMs - kHourMs},
                                                  {"walletType", "google"},
                                                  {"locationId", "demo-front-desk"}});
    put("scan_events/answers-loyal", firestore::Map{{"userId", "demo-owner"},
                                                    {"passId", "demo-pass-coffee-03"},
                                                    {"templateId", "demo-loyalty"},
                                                    {"eventType", "stamp"},
                                                    {"isValid", true},
                                                    {"scanTime", kStartMs - 2 * kHourMs},
                                                    {"payload", firestore::Map{{"before", 3}, {"after", 5}}}});
    app_->documents().remove("members/demo-member-ana");
    const std::optional<StoredDocument> pass = app_->documents().get("passes/demo-pass-ivan");
    ASSERT_TRUE(pass);
    // A copy of the whole stored document, so that walletType is the only field that differs.
    StoredDocument changed = *pass;
    changed.fields.set("walletType", "samsung");
    app_->documents().put(changed);
    compare("demo after writes", cases, "sandbox-demo-pass-api-key");

    // The removal has a stage of its own, so a mismatch that first appears here points at it and
    // not at the writes above.
    app_->documents().remove("scan_events/demo-scan-002");
    compare("demo after a removed event", cases, "sandbox-demo-pass-api-key");
}

TEST_F(AnalyticsAnswersTest, EdgeReportsEqualTheFullRecountBeforeAndAfterWrites)
{
    loadEdges();
    // Kathmandu is 5 hours 45 minutes ahead of UTC and New York is behind it, so local days begin
    // off the full hour and on either side of the UTC day.
    const auto cases = table({{"card", "/api/analytics/loyalty?templateId=edge-card"},
                              {"membership", "/api/analytics/template?templateIds=edge-membership"},
                              {"both", "/api/analytics/template?templateIds=edge-card%2Cedge-membership"}},
                             {"Europe%2FZagreb", "", "America%2FNew_York", "Asia%2FKathmandu"});
    compare("edges", cases, "edge-key");

    put("scan_events/edge-new", firestore::Map{{"userId", "edge-owner"},
                                               {"passId", "edge-p1"},
                                               {"templateId", "edge-card"},
                                               {"eventType", "scan"},
                                               {"isValid", true},
                                               {"scanTime", kStartMs - 1}});
    // Passes 2, 52 and 102 name this member. The first two are cards and the third is a
    // membership, so the removal touches both templates.
    app_->documents().remove("members/edge-m2");
    app_->documents().remove("passes/edge-p4");
    compare("edges after writes", cases, "edge-key");

    app_->documents().remove("scan_events/edge-e10");
    // loadEdges has already written edge-e11, so this changes an existing event under its own path
    // instead of adding one.
    put("scan_events/edge-e11", firestore::Map{{"userId", "edge-owner"},
                                               {"passId", "edge-p2"},
                                               {"templateId", "edge-card"},
                                               {"eventType", "redeem"},
                                               {"isValid", true},
                                               {"scanTime", kStartMs - 3 * kDayMs}});
    compare("edges after changed events", cases, "edge-key");
}

TEST_F(AnalyticsAnswersTest, AVisitWrittenThroughAnotherConnectionShowsInTheNextReport)
{
    loadEdges();
    HttpHeaders headers;
    headers.set("X-API-Key", "edge-key");
    const QByteArray target = "/api/analytics/loyalty?templateId=edge-card&range=30d";
    // The app has to answer once before the outside write; otherwise the second call would be its
    // first look at the data and prove nothing about staying current.
    const Json before = json(call("GET", target, nullptr, {}, headers));

    // A second connection to the sandbox's database file. The write below goes around
    // app_->documents(), so the app's own store object takes no part in it.
    SqliteDatabase db(dataDirectory() + QStringLiteral("/sandbox.sqlite"));
    DocumentStore other(db);
    const firestore::Timestamp now = firestore::Timestamp::fromMillis(kStartMs);
    other.put(StoredDocument{"scan_events/edge-elsewhere",
                             firestore::Map{{"userId", "edge-owner"},
                                            {"passId", "edge-p1"},
                                            {"templateId", "edge-card"},
                                            {"eventType", "scan"},
                                            {"isValid", true},
                                            {"scanTime", kStartMs - kHourMs}},
                             now, now});
    const Json after = json(call("GET", target, nullptr, {}, headers));
    // Checks the difference and not a stored answer, so this test does not need the answers file.
    // The new event is an hour old and so lies inside the 30 days.
    EXPECT_EQ(after["kpis"]["visits"]["value"].get<double>(), before["kpis"]["visits"]["value"].get<double>() + 1);
}

} // namespace
} // namespace merovin::sandbox::test
