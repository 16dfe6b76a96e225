/*
 * Exercises company creation, business data, deletion, payment-account linking and certificate
 * upload against the sandbox's real request handling. Each test signs up a new owner, then works
 * along two paths: service calls go through AuthedHttp with that owner's id token, while documents
 * are read and written through a Firestore client using the same account. Most checks read the
 * document back after a call, because the server writes part of the data itself. Several also
 * confirm that a direct client write to server-owned fields is refused.
 */
#include "app/config/auth_endpoints.h"
#include "app/models/user_certificate_data.h"
#include "app/providers/account_source.h"
#include "app/providers/companies_live_list.h"
#include "app/services/companies/certificate_upload.h"
#include "app/services/companies/company_service.h"
#include "app/services/companies/stripe_service.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"
#include "tools/sandbox/api/pkcs12_reader.h"

#include <QDateTime>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin::test {
namespace {

using firestore::Map;

// 24 * 60 * 60 * 1000 = 86400000 ms. The LL suffix makes the arithmetic 64-bit; the 200 days used
// below come to 17280000000 ms, which does not fit in 32 bits.
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

// The company service, the payment-account stand-in and the certificate upload against the sandbox, as a
// fresh owner.
class CompaniesOnSandbox : public SandboxSuite {
protected:
    void SetUp() override
    {
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        auth_ = std::make_unique<auth::FirebaseAuth>(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(BackendService::auth), sandbox_->apiKey()), nullptr);
        // A random address gives each test an account of its own, so companies left by earlier
        // tests in the shared sandbox don't show up in its results.
        const std::string email = firestore::Firestore::newDocumentId() + "@test.example";
        uid_ = QString::fromStdString(runTask(auth_->createUserWithEmailAndPassword(email, "secret-pass")).uid);
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        // Polling every 50 ms lets live changes arrive well within the 5-second wait of the list
        // test.
        settings.pollIntervalMs = 50;
        settings.requestTimeoutMs = 5000;
        db_ = std::make_unique<firestore::Firestore>(settings, auth_->idTokenProvider());
    }
    void TearDown() override { AuthEndpoints::resetForTesting(); }

    AuthedHttp api() const
    {
        // The lambda copies the raw pointer instead of capturing this or a reference to the local.
        // The returned object may outlive this call, but must not be used after auth_ is gone. The
        // token is asked for whenever the source is called, not fixed at creation.
        auth::FirebaseAuth* auth = auth_.get();
        const AuthedHttp::IdTokenSource tokens = [auth]() -> QCoro::Task<std::optional<QString>> {
            co_return QString::fromStdString(co_await auth->getIdToken());
        };
        return AuthedHttp::collaborator(uid_, tokens);
    }

    // Reads the stored document afresh on each call. A deleted company comes back as an empty map,
    // which the deletion test relies on.
    Map company(const QString& id) { return runTask(db_->collection("companies").doc(id.toStdString()).get()).data(); }

    std::unique_ptr<auth::FirebaseAuth> auth_;
    // Declared after auth_, so it is destroyed first: its requests take their tokens from auth_.
    std::unique_ptr<firestore::Firestore> db_;
    QString uid_;
};

TEST_F(CompaniesOnSandbox, AddedCompaniesArriveInTheLiveListOldestFirst)
{
    SettableAccountSource account;
    account.setState({uid_, std::nullopt, uid_, false, {}});
    CompaniesLiveList list(db_.get());
    // Started before any company exists, so both entries must arrive as live changes and not
    // through a first load. The account source is declared earlier and so outlives the list that
    // points to it.
    list.initialize(&account);
    const QString first = runTask(CompanyService::createCompany(api(), QStringLiteral("Kavana")));
    const QString second = runTask(CompanyService::createCompany(api(), QStringLiteral("Teretana")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.companies().size() == 2; }, 5000));
    EXPECT_EQ(list.companies()[0].id, first);
    EXPECT_EQ(list.companies()[1].id, second);
    EXPECT_EQ(list.companies()[1].userId, uid_);
    EXPECT_FALSE(list.failure().has_value());
}

TEST_F(CompaniesOnSandbox, SavingBusinessDataKeepsKeysOthersWrote)
{
    const QString id = runTask(CompanyService::createCompany(api(), QStringLiteral("Kavana")));
    // The dotted path writes a single key inside businessInfo. Saving must merge into that map;
    // replacing it whole would lose registryCourt, which the last check looks for.
    runTask(db_->collection("companies").doc(id.toStdString()).update(Map{{"businessInfo.registryCourt", "Zagreb"}}));
    const Map business{{"legalBusinessName", "Kavana d.o.o."},
                       {"address", Map{{"city", "Zagreb"}, {"country", "Croatia"}}},
                       {"updatedAt", firestore::Value::serverTimestamp()}};
    runTask(CompanyService::updateBusinessInfo(db_.get(), id, business, 1234));
    const Company saved = Company::fromFirestore(company(id), id);
    EXPECT_EQ(saved.legalBusinessName(), QStringLiteral("Kavana d.o.o."));
    EXPECT_EQ(saved.country(), QStringLiteral("Croatia"));
    // The value is the 1234 passed as an argument, not the server timestamp that the business map
    // carries in its own updatedAt.
    EXPECT_EQ(saved.updatedMs, 1234);
    const firestore::Value* kept = saved.businessInfo->find("registryCourt");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->asString(), "Zagreb");
}

