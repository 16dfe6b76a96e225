#pragma once

#include <QString>

namespace merovin {

struct DeploymentSettings;

// The project options of the default cloud app and where its services are: one local sandbox serving the
// identity, document store and object storage REST APIs in the emulators' URL layout, or, with no sandbox,
// each service's public host.
struct FirebaseOptions {
    QString projectId;
    QString apiKey; // sent with identity requests; never logged
    QString storageBucket;
    QString backendUrl; // the sandbox, "http(s)://host[:port]" without a trailing slash; empty: public hosts
    // The sandbox's streaming Listen call, "host:port" (MEROVIN_LISTEN_ADDRESS); empty: its listeners poll.
    QString sandboxListenAddress;

    QString identityToolkitUrl() const;
    QString secureTokenUrl() const;
    // The bases of the document store's /v1/ and the object storage's /v0/ APIs.
    QString firestoreUrl() const;
    QString storageUrl() const;
    // Where the document store's listeners stream from ("host:port"); empty: they poll.
    QString firestoreListenAddress() const;

    // The build's options, with the sandbox named by MEROVIN_BACKEND_URL when that is an http(s) URL.
    static FirebaseOptions fromEnvironment();
    // The same for a given deployment and value of that variable.
    static FirebaseOptions resolve(const DeploymentSettings& deployment, const QString& backendVariable);
    // The sandbox every service is reached at: the variable's value when it is an http(s) URL (without
    // trailing slashes), else the local default for a build without a deployment, else empty (public hosts).
    static QString sandboxUrlFor(const DeploymentSettings& deployment, const QString& backendVariable);
    // The base URL for a value of that variable: the value without trailing slashes, or the local
    // default when it is empty or not an http(s) URL.
    static QString backendUrlFrom(const QString& value);

    static constexpr const char* kBackendUrlVariable = "MEROVIN_BACKEND_URL";
    static constexpr const char* kApiKeyVariable = "MEROVIN_FIREBASE_API_KEY";
    static constexpr const char* kListenAddressVariable = "MEROVIN_LISTEN_ADDRESS";
};

} // namespace merovin
