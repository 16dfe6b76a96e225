#pragma once

#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/storage/object_store.h"

#include <QString>

namespace merovin::sandbox {

// The app API's account endpoints that follow sign-up: the default company (/api/companies/ensure-default),
// the wallet issuer (/api/google/issuer, by API key), the company register (/api/companies/lookup, a small
// built-in register), the profile photo (/api/auth/profile/photo, images up to 5 MB) and the desk's update manifest
// (/desktop/version) with its installer. Callers prove themselves with a bearer ID token or the API key.
class AccountSetupApi {
public:
    static constexpr qint64 kMaxPhotoBytes = 5 * 1024 * 1024;
    static constexpr const char* kManifestVersion = "9.9.0";

    AccountSetupApi(const TokenIssuer& tokens, DocumentStore& documents, ObjectStore& objects,
                    const SandboxClock& clock, QString bucket);

    void setBaseUrl(QString baseUrl) { baseUrl_ = std::move(baseUrl); }

    // The answer for a request this API serves; none for any other path.
    std::optional<HttpResponse> handle(const HttpRequest& request, const QStringList& segments);

    // The installer the manifest offers (fixed bytes).
    static QByteArray installerBytes();

private:
    HttpResponse ensureDefaultCompany(const HttpRequest& request);
    HttpResponse googleIssuer(const HttpRequest& request);
    HttpResponse companyLookup(const HttpRequest& request);
    HttpResponse profilePhoto(const HttpRequest& request);
    HttpResponse manifest() const;
    // The caller's uid from the bearer token; empty when it is not valid.
    QString callerUid(const HttpRequest& request) const;
    void mergeFields(const std::string& path, const firestore::Map& fields);

    const TokenIssuer& tokens_;
    DocumentStore& documents_;
    ObjectStore& objects_;
    const SandboxClock& clock_;
    QString bucket_;
    QString baseUrl_;
};

} // namespace merovin::sandbox
