/*
 * Runs the invoice service against a sandbox back end and document store: listing, filtering by
 * month, counting months and cancelling. Set-up logs in a new user, opens the document store with
 * that user's token and creates a company, which every issued invoice names. Tests issue invoices
 * through the sandbox's admin endpoint and read them back through the service. The month test also
 * moves the sandbox's clock and the desk's clock together, so that issue dates fall exactly where
 * it needs them.
 */
#include "app/config/auth_endpoints.h"
#include "app/services/companies/company_service.h"
#include "app/services/invoices/invoice_service.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/local_zone.h"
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
        // The endpoints must point at the sandbox before the company is created below, and api()
        // needs the login and its uid_ as well, so the order of these steps matters.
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

    // The token source holds a plain pointer to auth_ and asks it for a token when called, so the
    // returned object must not be used after the fixture is gone.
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
        // The unit price is in hundredths: 2500 is 25.00, and two passes make 50.00.
        const Json body{
            {"accountId", account.toStdString()},
            {"companyId", companyId_.toStdString()},
            {"items",
             Json::array({{{"description", "Monthly pass"}, {"quantity", 2}, {"unitPrice", 2500}, {"vatRate", 25}}})}};
        HttpClient http;
        const HttpResponse answer =
            runTask(http.postJson(QUrl(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/issueInvoice")), body,
                                  HttpHeaders{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}}));
        // ASSERT can't be used in a function that returns a value, so a failed issue is recorded
        // here and the test goes on, with an empty ID if the answer holds none.
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return QString::fromStdString(jsonString(answer.jsonBody().value_or(Json::object()), "invoiceId", ""));
    }

    // db_ is declared after auth_ and so destroyed before it, as it uses a token provider that
    // comes from auth_.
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
    // The later invoice comes first.
    EXPECT_EQ(invoices[0].id, second);
    EXPECT_EQ(invoices[1].id, first);
    const FiscalizedInvoice& invoice = invoices[1];
    EXPECT_EQ(invoice.companyId, companyId_);
    EXPECT_DOUBLE_EQ(invoice.amount, 50);
    ASSERT_EQ(invoice.items.size(), 1);
    EXPECT_DOUBLE_EQ(invoice.items[0].totalAmount, 50);
    // VAT is contained in the price: at 25 %, 50 is 40 net plus 10 VAT. Added on top it would be
    // 12.50.
    EXPECT_DOUBLE_EQ(invoice.items[0].vatAmount, 10);
    EXPECT_FALSE(invoice.isFiscalized()) << "the company has no certificate";
    EXPECT_FALSE(invoice.storagePath.isEmpty());
    EXPECT_TRUE(invoice.createdAtMs.has_value());
    // The write is tried with the owner's own login, and the store still refuses it.
    EXPECT_THROW(runTask(db_->collection("invoices").doc(first.toStdString()).update(Map{{"amount", 1}})),
                 firestore::FirestoreError)
        << "the console never writes invoices";
}

// Keeps the order of the list, so comparing the IDs checks the sorting too.
QStringList idsOf(const QList<FiscalizedInvoice>& invoices)
{
    QStringList ids;
    for (const FiscalizedInvoice& invoice : invoices) {
        ids << invoice.id;
    }
    return ids;
}

