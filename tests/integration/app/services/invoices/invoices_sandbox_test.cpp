#include "app/config/auth_endpoints.h"
#include "app/services/companies/company_service.h"
#include "app/services/invoices/invoice_service.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <gtest/gtest.h>

namespace merovin::test {
namespace {

using firestore::Map;

// The invoice list and cancellations against the sandbox, as a fresh owner with one company.
class InvoicesOnSandbox : public SandboxSuite {
protected:
    void SetUp() override
    {
        if (sandbox_->isExternal()) {
            GTEST_SKIP() << "needs the sandbox's admin endpoints";
        }
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        auth_ = newLogin(&uid_);
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        settings.pollIntervalMs = 50;
        settings.requestTimeoutMs = 5000;
        db_ = std::make_unique<firestore::Firestore>(settings, auth_->idTokenProvider());
        companyId_ = runTask(CompanyService::createCompany(api(), QStringLiteral("Kavana")));
    }
    void TearDown() override { AuthEndpoints::resetForTesting(); }

    AuthedHttp api() const
    {
        auth::FirebaseAuth* auth = auth_.get();
        const AuthedHttp::IdTokenSource tokens = [auth]() -> QCoro::Task<std::optional<QString>> {
            co_return QString::fromStdString(co_await auth->getIdToken());
        };
        return AuthedHttp::collaborator(uid_, tokens);
    }

    // Issues an invoice of two monthly passes at 25.00 as the back end does after a sale.
    QString issue(const QString& account)
    {
        const Json body{
            {"accountId", account.toStdString()},
            {"companyId", companyId_.toStdString()},
            {"items",
             Json::array({{{"description", "Monthly pass"}, {"quantity", 2}, {"unitPrice", 2500}, {"vatRate", 25}}})}};
        HttpClient http;
        const HttpResponse answer =
            runTask(http.postJson(QUrl(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/issueInvoice")), body,
                                  HttpHeaders{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}}));
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return QString::fromStdString(jsonString(answer.jsonBody().value_or(Json::object()), "invoiceId", ""));
    }

    std::unique_ptr<auth::FirebaseAuth> auth_;
    std::unique_ptr<firestore::Firestore> db_;
    QString uid_;
    QString companyId_;
};

TEST_F(InvoicesOnSandbox, IssuedInvoicesListNewestFirstWithTheirPdf)
{
    const QString first = issue(uid_);
    const QString second = issue(uid_);
    const QList<FiscalizedInvoice> invoices = runTask(InvoiceService::invoicesOf(db_.get(), uid_));
    ASSERT_EQ(invoices.size(), 2);
    EXPECT_EQ(invoices[0].id, second);
    EXPECT_EQ(invoices[1].id, first);
    const FiscalizedInvoice& invoice = invoices[1];
    EXPECT_EQ(invoice.companyId, companyId_);
    EXPECT_DOUBLE_EQ(invoice.amount, 50);
    ASSERT_EQ(invoice.items.size(), 1);
    EXPECT_DOUBLE_EQ(invoice.items[0].totalAmount, 50);
    EXPECT_DOUBLE_EQ(invoice.items[0].vatAmount, 10);
    EXPECT_FALSE(invoice.isFiscalized()) << "the company has no certificate";
    EXPECT_FALSE(invoice.storagePath.isEmpty());
    EXPECT_TRUE(invoice.createdAtMs.has_value());
    EXPECT_THROW(runTask(db_->collection("invoices").doc(first.toStdString()).update(Map{{"amount", 1}})),
                 firestore::FirestoreError)
        << "the console never writes invoices";
}

TEST_F(InvoicesOnSandbox, ACancellationLinksBothWaysAndASecondIsRefused)
{
    const QString id = issue(uid_);
    runTask(InvoiceService::createStorno(api(), id));
    const QList<FiscalizedInvoice> invoices = runTask(InvoiceService::invoicesOf(db_.get(), uid_));
    ASSERT_EQ(invoices.size(), 2);
    const FiscalizedInvoice& storno = invoices[0];
    const FiscalizedInvoice& original = invoices[1];
    EXPECT_TRUE(storno.isStorno);
    EXPECT_EQ(storno.originalInvoiceId, id);
    EXPECT_EQ(original.stornoInvoiceId, storno.id);
    EXPECT_DOUBLE_EQ(storno.amount, -50);
    EXPECT_EQ(storno.items[0].quantity, -2);
    EXPECT_FALSE(storno.canCreateStorno());
    EXPECT_FALSE(original.canCreateStorno());

    try {
        runTask(InvoiceService::createStorno(api(), id));
        FAIL() << "a second cancellation was accepted";
    } catch (const InvoiceStornoError& error) {
        EXPECT_STREQ(error.what(), "This invoice cannot be cancelled again");
    }
    EXPECT_THROW(runTask(InvoiceService::createStorno(api(), storno.id)), InvoiceStornoError);
    EXPECT_THROW(runTask(InvoiceService::createStorno(api(), QStringLiteral("missing"))), InvoiceStornoError);
}

} // namespace
} // namespace merovin::test
