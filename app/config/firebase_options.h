#pragma once

#include <QString>

namespace merovin {

// The project options of the default cloud app, as the build sets them. The back end's base URL holds
// the identity, document store and object storage REST APIs (in the emulators' URL layout).
struct FirebaseOptions {
    QString projectId;
    QString apiKey; // sent with identity requests; never logged
    QString storageBucket;
    QString backendUrl; // "http://host:port", no trailing slash

    // The build's options, with the back end named by MEROVIN_BACKEND_URL when that is an http(s) URL.
    static FirebaseOptions fromEnvironment();
    // The base URL for a value of that variable: the value without trailing slashes, or the local
    // default when it is empty or not an http(s) URL.
    static QString backendUrlFrom(const QString& value);

    static constexpr const char* kBackendUrlVariable = "MEROVIN_BACKEND_URL";
    static constexpr const char* kApiKeyVariable = "MEROVIN_FIREBASE_API_KEY";
};

} // namespace merovin
