#include "app/config/auth_endpoints.h"
#include "app/config/deployment_settings.h"
#include "app/config/firebase_options.h"
#include "app/config/location_endpoints.h"
#include "app/config/search_options.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/members/member_search_client.h"
#include "app/services/update/update_service.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/storage/firebase_storage.h"
#include "platform/http/http_client.h"
#include "platform/search/search_client.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

// A deployment like deploy/deployment.sample.json; the build's own when it was configured with one.
DeploymentSettings sampleDeployment()
{
    if (DeploymentSettings::build().isDeployment()) {
        return DeploymentSettings::build();
    }
    DeploymentSettings deployment;
    deployment.backendHost = QStringLiteral("https://api.example.com");
    deployment.webHost = QStringLiteral("https://app.example.com");
    deployment.passApiHost = QStringLiteral("https://pass-api.example.com");
    deployment.passPageHost = QStringLiteral("pass.example.com");
    deployment.passHost = QStringLiteral("tap.example.com");
    deployment.projectId = QStringLiteral("example-project");
    deployment.apiKey = QStringLiteral("AIzaSy-example-key");
    deployment.storageBucket = QStringLiteral("example-project.appspot.com");
    deployment.searchApplicationId = QStringLiteral("EXAMPLEAPP");
    deployment.searchApiKey = QStringLiteral("example-search-only-key");
    deployment.googleClientId = QStringLiteral("1234567890-example.apps.googleusercontent.com");
    deployment.appleClientId = QStringLiteral("com.example.merovin.signin");
    return deployment;
}

// Answers every call from canned bodies by the path's end, keeping each call it saw.
struct RecordingTransport {
    std::shared_ptr<std::vector<HttpCall>> calls = std::make_shared<std::vector<HttpCall>>();

    HttpClient::Transport transport() const
    {
        return [calls = calls](HttpCall call) -> QCoro::Task<HttpResponse> {
            calls->push_back(call);
            const QString path = call.url.path();
            HttpResponse response;
            response.status = 200;
            if (path.endsWith(QLatin1String("accounts:signInWithPassword"))) {
                response.body = R"({"localId":"u1","email":"owner@example.com","idToken":"id-1",)"
                                R"("refreshToken":"refresh-1","expiresIn":"3600"})";
            } else if (path.endsWith(QLatin1String("accounts:lookup"))) {
                response.body = R"({"users":[{"localId":"u1","email":"owner@example.com"}]})";
            } else if (path.endsWith(QLatin1String("/v1/token"))) {
                response.body = R"({"id_token":"id-2","refresh_token":"refresh-2","expires_in":"3600",)"
                                R"("user_id":"u1"})";
            } else if (path.contains(QLatin1String("/documents/"))) {
                response.body = R"({"name":"projects/p/databases/(default)/documents/companies/c1","fields":{},)"
                                R"("createTime":"2026-01-01T00:00:00Z","updateTime":"2026-01-01T00:00:00Z"})";
            } else if (path.contains(QLatin1String("/o/"))) {
                response.body = R"({"name":"images/a.png","bucket":"b","contentType":"image/png","size":"3"})";
            } else if (path.endsWith(QLatin1String("/query"))) {
                response.body = R"({"hits":[],"nbHits":0,"page":0,"nbPages":0})";
            } else {
                response.body = "{}";
            }
            co_return response;
        };
    }

    // The one call whose URL starts with `prefix`; fails the test when there is none.
    HttpCall callTo(const QString& prefix) const
    {
        for (const HttpCall& call : *calls) {
            if (call.url.toString(QUrl::FullyEncoded).startsWith(prefix)) {
                return call;
            }
        }
        ADD_FAILURE() << "no call to " << prefix.toStdString();
        return {};
    }
};

struct Layout {
    const char* name;
    QString backendVariable; // MEROVIN_BACKEND_URL
};

void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.name;
}

class ServiceHosts : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override { HttpClient::setTransportForTesting(recorder_.transport()); }
    void TearDown() override
    {
        FirebaseApp::instance().reset();
        AuthEndpoints::resetForTesting();
        HttpClient::setTransportForTesting({});
    }

    RecordingTransport recorder_;
};

