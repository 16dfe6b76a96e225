/*
 * Runs the sandbox's analytics endpoints over HTTP against a store filled from the demo seed, and
 * checks the reports for consistency rather than for fixed totals. A test reads the seed as JSON,
 * may change it in memory, and loads it into the fixture's sandbox or a new one. It then asks for
 * reports as the owner, by API key, or as a staff member, by password sign-in. The sandbox clock
 * stands still unless a test moves it, so two sandboxes built from one seed can be compared report
 * by report.
 */
#include "sandbox_fixture.h"
#include "tests/support/test_paths.h"

#include <QFile>

namespace merovin::sandbox::test {
namespace {

// The analytics endpoints over the demo business, or over a copy of it changed by the test, at a fixed time.
class AnalyticsApiTest : public SandboxFixture {
protected:
    // Reads the seed from the source tree, so the tests follow the file the sandbox ships with.
    // Text that does not parse becomes an empty object instead of ending the test here, because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    static Json demoSeed()
    {
        QFile file(merovin::test::sourceDirectory() + QStringLiteral("/tools/sandbox/seed/demo_business.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return parseJson(file.readAll()).value_or(Json::object());
    }
    // Seeds app_ by way of a file, since seedIfEmpty takes a path. An ASSERT that fails in here
    // returns from load only; the calling test is marked as failed but carries on.
    void load(const Json& seed)
    {
        // The file lies beside the data folder, not in it, so the store never finds it among its
        // own files.
        const QString path = dataDirectory() + QStringLiteral("/../analytics-seed.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(toBytes(seed));
        file.close();
        ASSERT_TRUE(app_->seedIfEmpty(path));
        QFile::remove(path);
    }
    // Asks as the owner through the API key header alone, with no bearer token.
    HttpResponse owner(const QByteArray& target)
    {
        HttpHeaders headers;
        headers.set("X-API-Key", "sandbox-demo-pass-api-key");
        return call("GET", target, nullptr, {}, headers);
    }
    QByteArray signIn(const char* email, const char* password)
    {
        const HttpResponse answer = call("POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword",
                                         {{"email", email}, {"password", password}, {"returnSecureToken", true}});
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return QByteArray::fromStdString(json(answer).value("idToken", ""));
    }
    // Signs in afresh for each request. The header names the owner's account, because the staff
    // member asks for a report on an account other than their own.
    HttpResponse asStaff(const QByteArray& target)
    {
        HttpHeaders headers;
        headers.set("X-Merovin-Account", "demo-owner");
        return call("GET", target, nullptr, signIn("staff@demo.merovin.test", "demo-staff-pass"), headers);
    }
    // A fresh sandbox over an empty data folder, loaded with `seed`.
    void folderReset(const Json& seed)
    {
        fresh_ = std::make_unique<QTemporaryDir>();
        SandboxOptions options;
        options.dataDirectory = fresh_->path();
        // Keeps password hashing cheap, as each staff or owner sign-in has to run it.
        options.passwordIterations = 1000;
        // The clock starts at kStartMs again, so a relative range such as 90d covers the same days
        // in every sandbox built here.
        app_ = std::make_unique<SandboxApp>(options, std::make_unique<SandboxClock>(kStartMs));
        app_->setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        load(seed);
    }
    // Adds up one counter over the trend buckets. A bucket without the key adds 0.
    static qint64 sum(const Json& buckets, const char* key)
    {
        qint64 total = 0;
        for (const Json& bucket : buckets) {
            total += bucket.value(key, 0);
        }
        return total;
    }

private:
    // Holds the folder of the latest folderReset. QTemporaryDir deletes its folder when destroyed,
    // so a local variable would take the folder away from app_ as soon as folderReset returned.
    std::unique_ptr<QTemporaryDir> fresh_;
};

TEST_F(AnalyticsApiTest, TheDemoLoyaltyReportFillsEverySection)
{
    load(demoSeed());
    const HttpResponse answer = owner("/api/analytics/loyalty?templateId=demo-loyalty&range=90d&tz=Europe%2FZagreb");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    const Json report = json(answer);
    EXPECT_EQ(report["range"]["key"], "90d");
    EXPECT_EQ(report["template"]["programme"]["stamps"], true);
    EXPECT_EQ(report["template"]["programme"]["cardSize"], 10);
    EXPECT_EQ(report["trend"]["buckets"].size(), 90u);
    // The trend and the headline figure must count the same visits: one that fell outside the 90
    // daily buckets, or into two of them, would break the equality.
    EXPECT_EQ(sum(report["trend"]["buckets"], "visits"), report["kpis"]["visits"]["value"].get<double>());
    EXPECT_GT(report["kpis"]["visits"]["value"].get<double>(), 100);
    EXPECT_GT(report["kpis"]["stampsAdded"]["value"].get<double>(), 0);
    ASSERT_EQ(report["peakTimes"].size(), 7u);
    EXPECT_GT(report["funnel"]["joined"].get<int>(), 0);
    EXPECT_GE(report["locations"].size(), 2u);
    EXPECT_FALSE(report["topMembers"].empty());
    const Json& segments = report["segments"];
    EXPECT_GT(segments["vip"].get<int>() + segments["regular"].get<int>() + segments["atRisk"].get<int>(), 0);
    EXPECT_FALSE(report["lists"]["atRisk"].empty());
    EXPECT_GT(report["wallet"]["apple"].get<int>() + report["wallet"]["google"].get<int>(), 0);
    // A scope is given only in a report narrowed to a location, so the owner's must not have one.
    EXPECT_FALSE(report.contains("scope"));

    const Json week = json(owner("/api/analytics/loyalty?templateId=demo-loyalty&range=7d"));
    EXPECT_EQ(week["trend"]["buckets"].size(), 7u);
    // The last 7 days lie within the last 90, so the shorter report can have at most as many
    // visits.
    EXPECT_LE(week["kpis"]["visits"]["value"].get<double>(), report["kpis"]["visits"]["value"].get<double>());
}

TEST_F(AnalyticsApiTest, TheTemplateReportCountsCheckInsPlansAndLocations)
{
    load(demoSeed());
    // The %2C is an encoded comma: one templateIds parameter carries both templates, and the
    // report covers them together.
    const Json report = json(owner("/api/analytics/template?templateIds=demo-membership%2Cdemo-event&range=30d"));
    EXPECT_EQ(report["range"]["key"], "30d");
    EXPECT_EQ(sum(report["trend"]["buckets"], "checkIns"), report["kpis"]["checkIns"]["value"].get<double>());
    EXPECT_GT(report["kpis"]["checkIns"]["value"].get<double>(), 0);
    EXPECT_GT(report["kpis"]["members"]["value"].get<double>(), 0);
    EXPECT_FALSE(report["byPlan"].empty());
    EXPECT_GE(report["locations"].size(), 2u);
    EXPECT_TRUE(report["kpis"].contains("expiring7"));
}

TEST_F(AnalyticsApiTest, OnlyTheCallersTemplatesCountAndTheSettingSwitchesAnalyticsOff)
{
    Json seed = demoSeed();
    seed["documents"]["templates/other-account"] =
        Json{{"name", "Not ours"}, {"type", "loyalty"}, {"userId", "someone"}};
    load(seed);
    // The template exists but has another userId, so it is refused as a bad request although the
    // key itself is good.
    EXPECT_EQ(owner("/api/analytics/loyalty?templateId=other-account&range=30d").status, 400);
    EXPECT_EQ(call("GET", "/api/analytics/loyalty?templateId=demo-loyalty&range=30d").status, 401);

    Json off = demoSeed();
    off["documents"]["config/analytics"] = Json{{"enabled", false}};
    // The first sandbox already holds the unchanged seed, so the changed one goes into a new
    // sandbox.
    folderReset(off);
    EXPECT_EQ(owner("/api/analytics/loyalty?templateId=demo-loyalty&range=30d").status, 404);
}

TEST_F(AnalyticsApiTest, ATeamMemberNeedsTheRightAndOwnLocationRightsNarrowTheReport)
{
    load(demoSeed());
    // With the permissions the seed gives, the staff member may not see analytics at all.
    EXPECT_EQ(asStaff("/api/analytics/loyalty?templateId=demo-loyalty&range=90d").status, 403);

    Json seed = demoSeed();
    // Replaces the whole permission list, so the narrow analytics right is the only one left and
    // cannot be widened by another from the seed.
    seed["documents"]["memberships/demo-staff-in-owner"]["permissions"] = Json::array({"analytics.viewOwnLocation"});
    seed["documents"]["memberships/demo-staff-in-owner"]["primaryLocationId"] = "demo-savska";
    folderReset(seed);
    const HttpResponse answer = asStaff("/api/analytics/loyalty?templateId=demo-loyalty&range=90d");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    const Json report = json(answer);
    EXPECT_EQ(report["scope"], "location");
    ASSERT_EQ(report["locations"].size(), 1u);
    EXPECT_EQ(report["locations"][0]["id"], "demo-savska");
    // With one location left, its visits must equal the headline figure; a larger headline would
    // mean that visits from elsewhere still leak into the totals.
    EXPECT_EQ(report["locations"][0]["visits"], report["kpis"]["visits"]["value"].get<qint64>());
}

TEST_F(AnalyticsApiTest, AccountsReadAheadAtStartAnswerAsReadOnDemandWithWhatWasWrittenSince)
{
    // What a desk writes between the start and the first report: a stamp and the pass it changed.
    const auto write = [this] {
        const QByteArray token = signIn("owner@demo.merovin.test", "demo-owner-pass");
        // The stamp is dated 3'600'000 ms, one hour, before the clock's start, which puts it
        // inside the 90 day range. Its payload goes from 6 to 7 to agree with the pass, which is
        // written in the same commit with 7 collected stamps.
        const HttpResponse answer =
            commit(token, {update("scan_events/read-ahead-stamp",
                                  firestore::Map{{"userId", "demo-owner"},
                                                 {"passId", "demo-pass-petra-stamps"},
                                                 {"templateId", "demo-loyalty"},
                                                 {"eventType", "stamp"},
                                                 {"isValid", true},
                                                 {"scanTime", kStartMs - 3'600'000},
                                                 {"payload", firestore::Map{{"before", 6}, {"after", 7}}}}),
                           update("passes/demo-pass-petra-stamps", firestore::Map{{"userId", "demo-owner"},
                                                                                  {"memberId", "demo-member-petra"},
                                                                                  {"templateId", "demo-loyalty"},
                                                                                  {"collectedStamps", 7}})});
        ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    };
    const QByteArray report = "/api/analytics/loyalty?templateId=demo-loyalty&range=90d&tz=Europe%2FZagreb";
    load(demoSeed());
    // This has to come before write(): the test is about data that changes after the early read
    // has begun.
    app_->readAnalyticsAhead(dataDirectory());
    write();
    const HttpResponse readAhead = owner(report);
    ASSERT_EQ(readAhead.status, 200) << readAhead.body.toStdString();

    folderReset(demoSeed());
    // The report without the write. The two reports compared below would also be equal if both had
    // missed the stamp, and this one rules that out.
    const Json unwritten = json(owner(report));
    folderReset(demoSeed());
    write();
    const HttpResponse onDemand = owner(report);
    ASSERT_EQ(onDemand.status, 200);
    EXPECT_EQ(json(readAhead), json(onDemand));
    EXPECT_NE(json(readAhead), unwritten); // the stamp written after the read began counts
}

} // namespace
} // namespace merovin::sandbox::test