// Invoices issued at a month's first instant and in its last second in the desk's zone, and at the next
// month's first instant, are each listed and counted in the month of their issue only.
TEST_F(InvoicesOnSandbox, AnInvoiceIsInTheMonthOfItsIssueOnly)
{
    // Far from the process's zone and from UTC, so that a month of either would cut elsewhere.
    ScopedLocalZone zone(QByteArray("Pacific/Auckland"));
    // Advancing by zero moves nothing and only reads the sandbox's present time.
    qint64 now = postAdmin(QStringLiteral("clock"), {{"advanceMs", 0}}).jsonBody().value_or(Json::object())["nowMs"];
    // The desk's clock moves with the sandbox's, so that its sign-in stays fresh.
    FakeClock clock(now);
    ScopedClockOverride override(clock);
    // The sandbox's clock runs on from where it is moved to, by the few milliseconds an answer takes.
    const auto issueAt = [&](qint64 ms) {
        // Moves both clocks by the distance from the last target, not from the sandbox's actual
        // time, which has run on a little since. The invoice is therefore issued at ms or slightly
        // later, not before it.
        postAdmin(QStringLiteral("clock"), {{"advanceMs", ms - now}});
        clock.advance(ms - now);
        now = ms;
        return issue(uid_);
    };
    // The end of a month is the first instant of the next, so holding() of an end gives the
    // following month. With now in mid-May, current is May, month is June and after is July; the
    // invoices then fall on 1 June 00:00:00, 30 June 23:59:59 and 1 July 00:00:00. Starting from
    // the month after the present one means the clocks only go forward.
    const InvoiceMonth current = InvoiceMonth::holding(now);
    const InvoiceMonth month = InvoiceMonth::holding(current.end().toMSecsSinceEpoch());
    const InvoiceMonth after = InvoiceMonth::holding(month.end().toMSecsSinceEpoch());
    const QString first = issueAt(month.start().toMSecsSinceEpoch());
    // One second before the end leaves room for the sandbox's clock to run on without crossing
    // into the next month.
    const QString last = issueAt(month.end().toMSecsSinceEpoch() - 1000);
    const QString next = issueAt(month.end().toMSecsSinceEpoch());

    const QList<FiscalizedInvoice> inMonth = runTask(InvoiceService::invoicesOf(db_.get(), uid_, std::nullopt, month));
    EXPECT_EQ(idsOf(inMonth), (QStringList{last, first}));
    ASSERT_EQ(inMonth.size(), 2);
    // Makes sure the invoice really was issued in the last second, so that the boundary is what
    // gets checked.
    EXPECT_GE(*inMonth[0].createdAtMs, month.end().toMSecsSinceEpoch() - 1000);
    // The company filter and the month filter work together here; without a company ID the list
    // covers the whole account.
    EXPECT_EQ(idsOf(runTask(InvoiceService::invoicesOf(db_.get(), uid_, companyId_, after))), QStringList{next});
    EXPECT_TRUE(runTask(InvoiceService::invoicesOf(db_.get(), uid_, std::nullopt, current)).isEmpty());
    EXPECT_EQ(idsOf(runTask(InvoiceService::invoicesOf(db_.get(), uid_))), (QStringList{next, last, first}));

    const QList<InvoiceMonth> months = runTask(InvoiceService::monthsOf(db_.get(), uid_, QStringLiteral("en_US")));
    // The present month has no invoices and is not listed; the others come newest first.
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[0].key(), after.key());
    EXPECT_EQ(months[0].count, 1);
    EXPECT_EQ(months[1].key(), month.key());
    EXPECT_EQ(months[1].count, 2);
    // The label takes its month name from the language passed to monthsOf, for example "June
    // 2025", not from the process's locale.
    EXPECT_EQ(months[1].label,
              QStringLiteral("%1 %2").arg(QLocale(QLocale::English).monthName(month.month)).arg(month.year));
}

TEST_F(InvoicesOnSandbox, ACancellationLinksBothWaysAndASecondIsRefused)
{
    const QString id = issue(uid_);
    runTask(InvoiceService::createStorno(api(), id));
    const QList<FiscalizedInvoice> invoices = runTask(InvoiceService::invoicesOf(db_.get(), uid_));
    ASSERT_EQ(invoices.size(), 2);
    // The cancellation was issued later, so it heads the list.
    const FiscalizedInvoice& storno = invoices[0];
    const FiscalizedInvoice& original = invoices[1];
    EXPECT_TRUE(storno.isStorno);
    EXPECT_EQ(storno.originalInvoiceId, id);
    EXPECT_EQ(original.stornoInvoiceId, storno.id);
    // A cancellation repeats the invoice with the signs turned: 50 becomes -50 and the quantity 2
    // becomes -2.
    EXPECT_DOUBLE_EQ(storno.amount, -50);
    EXPECT_EQ(storno.items[0].quantity, -2);
    // Neither can be cancelled: one is itself a cancellation and the other already has one.
    EXPECT_FALSE(storno.canCreateStorno());
    EXPECT_FALSE(original.canCreateStorno());

    // The text is compared as well as the type, hence the catch block. FAIL returns from the test
    // and does not throw, so the catch can't swallow it.
    try {
        runTask(InvoiceService::createStorno(api(), id));
        FAIL() << "a second cancellation was accepted";
    } catch (const InvoiceStornoError& error) {
        EXPECT_STREQ(error.what(), "This invoice cannot be cancelled again");
    }
    // The back end is asked directly here, so the refusal doesn't depend on canCreateStorno().
    EXPECT_THROW(runTask(InvoiceService::createStorno(api(), storno.id)), InvoiceStornoError);
    EXPECT_THROW(runTask(InvoiceService::createStorno(api(), QStringLiteral("missing"))), InvoiceStornoError);
}

} // namespace
} // namespace merovin::test
