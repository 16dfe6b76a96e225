#pragma once

#include <QString>
#include <QtGlobal>

namespace merovin {
class Clock;
}

namespace merovin::auth {

// Where the identity service is. The defaults point at a local sandbox in the emulators' URL layout;
// the real service uses https://identitytoolkit.googleapis.com and https://securetoken.googleapis.com.
struct AuthSettings {
    QString identityToolkitUrl = QStringLiteral("http://127.0.0.1:8080/identitytoolkit.googleapis.com");
    QString secureTokenUrl = QStringLiteral("http://127.0.0.1:8080/securetoken.googleapis.com");
    QString apiKey;
    qint64 requestTimeoutMs = 15000;
    // An ID token is refreshed when it has less than this left.
    qint64 refreshMarginMs = 5 * 60 * 1000;
    Clock* clock = nullptr; // the process-wide clock when null
    // The credential store's key of the session.
    QString sessionKey = QStringLiteral("firebase_auth_session");

    // The layout of a local emulator or sandbox at baseUrl.
    static AuthSettings forEmulator(const QString& baseUrl, const QString& apiKey = {})
    {
        AuthSettings settings;
        settings.identityToolkitUrl = baseUrl + QStringLiteral("/identitytoolkit.googleapis.com");
        settings.secureTokenUrl = baseUrl + QStringLiteral("/securetoken.googleapis.com");
        settings.apiKey = apiKey;
        return settings;
    }
};

} // namespace merovin::auth
