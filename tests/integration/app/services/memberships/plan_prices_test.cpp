/*
 * Runs the plan price sync and the recreation of a single price against a sandbox, then compares
 * the plan they return with the prices the sandbox holds. SetUp points the endpoints at the
 * sandbox, takes a new login, stores three companies and reads them back. sync() turns those
 * companies into connections and passes them on with the edited plan, the plan its prices were
 * made for and the selected keys. prices() reads the sandbox's own list, and arm() sets a fault,
 * so it has to run before the sync it should hit. Several tests feed the plan of one run into the
 * next, since the price ids in it affect what is asked for.
 */
#include "app/config/auth_endpoints.h"
#include "app/services/companies/company_service.h"
#include "app/services/memberships/plan_prices.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <gtest/gtest.h>

namespace merovin::test {
namespace {

using firestore::Map;

// Prices of plans on the sandbox's payment-account stand-in: three companies, the first and the third
// connected to one account in each mode.
class PlanPrices : public SandboxSuite {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so auth_ and db_
        // stay null. TearDown still runs, and it touches neither of them.
        if (sandbox_->isExternal()) {
            GTEST_SKIP() << "needs the sandbox's admin endpoints";
        }
        // A copy of the current endpoints with one address changed. The override is not tied to
        // this object, so TearDown has to take it back or the next suite in the process would
        // inherit it.
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        auth_ = newLogin(&uid_);
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        settings.pollIntervalMs = 100000;
        settings.requestTimeoutMs = 5000;
        db_ = std::make_unique<firestore::Firestore>(settings, auth_->idTokenProvider());
        // A fresh id in front of each company's document id keeps the documents of tests on one
        // sandbox apart.
        prefix_ = QString::fromStdString(firestore::Firestore::newDocumentId());
        // The tests count on the companies coming back in the order of these created values. With
        // two modes for each company, company two's test connection is then at index 2 of
        // planConnections().
        addCompany("one", 1, "acct_shared");
        addCompany("two", 2, "acct_two");
        addCompany("three", 3, "acct_shared");
        companies_ = runTask(CompanyService::getCompaniesForUser(uid_, db_.get()));
        ASSERT_EQ(companies_.size(), 3u);
    }
    void TearDown() override { AuthEndpoints::resetForTesting(); }

    void addCompany(const char* name, int64_t created, const std::string& account)
    {
        // Joins account and mode: "acct_shared" and "_test" give "acct_shared_test". Companies one
        // and three pass the same account and so end up with equal ids in both modes.
        const auto mode = [&](const char* suffix) {
            return Map{{"connectedAccountId", account + suffix}, {"chargesEnabled", true}};
        };
        runTask(db_->collection("companies")
                    .doc((prefix_ + QLatin1Char('-') + QLatin1String(name)).toStdString())
                    .set(Map{{"userId", uid_.toStdString()},
                             {"name", name},
                             {"created", created},
                             {"stripeConnect", Map{{"test", mode("_test")}, {"live", mode("_live")}}}}));
    }

    PlanPriceRequests requests()
    {
        // The token source keeps a plain pointer, so auth_ has to outlive the requests built here.
        // As a fixture member it lasts to the end of the test.
        auth::FirebaseAuth* auth = auth_.get();
        const AuthedHttp::IdTokenSource tokens = [auth]() -> QCoro::Task<std::optional<QString>> {
            co_return QString::fromStdString(co_await auth->getIdToken());
        };
        return planPriceRequests(db_.get(), AuthedHttp::collaborator(uid_, tokens), uid_);
    }

    // The stand-in's prices of this account, oldest first.
    std::vector<Json> prices()
    {
        HttpClient http;
        HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const HttpResponse answer = runTask(http.postJson(
            QUrl(sandbox_->serviceUrl(BackendService::api) + "/sandbox/v1/stripePrices"), Json::object(), headers));
        std::vector<Json> mine;
        const Json all = answer.jsonBody().value_or(Json::object());
        for (const Json& price : all["prices"]) {
            // The list is not limited to one login, so the user id picks out the prices of this
            // test. The order of the answer is kept, and the tests index into it.
            if (price["userId"] == uid_.toStdString()) {
                mine.push_back(price);
            }
        }
        return mine;
    }

    // Sets a fault on one path of the sandbox. With "refuse" a single request is turned down and
    // the following ones go through, as the tests with four creates and two archives show.
    void arm(const char* path, const char* action)
    {
        HttpClient http;
        HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const HttpResponse answer =
            runTask(http.postJson(QUrl(sandbox_->serviceUrl(BackendService::api) + "/sandbox/v1/apiFault"),
                                  Json{{"path", path}, {"action", action}}, headers));
        ASSERT_EQ(answer.status, 200);
    }

