#pragma once

#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QString>
#include <map>
#include <optional>
#include <string>

namespace merovin::sandbox {

// The app API's company endpoints, for callers who own the acting account (the API key, the account itself
// or a team member with the owner role): POST /api/companies {name} adds a company; POST /api/stripe/connect
// {mode, companyId} answers the address of the payment provider's stand-in authorisation page
// (/stripe-standin/authorize), whose authorise or refuse writes stripeConnect.<mode> or stripeConnect.error.
// <mode> on the company; POST /api/stripe/disconnect unlinks a mode; POST /api/company/<id>/fiscalization
// {p12Base64, password} opens the PKCS#12 container, stores its summary as the company's fiscalization and
// answers the certificate without the private key. Another account's company answers as a missing one.
class CompaniesApi {
public:
    CompaniesApi(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock)
        : documents_(documents), callers_(callers), clock_(clock)
    {
    }

    void setBaseUrl(QString baseUrl) { baseUrl_ = std::move(baseUrl); }

    // The answer for a request this API serves; none for any other path.
    std::optional<HttpResponse> handle(const HttpRequest& request, const QStringList& segments);

private:
    struct PendingConnect {
        std::string account;
        std::string companyId;
        std::string mode;
    };

    // The acting account when the caller owns it; else none with the refusal.
    std::optional<std::string> ownedAccount(const HttpRequest& request, HttpResponse& refusal);
    // The company of the account, none when missing or another account's.
    std::optional<StoredDocument> companyOf(const std::string& account, const std::string& companyId);
    HttpResponse create(const HttpRequest& request);
    HttpResponse connect(const HttpRequest& request);
    HttpResponse disconnect(const HttpRequest& request);
    HttpResponse authorizePage(const HttpRequest& request);
    HttpResponse fiscalization(const HttpRequest& request, const std::string& companyId);
    void writeFields(StoredDocument document, const firestore::Map& dottedFields,
                     const std::vector<std::string>& removed);

    DocumentStore& documents_;
    CallerResolver& callers_;
    const SandboxClock& clock_;
    QString baseUrl_;
    std::map<std::string, PendingConnect> pending_; // by state
};

} // namespace merovin::sandbox
