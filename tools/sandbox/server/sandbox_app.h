#pragma once

#include "platform/sqlite/sqlite_database.h"
#include "tools/sandbox/admin/admin_service.h"
#include "tools/sandbox/api/account_api.h"
#include "tools/sandbox/api/account_setup_api.h"
#include "tools/sandbox/api/ai_draft_api.h"
#include "tools/sandbox/api/analytics_api.h"
#include "tools/sandbox/api/api_faults.h"
#include "tools/sandbox/api/campaigns_api.h"
#include "tools/sandbox/api/companies_api.h"
#include "tools/sandbox/api/geocoder_api.h"
#include "tools/sandbox/api/invoices_api.h"
#include "tools/sandbox/api/location_api.h"
#include "tools/sandbox/api/membership_plans_api.h"
#include "tools/sandbox/api/memberships_api.h"
#include "tools/sandbox/api/meta_connect_api.h"
#include "tools/sandbox/api/pass_api.h"
#include "tools/sandbox/api/sign_in_api.h"
#include "tools/sandbox/api/stripe_prices_api.h"
#include "tools/sandbox/api/team_api.h"
#include "tools/sandbox/api/template_api.h"
#include "tools/sandbox/api/terminal_api.h"
#include "tools/sandbox/auth/account_store.h"
#include "tools/sandbox/auth/auth_service.h"
#include "tools/sandbox/auth/password_hasher.h"
#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_service.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/search/search_service.h"
#include "tools/sandbox/storage/object_store.h"
#include "tools/sandbox/storage/storage_service.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>

namespace merovin::sandbox {

struct SandboxOptions {
    QString dataDirectory;
    QString projectId = QStringLiteral("merovin-sandbox");
    QStringList apiKeys;
    QString searchApplicationId;
    QString searchApiKey;
    int passwordIterations = PasswordHasher::kDefaultIterations;
    // The pause between the AI draft endpoint's frames.
    int aiFrameDelayMs = 400;
    // The social providers the connection stand-in offers.
    QStringList metaProviders = {QStringLiteral("instagram"), QStringLiteral("facebook")};
};

// The database file of a data folder.
QString databaseFileOf(const QString& dataDirectory);

// The answer to a storage fault and the like: it names only the kind of failure.
HttpResponse internalErrorAnswer();

// Every service of the sandbox over one database, and the routing of requests to them.
class SandboxApp {
public:
    explicit SandboxApp(const SandboxOptions& options);
    SandboxApp(const SandboxOptions& options, std::unique_ptr<SandboxClock> clock);

    // Answers one request; suspends only while a password hash is made off the request thread.
    QCoro::Task<HttpResponse> handle(HttpRequest request);
    // True for a request that only reads documents or searches them, which a ReadReplica answers as well.
    static bool isRead(const HttpRequest& request);
    void setBaseUrl(const QString& baseUrl)
    {
        auth_.setBaseUrl(baseUrl);
        signIn_.setBaseUrl(baseUrl);
        accountSetup_.setBaseUrl(baseUrl);
        companies_.setBaseUrl(baseUrl);
        templateApi_.setBaseUrl(baseUrl);
        metaConnect_.setBaseUrl(baseUrl);
        storage_.setBaseUrl(baseUrl);
        baseUrl_ = baseUrl;
    }

    // Loads the seed file unless the data folder already holds accounts or documents; true when loaded.
    bool seedIfEmpty(const QString& seedFile);

    SandboxClock& clock() { return *clock_; }
    const SandboxClock& clock() const { return *clock_; }
    const TokenIssuer& tokens() const { return tokens_; }
    AccountStore& accounts() { return accounts_; }
    DocumentStore& documents() { return documents_; }
    // Starts reading the analytics of the folder's accounts on a worker; called once, before requests are served.
    void readAnalyticsAhead(const QString& dataDirectory) { analyticsApi_.readAhead(databaseFileOf(dataDirectory)); }
    AuthService& auth() { return auth_; }
    DocumentService& documentService() { return documentService_; }
    // For operations of services that live beside the app; add them before requests are served.
    AdminService& admin() { return admin_; }
    ObjectStore& objects() { return objects_; }
    // The admin key as the X-Sandbox-Admin-Key header carries it (the text of DIR/admin.key).
    QByteArray adminKey() const { return adminKey_; }

private:
    // The payment stand-in's admin operations (apiFault, stripePrices); none for the admin service's own.
    std::optional<HttpResponse> paymentAdmin(const HttpRequest& request, const QString& operation);
    // GET /api/verification/document/<id>: a short-lived link to the object "verification/<id>" of the
    // caller's account (else 404); the link (/sandbox/document/<token>) answers its bytes until it expires.
    HttpResponse verificationDocument(const HttpRequest& request, const QString& id);
    HttpResponse documentLink(const HttpRequest& request, const QString& token);

    struct DocumentLink {
        QString name;
        qint64 expiresMs = 0;
    };
    static constexpr qint64 kDocumentLinkLifetimeMs = 5 * 60 * 1000;

    std::unique_ptr<SandboxClock> clock_;
    // The status every pass creation answers while not 0 (set through the admin endpoints).
    std::atomic<int> passApiFailure_{0};
    SqliteDatabase db_;
    QByteArray adminKey_;
    AccountStore accounts_;
    DocumentStore documents_;
    ObjectStore objects_;
    PasswordHasher hasher_;
    TokenIssuer tokens_;
    CallerResolver callers_;
    AuthService auth_;
    DocumentService documentService_;
    StorageService storage_;
    SearchService search_;
    AdminService admin_;
    SignInApi signIn_;
    AccountApi account_;
    PassApi passApi_;
    AccountSetupApi accountSetup_;
    ApiFaults faults_;
    MembershipPlansApi membershipPlans_;
    CampaignsApi campaigns_;
    StripePricesApi stripePrices_;
    CompaniesApi companies_;
    InvoicesApi invoices_;
    LocationApi locationApi_;
    AnalyticsApi analyticsApi_{documents_, callers_, *clock_};
    GeocoderApi geocoder_;
    TemplateApi templateApi_;
    MetaConnectApi metaConnect_;
    AiDraftApi aiDraft_;
    TerminalApi terminalApi_;
    TeamApi teamApi_;
    MembershipsApi memberships_{documents_, callers_};
    QString baseUrl_;
    QString bucket_;
    std::map<QString, DocumentLink> documentLinks_;
};

} // namespace merovin::sandbox