    // Builds two keys for each company, as prefix-company:mode. keys({"one"}) gives the prefix
    // followed by "-one:test" and by "-one:live". The part before the colon has to match the
    // document id that addCompany() writes.
    std::set<QString> keys(std::initializer_list<const char*> companies) const
    {
        std::set<QString> selected;
        for (const char* company : companies) {
            for (const char* mode : {"test", "live"}) {
                selected.insert(prefix_ + QLatin1Char('-') + QLatin1String(company) + QLatin1Char(':') +
                                QLatin1String(mode));
            }
        }
        return selected;
    }

    // A plan without price ids, so a first sync has to make a price for each selected account and
    // mode.
    static MembershipPlan plan()
    {
        MembershipPlan p;
        p.name = QStringLiteral("Gold");
        p.price = 12.5;
        return p;
    }

    // madeFor is the plan that the ids in edited were made for. Passing one plan as both means
    // that the price did not change.
    PlanPriceRun sync(const MembershipPlan& edited, const MembershipPlan& madeFor, const std::set<QString>& selected)
    {
        return runTask(syncPlanPrices(edited, madeFor, planConnections(companies_), selected, requests()));
    }

    // Declared before db_ and so destroyed after it, because db_ was built with this object's
    // token provider.
    std::unique_ptr<auth::FirebaseAuth> auth_;
    std::unique_ptr<firestore::Firestore> db_;
    QString uid_;
    QString prefix_;
    std::vector<Company> companies_;
};

TEST_F(PlanPrices, ANewPlanGetsOnePricePerAccountAndModeInCompanyOrder)
{
    const PlanPriceRun run = sync(plan(), plan(), keys({"one", "two", "three"}));
    const std::vector<Json> made = prices();
    // The third company shares the first one's accounts: four prices, not six.
    ASSERT_EQ(made.size(), 4u);
    // Company order first, then test before live within a company.
    const std::vector<std::string> order{"acct_shared_test", "acct_shared_live", "acct_two_test", "acct_two_live"};
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]["connectedAccountId"], order[i]);
        // The plan's 12.5 becomes 1250, the amount in hundredths.
        EXPECT_EQ(made[i]["amount"], 1250);
    }
    // The plan's two single ids are those of the first company in order: made[0] is its test price
    // and made[1] its live price.
    EXPECT_EQ(run.plan.stripeTestPriceId, QString::fromStdString(made[0]["priceId"]));
    EXPECT_EQ(run.plan.stripeLivePriceId, QString::fromStdString(made[1]["priceId"]));
    ASSERT_TRUE(run.plan.stripePriceIds);
    EXPECT_EQ(run.plan.stripePriceIds->size(), 4u);
    EXPECT_TRUE(run.leftOut.empty());
}

TEST_F(PlanPrices, ARefusedPriceIsLeftOutAndNamed)
{
    // The fault hits the first create, which is company one's test price. The three that remain
    // are acct_shared_live, acct_two_test and acct_two_live, so made[1] below belongs to company
    // two.
    arm("/api/stripe/prices/create", "refuse");
    const PlanPriceRun run = sync(plan(), plan(), keys({"one", "two"}));
    const std::vector<Json> made = prices();
    ASSERT_EQ(made.size(), 3u);
    ASSERT_EQ(run.leftOut.size(), 1u);
    EXPECT_EQ(run.leftOut[0].companyName, "one");
    EXPECT_EQ(run.leftOut[0].mode, "test");
    EXPECT_EQ(run.plan.stripeTestPriceId, QString::fromStdString(made[1]["priceId"])) << "company two's test price";
    EXPECT_FALSE(run.plan.stripePriceIds->contains(QStringLiteral("acct_shared_test")));
}

