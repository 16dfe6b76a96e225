/*
 * Works out where the cloud services are reached: one sandbox address for all, or each service's
 * public host. sandboxUrlFor() makes the choice and resolve() stores it as backendUrl; after that
 * the URL methods just test whether it is empty. fromEnvironment() is resolve() plus two variables
 * that resolve() does not know, the listen address and the API key. The sign-in, search and
 * location resolvers call sandboxUrlFor() as well, so a change to its rule moves them too.
 */
#include "app/config/firebase_options.h"

#include "app/config/deployment_settings.h"

#include <QUrl>

namespace merovin {

namespace {

// The local sandbox: a build without a deployment reaches nothing past this machine.
const QString kDefaultBackendUrl = QStringLiteral("http://127.0.0.1:8080");
const QString kSandboxProjectId = QStringLiteral("merovin-sandbox");
const QString kSandboxStorageBucket = QStringLiteral("merovin-sandbox.appspot.com");

// Bare names without a scheme, because they serve as URL hosts, as a path segment under the
// sandbox and in a "host:port" pair.
const QString kIdentityToolkitHost = QStringLiteral("identitytoolkit.googleapis.com");
const QString kSecureTokenHost = QStringLiteral("securetoken.googleapis.com");
const QString kFirestoreHost = QStringLiteral("firestore.googleapis.com");
const QString kStorageHost = QStringLiteral("firebasestorage.googleapis.com");

// A usable value of the variable without trailing slashes, or empty.
QString usableBackendUrl(const QString& value)
{
    QString url = value.trimmed();
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    const QUrl parsed(url, QUrl::StrictMode);
    const bool usable = parsed.isValid() && !parsed.host().isEmpty() &&
                        (parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https")) &&
                        !parsed.hasQuery() && !parsed.hasFragment() && parsed.userInfo().isEmpty();
    return usable ? url : QString();
}

} // namespace

QString FirebaseOptions::identityToolkitUrl() const
{
    // Under the sandbox this service and the token service get their host name as a path segment,
    // while the document store and object storage use the sandbox URL as it is.
    return backendUrl.isEmpty() ? QStringLiteral("https://") + kIdentityToolkitHost
                                : backendUrl + QLatin1Char('/') + kIdentityToolkitHost;
}

QString FirebaseOptions::secureTokenUrl() const
{
    return backendUrl.isEmpty() ? QStringLiteral("https://") + kSecureTokenHost
                                : backendUrl + QLatin1Char('/') + kSecureTokenHost;
}

QString FirebaseOptions::firestoreUrl() const
{
    return backendUrl.isEmpty() ? QStringLiteral("https://") + kFirestoreHost : backendUrl;
}

QString FirebaseOptions::storageUrl() const
{
    return backendUrl.isEmpty() ? QStringLiteral("https://") + kStorageHost : backendUrl;
}

QString FirebaseOptions::firestoreListenAddress() const
{
    return backendUrl.isEmpty() ? kFirestoreHost + QStringLiteral(":443") : sandboxListenAddress;
}

QString FirebaseOptions::backendUrlFrom(const QString& value)
{
    const QString url = usableBackendUrl(value);
    return url.isEmpty() ? kDefaultBackendUrl : url;
}

QString FirebaseOptions::sandboxUrlFor(const DeploymentSettings& deployment, const QString& backendVariable)
{
    const QString url = usableBackendUrl(backendVariable);
    if (!url.isEmpty()) {
        return url;
    }
    // An unusable value counts as unset and raises no error: a deployment then gets the empty
    // string, meaning public hosts.
    return deployment.isDeployment() ? QString() : kDefaultBackendUrl;
}

FirebaseOptions FirebaseOptions::resolve(const DeploymentSettings& deployment, const QString& backendVariable)
{
    FirebaseOptions options;
    const bool deployed = deployment.isDeployment();
    // Project and bucket stay the deployment's even when the variable points it at a sandbox.
    options.projectId = deployed ? deployment.projectId : kSandboxProjectId;
    options.apiKey = deployment.apiKey;
    options.storageBucket = deployed ? deployment.storageBucket : kSandboxStorageBucket;
    options.backendUrl = sandboxUrlFor(deployment, backendVariable);
    return options;
}

FirebaseOptions FirebaseOptions::fromEnvironment()
{
    FirebaseOptions options = resolve(DeploymentSettings::build(), qEnvironmentVariable(kBackendUrlVariable));
    // Without a sandbox the listen address variable is ignored, and firestoreListenAddress() gives
    // the public host on port 443.
    if (!options.backendUrl.isEmpty()) {
        options.sandboxListenAddress = qEnvironmentVariable(kListenAddressVariable).trimmed();
    }
    // A test against a back end that checks keys names its key here.
    const QString apiKey = qEnvironmentVariable(kApiKeyVariable);
    if (!apiKey.isEmpty()) {
        options.apiKey = apiKey;
    }
    return options;
}

} // namespace merovin
