/*
 * Checks that a search client built from a deployment's settings finds the chosen account's
 * members, and that the search service turns away credentials it does not hold. The sandbox is
 * started once for the suite with an application ID and a key. Set-up then stores a member in each
 * of two accounts, both matching the same search word, and leaves the shared clients signed in as
 * the owner, as whom the searches run.
 */
#include "app/config/deployment_settings.h"
#include "app/config/search_options.h"
#include "app/screens/members/members_search.h"
#include "app/services/members/member_search_client.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "tests/support/account_sandbox.h"

namespace merovin::test {
namespace {

const QString kApplicationId = QStringLiteral("MEROVINTEST");
const QString kSearchKey = QStringLiteral("0123456789abcdef0123456789abcdef");

// The sandbox holding the search service's credentials, as a deployment's search service does, and a member
// in each of two accounts.
class MemberSearchAtADeployment : public AccountSandbox {
protected:
    static void SetUpTestSuite()
    {
        // The two credentials are given to the sandbox at its start, so the tests can only vary
        // what the client sends.
        startSandbox(
            QStringLiteral("tests/support/account_seed.json"),
            {QStringLiteral("--search-app-id"), kApplicationId, QStringLiteral("--search-api-key"), kSearchKey});
    }

    void SetUp() override
    {
        AccountSandbox::SetUp();
        // A skip or fatal failure in the base class only returns from its own SetUp, so it has to
        // be checked here before the clients are used.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // A separate client signs in as the other account and writes that account's member, so the
        // shared clients need not change users.
        const auto member = signedInClient("member@seed.merovin.test", "member-pass-1");
        // Both names contain "Zrinka". A search that ignored the account would find both members.
        runTask(documentsOf(*member)->collection("members").doc("dep-mia").set(
            firestore::Map{{"userId", std::string("seed-member")}, {"name", std::string("Zrinka Mia")}}));
        runTask(AuthService::signInWithPassword(clients_, QStringLiteral("owner@seed.merovin.test"),
                                                QStringLiteral("owner-pass-1")));
        runTask(clients_->firestore()
                    .collection("members")
                    .doc("dep-owner")
                    .set(firestore::Map{{"userId", std::string("seed-owner")}, {"name", std::string("Zrinka Owner")}}));
    }

    // A build for a deployment with these search credentials, run against this sandbox.
    static SearchOptions deploymentSearch(const QString& applicationId, const QString& apiKey)
    {
        // The service address passed below points at the sandbox; the credentials come from the
        // deployment.
        DeploymentSettings deployment;
        deployment.projectId = QStringLiteral("example-project");
        deployment.searchApplicationId = applicationId;
        deployment.searchApiKey = apiKey;
        return SearchOptions::resolve(deployment, sandbox_->serviceUrl(BackendService::search));
    }

    // Gives the IDs of the hits in the order of the answer; a refused search throws instead of
    // giving an empty list.
    std::vector<std::string> found(const SearchOptions& options, const QString& account)
    {
        const search::SearchResponse answer =
            runTask(makeMemberSearchClient(*clients_, options)
                        ->search(membersSearchState(QStringLiteral("zrinka"), {}, account)));
        std::vector<std::string> ids;
        for (const Json& hit : answer.hits) {
            ids.push_back(jsonString(hit, "objectID", ""));
        }
        return ids;
    }
};

TEST_F(MemberSearchAtADeployment, FindsTheAccountsMembersWithTheDeploymentsCredentialsOnly)
{
    const SearchOptions options = deploymentSearch(kApplicationId, kSearchKey);
    EXPECT_EQ(found(options, QStringLiteral("seed-owner")), std::vector<std::string>{"dep-owner"});
    // The word matches dep-mia, yet the owner's clients get nothing when they ask for the other
    // account.
    EXPECT_TRUE(found(options, QStringLiteral("seed-member")).empty()) << "another account's members stay its own";

    // One part is wrong at a time, the key first and then the application ID, so both have to be
    // checked by the service.
    for (const SearchOptions& wrong :
         {deploymentSearch(kApplicationId, QStringLiteral("ffffffffffffffffffffffffffffffff")),
          deploymentSearch(QStringLiteral("OTHERAPP"), kSearchKey)}) {
        try {
            found(wrong, QStringLiteral("seed-owner"));
            ADD_FAILURE() << "a search with credentials the service does not hold was answered";
        } catch (const search::SearchError& error) {
            EXPECT_EQ(error.status(), 403);
        }
    }
}

} // namespace
} // namespace merovin::test