TEST_F(CompaniesOnSandbox, ACompanyALocationNamesIsNotDeleted)
{
    const QString named = runTask(CompanyService::createCompany(api(), QStringLiteral("Named")));
    const QString free = runTask(CompanyService::createCompany(api(), QStringLiteral("Free")));
    // The companyId of this location is what makes the first company count as in use. The other
    // one has no such reference and can be deleted.
    runTask(db_->collection("locations")
                .doc(firestore::Firestore::newDocumentId())
                .set(Map{{"userId", uid_.toStdString()}, {"name", "Ilica"}, {"companyId", named.toStdString()}}));
    EXPECT_THROW(runTask(CompanyService::deleteCompany(db_.get(), named, uid_)), CompanyInUseError);
    // The refusal must come before anything is removed, so the document is still there in full.
    EXPECT_FALSE(company(named).empty());
    runTask(CompanyService::deleteCompany(db_.get(), free, uid_));
    EXPECT_TRUE(company(free).empty());
}

TEST_F(CompaniesOnSandbox, ConnectAuthoriseSwitchAndDisconnectOnTheStandIn)
{
    const QString id = runTask(CompanyService::createCompany(api(), QStringLiteral("Kavana")));
    const StripeService stripe(db_.get(), api());
    const QUrl address = runTask(stripe.getConnectUrl(QStringLiteral("test"), id));
    ASSERT_TRUE(isOpenableConnectUrl(address));
    HttpClient browser;
    QUrl authorise = address;
    // Adds the choice a person would make on the authorisation page. setQuery replaces the whole
    // query, so the existing one is put in front; it ties the request to this company and mode.
    authorise.setQuery(address.query() + QStringLiteral("&decision=authorize"));
    EXPECT_EQ(runTask(browser.get(authorise)).status, 200);
    // Read again because the link is written by the server when the page is answered, not by this
    // client.
    const Company connected = Company::fromFirestore(company(id), id);
    ASSERT_TRUE(connected.connectedAccountId(QStringLiteral("test")).has_value());
    EXPECT_TRUE(modeTakesPayments(&*connected.stripeConnect, QStringLiteral("test")));

    EXPECT_TRUE(runTask(stripe.setActiveMode(QStringLiteral("live"), id)));
    EXPECT_TRUE(company(id).find("stripeConnect")->asMap().find("livemode")->asBool());
    // A client may not write the connection itself.
    EXPECT_THROW(runTask(db_->collection("companies")
                             .doc(id.toStdString())
                             .update(Map{{"stripeConnect.live.connectedAccountId", "acct_forged"}})),
                 firestore::FirestoreError);

    const QUrl refused = runTask(stripe.getConnectUrl(QStringLiteral("live"), id));
    QUrl refuse = refused;
    refuse.setQuery(refused.query() + QStringLiteral("&decision=refuse"));
    runTask(browser.get(refuse));
    const Company failed = Company::fromFirestore(company(id), id);
    // The refusal is recorded under live alone, so the mode that was connected earlier shows no
    // error.
    EXPECT_TRUE(connectErrorOf(&*failed.stripeConnect, QStringLiteral("live")).has_value());
    EXPECT_FALSE(connectErrorOf(&*failed.stripeConnect, QStringLiteral("test")).has_value());

    EXPECT_TRUE(runTask(stripe.disconnect(QStringLiteral("test"), id)));
    EXPECT_FALSE(Company::fromFirestore(company(id), id).connectedAccountId(QStringLiteral("test")).has_value());
    // The result tells whether something was unlinked: true the first time, and false on a repeat,
    // which is not an error.
    EXPECT_FALSE(runTask(stripe.disconnect(QStringLiteral("test"), id))) << "nothing left to unlink";
}

TEST_F(CompaniesOnSandbox, CertificateOpensOnlyWithItsPasswordAndOnlyForOwnCompanies)
{
    const QString id = runTask(CompanyService::createCompany(api(), QStringLiteral("Kavana")));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The validity runs from one day ago to 200 days ahead, so the present lies inside it and
    // isValid can be expected. The password has spaces at both ends, which have to reach the
    // server unchanged.
    const QByteArray container =
        sandbox::makeTestPkcs12("Kavana d.o.o.", "69435151530", now - kDayMs, now + 200 * kDayMs, " pass word ");
    ASSERT_FALSE(container.isEmpty());
    try {
        runTask(parsePkcs12(api(), container, QStringLiteral("pass word"), id));
        FAIL() << "a trimmed password does not open it";
    } catch (const std::exception& error) {
        // Compares the start of the message alone, as the reason after the status is the server's
        // wording.
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .startsWith(QStringLiteral("Failed to parse PKCS#12: Exception: HTTP 400: ")))
            << error.what();
    }
    // A failed attempt must leave no certificate summary on the company.
    EXPECT_FALSE(company(id).contains("fiscalization"));
    const Pkcs12Result result = runTask(parsePkcs12(api(), container, QStringLiteral(" pass word "), id));
    EXPECT_TRUE(result.details.subject.contains(QStringLiteral("Kavana d.o.o.")));
    const UserCertificateData stored = UserCertificateData::fromMap(company(id).find("fiscalization")->asMap());
    EXPECT_TRUE(stored.isValid);
    EXPECT_EQ(stored.oib, QStringLiteral("69435151530"));
    EXPECT_EQ(stored.companyName, QStringLiteral("Kavana d.o.o."));
    // Container and password are right here, so the company id, which is not one of this owner's,
    // is the sole cause of the refusal.
    EXPECT_THROW(runTask(parsePkcs12(api(), container, QStringLiteral(" pass word "), QStringLiteral("someone-else"))),
                 std::exception);
    // A client may remove the summary but not write one.
    const firestore::DocumentReference document = db_->collection("companies").doc(id.toStdString());
    EXPECT_THROW(runTask(document.update(Map{{"fiscalization.isValid", false}})), firestore::FirestoreError);
    runTask(document.update(Map{{"fiscalization", firestore::Value::deleteField()}}));
    EXPECT_FALSE(company(id).contains("fiscalization"));
}

} // namespace
} // namespace merovin::test
