#pragma once

#include <QString>

namespace merovin {

struct DeploymentSettings;

// Where the hosted search service is and the build's search-only credentials: the application's own host
// for a deployment, the local sandbox otherwise (or when MEROVIN_BACKEND_URL names one).
struct SearchOptions {
    QString baseUrl; // the /1/indexes/... API lives under it
    QString applicationId;
    QString apiKey; // search-only; never logged
    // The local sandbox, which keeps each account's members to the person's ID token; the hosted service is
    // never sent the token.
    bool sandbox = false;

    static SearchOptions fromEnvironment();
    static SearchOptions resolve(const DeploymentSettings& deployment, const QString& backendVariable);
};

} // namespace merovin
