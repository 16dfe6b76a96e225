#pragma once

#include <QString>

namespace merovin {

// The build's settings of the sign-in flows and the app REST API: the back-end host (also the web app
// host of the Apple relay), the Google and Apple OAuth clients and the maker's web site. The defaults
// point at the local sandbox; no default reaches past this machine. Values are read once per call.
struct AuthEndpoints {
    QString backendUrl;     // "http(s)://host[:port]", no trailing slash: /api/... lives under it
    QString webAppUrl;      // the host of /api/auth/apple/callback
    QString googleClientId; // blank: Google sign-in is not configured
    QString googleClientSecret;
    QString googleAuthorizeUrl; // the OAuth authorization endpoint
    QString googleTokenUrl;     // the OAuth token endpoint
    QString appleClientId;
    QString appleAuthorizeUrl;
    QString websiteUrl; // terms of service and privacy policy pages
    QString passHost;   // the pass API's host; empty: the back end's

    // "<backendUrl>/api".
    QString apiBase() const { return backendUrl + QStringLiteral("/api"); }
    // Where POST /pass goes.
    QString passApiUrl() const { return passHost.isEmpty() ? backendUrl : passHost; }

    // The build's values; the back end follows MEROVIN_BACKEND_URL as the cloud clients do.
    static AuthEndpoints current();
    // Replaces the values for the rest of the run (tests).
    static void setForTesting(const AuthEndpoints& endpoints);
    static void resetForTesting();
};

} // namespace merovin
