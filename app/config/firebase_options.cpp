#include "app/config/firebase_options.h"

#include <QUrl>

namespace merovin {

namespace {

// The local sandbox: no default setting reaches past this machine.
const QString kDefaultBackendUrl = QStringLiteral("http://127.0.0.1:8080");
const QString kProjectId = QStringLiteral("merovin-sandbox");
const QString kApiKey = QStringLiteral("");
const QString kStorageBucket = QStringLiteral("merovin-sandbox.appspot.com");

} // namespace

QString FirebaseOptions::backendUrlFrom(const QString& value)
{
    QString url = value.trimmed();
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    const QUrl parsed(url, QUrl::StrictMode);
    const bool usable = parsed.isValid() && !parsed.host().isEmpty() &&
                        (parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https")) &&
                        !parsed.hasQuery() && !parsed.hasFragment() && parsed.userInfo().isEmpty();
    return usable ? url : kDefaultBackendUrl;
}

FirebaseOptions FirebaseOptions::fromEnvironment()
{
    FirebaseOptions options;
    options.projectId = kProjectId;
    // A build for another project, or a test against a back end that checks keys, names its key here.
    const QString apiKey = qEnvironmentVariable(kApiKeyVariable);
    options.apiKey = apiKey.isEmpty() ? kApiKey : apiKey;
    options.storageBucket = kStorageBucket;
    options.backendUrl = backendUrlFrom(qEnvironmentVariable(kBackendUrlVariable));
    return options;
}

} // namespace merovin
