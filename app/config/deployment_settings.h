#pragma once

#include <QString>

namespace merovin {

// The deployment the build was configured for: the public hosts of its services and the project's client
// settings. Every value is empty in a build for the local sandbox. The keys and secrets are never logged.
struct DeploymentSettings {
    QString backendHost;  // "https://host[:port]" of the app REST API
    QString webHost;      // "https://host[:port]" of the web app
    QString passApiHost;  // "https://host[:port]" of the pass API
    QString passPageHost; // host name of the public pass pages
    QString passHost;     // host name of the pass links written to tags
    QString projectId;
    QString apiKey;
    QString storageBucket;
    QString searchApplicationId;
    QString searchApiKey;
    QString googleClientId;
    QString googleClientSecret;
    QString appleClientId;
    QString readerKek;
    QString readerIv;
    QString samplePassTypeId;
    QString website;
    QString enrollHost;       // host name of the public sign-up pages
    QString geocoderHost;     // "https://host[:port][/path]" of the geocoder; empty: the back end's /geocoder
    QString whatsAppChatLink; // "https://host[/path]" the phone's digits follow in a chat link; empty: wa.me
    // The camera gateways' trust: the stand-in's CA alone (development and test builds), else the system's
    // roots plus the deployment's camera CA when it names one.
    bool cameraTrustsStandIn = true;
    bool cameraCaConfigured = false;

    // True when the build names a deployment (then every required value is set).
    bool isDeployment() const { return !projectId.isEmpty(); }

    // The values the build was configured with.
    static const DeploymentSettings& build();
};

} // namespace merovin
