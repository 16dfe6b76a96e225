#pragma once

#include "tools/sandbox/admin/admin_service.h"
#include "tools/sandbox/api/pass_api.h"
#include "tools/sandbox/api/sign_in_api.h"
#include "tools/sandbox/auth/account_store.h"
#include "tools/sandbox/auth/auth_service.h"
#include "tools/sandbox/auth/password_hasher.h"
#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sqlite_database.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_service.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/search/search_service.h"
#include "tools/sandbox/storage/object_store.h"
#include "tools/sandbox/storage/storage_service.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace merovin::sandbox {

struct SandboxOptions {
    QString dataDirectory;
    QString projectId = QStringLiteral("merovin-sandbox");
    QStringList apiKeys;
    QString searchApplicationId;
    QString searchApiKey;
    int passwordIterations = PasswordHasher::kDefaultIterations;
};

// Every service of the sandbox over one database, and the routing of requests to them.
class SandboxApp {
public:
    explicit SandboxApp(const SandboxOptions& options);
    SandboxApp(const SandboxOptions& options, std::unique_ptr<SandboxClock> clock);

    HttpResponse handle(const HttpRequest& request);
    void setBaseUrl(const QString& baseUrl)
    {
        m_auth.setBaseUrl(baseUrl);
        m_signIn.setBaseUrl(baseUrl);
    }

    // Loads the seed file unless the data folder already holds accounts or documents; true when loaded.
    bool seedIfEmpty(const QString& seedFile);

    SandboxClock& clock() { return *m_clock; }
    const TokenIssuer& tokens() const { return m_tokens; }
    AccountStore& accounts() { return m_accounts; }
    DocumentStore& documents() { return m_documents; }
    AuthService& auth() { return m_auth; }
    DocumentService& documentService() { return m_documentService; }
    ObjectStore& objects() { return m_objects; }
    // The admin key as the X-Sandbox-Admin-Key header carries it (the text of DIR/admin.key).
    QByteArray adminKey() const { return m_adminKey; }

private:
    std::unique_ptr<SandboxClock> m_clock;
    SqliteDatabase m_db;
    QByteArray m_adminKey;
    AccountStore m_accounts;
    DocumentStore m_documents;
    ObjectStore m_objects;
    PasswordHasher m_hasher;
    TokenIssuer m_tokens;
    CallerResolver m_callers;
    AuthService m_auth;
    DocumentService m_documentService;
    StorageService m_storage;
    SearchService m_search;
    AdminService m_admin;
    SignInApi m_signIn;
    PassApi m_passApi;
};

} // namespace merovin::sandbox