// Every client of the program, once each, through the recorder: identity and secure token, document store,
// storage, member search, app REST API, web app.
TEST_P(ServiceHosts, EachServiceIsReachedAtItsHostWithItsPathAndCredentials)
{
    const DeploymentSettings deployment = sampleDeployment();
    const QString sandbox = GetParam().backendVariable;
    const bool local = !sandbox.isEmpty();
    const FirebaseOptions options = FirebaseOptions::resolve(deployment, sandbox);
    AuthEndpoints::setForTesting(AuthEndpoints::resolve(deployment, sandbox));
    const SearchOptions search = SearchOptions::resolve(deployment, sandbox);

    FirebaseApp& app = FirebaseApp::instance();
    test::runTask(app.initialize(options, nullptr));
    test::runTask(app.auth().signInWithEmailAndPassword("owner@example.com", "secret"));
    EXPECT_EQ(test::runTask(app.auth().getIdToken(true)), "id-2");
    test::runTask(app.firestore().doc("companies/c1").get(firestore::Source::server));
    test::runTask(app.storage().getMetadata("images/a.png"));
    const CloudClients clients(app);
    test::runTask(makeMemberSearchClient(clients, search)->search(search::SearchRequest{}));
    test::runTask(AuthedHttp::collaborator(std::nullopt, AuthedHttp::fixedToken(QStringLiteral("id-2")))
                      .get(QStringLiteral("/companies")));

    const QString key = QStringLiteral("?key=") + deployment.apiKey;
    const QString identity = local ? sandbox + QStringLiteral("/identitytoolkit.googleapis.com")
                                   : QStringLiteral("https://identitytoolkit.googleapis.com");
    const QString secureToken = local ? sandbox + QStringLiteral("/securetoken.googleapis.com")
                                      : QStringLiteral("https://securetoken.googleapis.com");
    const QString documents = (local ? sandbox : QStringLiteral("https://firestore.googleapis.com")) +
                              QStringLiteral("/v1/projects/") + deployment.projectId +
                              QStringLiteral("/databases/(default)/documents/companies/c1");
    const QString storage = (local ? sandbox : QStringLiteral("https://firebasestorage.googleapis.com")) +
                            QStringLiteral("/v0/b/") + deployment.storageBucket + QStringLiteral("/o/images%2Fa.png");
    const QString searchHost = local ? sandbox
                                     : QStringLiteral("https://") + deployment.searchApplicationId.toLower() +
                                           QStringLiteral("-dsn.algolia.net");
    const QString api = local ? sandbox : deployment.backendHost;

    const HttpCall signIn = recorder_.callTo(identity + QStringLiteral("/v1/accounts:signInWithPassword") + key);
    EXPECT_FALSE(signIn.headers.contains("Authorization"));
    recorder_.callTo(secureToken + QStringLiteral("/v1/token") + key);
    EXPECT_EQ(recorder_.callTo(documents).headers.value("Authorization"), QByteArray("Bearer id-2"));
    EXPECT_EQ(recorder_.callTo(storage).headers.value("Authorization"), QByteArray("Firebase id-2"));
    const HttpCall query = recorder_.callTo(searchHost + QStringLiteral("/1/indexes/members/query"));
    EXPECT_EQ(query.headers.value("X-Algolia-Application-Id"), deployment.searchApplicationId.toUtf8());
    EXPECT_EQ(query.headers.value("X-Algolia-API-Key"), deployment.searchApiKey.toUtf8());
    // The person's ID token goes to the sandbox alone, never to the hosted search service.
    EXPECT_EQ(query.headers.value("X-Merovin-Id-Token"), local ? QByteArray("id-2") : QByteArray());
    EXPECT_EQ(recorder_.callTo(api + QStringLiteral("/api/companies")).headers.value("Authorization"),
              QByteArray("Bearer id-2"));

    EXPECT_EQ(UpdateService::defaultManifestUrl().toString(),
              (local ? sandbox : deployment.webHost) + QStringLiteral("/desktop/version"));
    EXPECT_EQ(AuthEndpoints::current().passApiUrl, local ? sandbox : deployment.passApiHost);
    EXPECT_EQ(AuthEndpoints::current().googleClientId, deployment.googleClientId);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ServiceHosts,
                         ::testing::Values(Layout{"PublicHosts", QString()},
                                           Layout{"OneSandbox", QStringLiteral("http://127.0.0.1:8080")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceHostsOfABuildWithoutDeployment, EverythingStaysOnTheLocalSandbox)
{
    const DeploymentSettings none;
    const FirebaseOptions options = FirebaseOptions::resolve(none, QString());
    EXPECT_EQ(options.identityToolkitUrl(), QStringLiteral("http://127.0.0.1:8080/identitytoolkit.googleapis.com"));
    EXPECT_EQ(options.storageUrl(), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(options.projectId, QStringLiteral("merovin-sandbox"));
    const AuthEndpoints endpoints = AuthEndpoints::resolve(none, QStringLiteral("not a url"));
    for (const QString& url : {endpoints.backendUrl, endpoints.webAppUrl, endpoints.passApiUrl,
                               SearchOptions::resolve(none, QString()).baseUrl}) {
        EXPECT_EQ(url, QStringLiteral("http://127.0.0.1:8080"));
    }
    // A deployment with an unusable variable keeps its public hosts rather than guessing a sandbox.
    EXPECT_EQ(AuthEndpoints::resolve(sampleDeployment(), QStringLiteral("127.0.0.1:8080")).backendUrl,
              sampleDeployment().backendHost);
}

// The geocoder has a deployment setting of its own, by default the back end's /geocoder; a sandbox answers it
// at its own address.
TEST(ServiceHostsOfTheGeocoder, TheDeploymentsSettingElseTheBackEndsPathElseTheSandbox)
{
    DeploymentSettings ownHost = sampleDeployment();
    ownHost.geocoderHost = QStringLiteral("https://geo.example.com/v1");
    DeploymentSettings noHost = sampleDeployment();
    noHost.geocoderHost.clear();
    const struct {
        const char* name;
        DeploymentSettings deployment;
        QString variable;
        QString expected;
    } cases[] = {
        {"own host", ownHost, QString(), QStringLiteral("https://geo.example.com/v1")},
        {"back end's path", noHost, QString(), noHost.backendHost + QStringLiteral("/geocoder")},
        {"sandbox over a deployment", ownHost, QStringLiteral("http://127.0.0.1:43123"),
         QStringLiteral("http://127.0.0.1:43123/geocoder")},
        {"no deployment", DeploymentSettings(), QString(), QStringLiteral("http://127.0.0.1:8080/geocoder")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocationEndpoints::resolve(c.deployment, c.variable).geocoderBaseUrl, c.expected) << c.name;
    }
}

} // namespace
} // namespace merovin
