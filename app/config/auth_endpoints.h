#pragma once

#include <QString>

namespace merovin {

struct DeploymentSettings;

// The build's settings of the sign-in flows, the app REST API, the web app and the pass API: their hosts,
// the Google and Apple OAuth clients and the maker's web site. A build without a deployment, and any build
// run with MEROVIN_BACKEND_URL, has them all on one local sandbox. Values are read once per call.
struct AuthEndpoints {
    QString backendUrl;     // "http(s)://host[:port]", no trailing slash: /api/... lives under it
    QString webAppUrl;      // the host of /api/auth/apple/callback, /api/pass and /desktop/version
    QString passApiUrl;     // the host of the pass API (/pass)
    QString googleClientId; // blank: Google sign-in is not configured
    QString googleClientSecret;
    QString googleAuthorizeUrl; // the OAuth authorization endpoint
    QString googleTokenUrl;     // the OAuth token endpoint
    QString appleClientId;
    QString appleAuthorizeUrl;
    QString websiteUrl; // terms of service and privacy policy pages

    // "<backendUrl>/api".
    QString apiBase() const { return backendUrl + QStringLiteral("/api"); }

    // The build's values; the back end follows MEROVIN_BACKEND_URL as the cloud clients do.
    static AuthEndpoints current();
    // The values for a given deployment and value of MEROVIN_BACKEND_URL.
    static AuthEndpoints resolve(const DeploymentSettings& deployment, const QString& backendVariable);
    // Replaces the values for the rest of the run (tests).
    static void setForTesting(const AuthEndpoints& endpoints);
    static void resetForTesting();
};

} // namespace merovin