TEST_F(PlanPrices, AnEditReplacesPricesOnlyWhenThePriceChangedAndArchivesUnselectedOnes)
{
    const MembershipPlan opened = sync(plan(), plan(), keys({"one", "two"})).plan;
    const std::size_t before = prices().size();

    MembershipPlan renamed = opened;
    renamed.name = QStringLiteral("Gold plus");
    const PlanPriceRun untouched = sync(renamed, opened, keys({"one", "two"}));
    EXPECT_EQ(prices().size(), before) << "a name alone asks for nothing";
    EXPECT_EQ(untouched.plan.stripePriceIds, opened.stripePriceIds);

    MembershipPlan dearer = opened;
    dearer.price = 14;
    // Company one gets two new prices at 14 and its two old ones are archived. Company two is not
    // selected, so its two are archived as well: six prices in all, four of them inactive.
    const PlanPriceRun replaced = sync(dearer, opened, keys({"one"}));
    const std::vector<Json> after = prices();
    ASSERT_EQ(after.size(), before + 2);
    int archived = 0;
    // Archived prices stay in the list with active set to false, which is why the count grows by
    // two and does not shrink.
    for (const Json& price : after) {
        archived += price["active"] == false ? 1 : 0;
    }
    EXPECT_EQ(archived, 4) << "both replaced prices and both prices of the unselected company";
    const PriceIdsByAccount& ids = *replaced.plan.stripePriceIds;
    EXPECT_FALSE(ids.contains(QStringLiteral("acct_two_test")));
    // The list runs from oldest to newest, so index before (4) is the first price of the second
    // run, company one's test price.
    EXPECT_EQ(ids.at(QStringLiteral("acct_shared_test")).at(QStringLiteral("test")),
              QString::fromStdString(after[before]["priceId"]));
    EXPECT_EQ(replaced.plan.stripeTestPriceId, ids.at(QStringLiteral("acct_shared_test")).at(QStringLiteral("test")));
    EXPECT_EQ(after[before]["amount"], 1400);
    EXPECT_TRUE(replaced.archiveRefused.empty());
}

TEST_F(PlanPrices, AnArchiveTheServerRefusesKeepsItsReference)
{
    const MembershipPlan opened = sync(plan(), plan(), keys({"one", "two"})).plan;
    arm("/api/stripe/prices/archive", "refuse");
    // The same plan twice means no new prices, so the only work is archiving company two's test
    // and live prices. The armed refusal takes the first of them, and its reference stays in the
    // plan while the live one goes.
    const PlanPriceRun run = sync(opened, opened, keys({"one"}));
    ASSERT_EQ(run.archiveRefused.size(), 1u);
    EXPECT_EQ(run.archiveRefused[0].companyName, "two");
    EXPECT_TRUE(run.plan.stripePriceIds->contains(QStringLiteral("acct_two_test")));
    EXPECT_FALSE(run.plan.stripePriceIds->contains(QStringLiteral("acct_two_live")));
}

TEST_F(PlanPrices, ARetryFromThePricedPlanMakesNoSecondPrice)
{
    const PlanPriceRun first = sync(plan(), plan(), keys({"one"}));
    const std::size_t made = prices().size();
    // The store failed; the same form saved again starts from the prices it made.
    MembershipPlan again = plan();
    // The three id fields are all that is carried over. Both plans cost 12.5, so the ids still fit
    // and the count stays at the two prices of the first run.
    again.stripePriceIds = first.plan.stripePriceIds;
    again.stripeTestPriceId = first.plan.stripeTestPriceId;
    again.stripeLivePriceId = first.plan.stripeLivePriceId;
    const PlanPriceRun retry = sync(again, first.plan, keys({"one"}));
    EXPECT_EQ(prices().size(), made);
    EXPECT_EQ(retry.plan.stripePriceIds, first.plan.stripePriceIds);
}

TEST_F(PlanPrices, ARecreatedPriceMovesToTheAccountTheAnswerNames)
{
    const MembershipPlan opened = sync(plan(), plan(), keys({"two"})).plan;
    // The check on the next line guards this index: another order of connections would make the
    // rest of the test speak of a different price.
    PlanConnection row = planConnections(companies_)[2]; // company two, test
    ASSERT_EQ(row.connectedAccountId, "acct_two_test");
    const QString old = *existingPriceOf(opened, row);
    const PlanPriceRun run = runTask(recreateConnectionPrice(opened, row, requests()));
    const QString fresh = *existingPriceOf(run.plan, row);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(run.plan.stripeTestPriceId, fresh);
    const std::vector<Json> all = prices();
    // The sync made the test price before the live one, so the front of the list is the price that
    // was replaced.
    EXPECT_EQ(all.front()["active"], false) << "the old price is archived";
    // A price recorded under the wrong account is dropped there.
    MembershipPlan misplaced = run.plan;
    (*misplaced.stripePriceIds)[QStringLiteral("acct_elsewhere")][QStringLiteral("test")] = fresh;
    // The row still names acct_two_test. The id is also recorded under acct_elsewhere, where test
    // is the only mode, so the whole entry has to go and not just its id.
    const PlanPriceRun moved = runTask(recreateConnectionPrice(misplaced, row, requests()));
    EXPECT_FALSE(moved.plan.stripePriceIds->contains(QStringLiteral("acct_elsewhere")));
}

} // namespace
} // namespace merovin::test
