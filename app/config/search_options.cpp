/*
 * Picks the search service's base URL by the sandbox rule shared with the other endpoints, and
 * takes the credentials from the deployment in either case.
 */
#include "app/config/search_options.h"

#include "app/config/deployment_settings.h"
#include "app/config/firebase_options.h"

namespace merovin {

SearchOptions SearchOptions::resolve(const DeploymentSettings& deployment, const QString& backendVariable)
{
    SearchOptions options;
    options.applicationId = deployment.searchApplicationId;
    options.apiKey = deployment.searchApiKey;
    const QString sandbox = FirebaseOptions::sandboxUrlFor(deployment, backendVariable);
    options.sandbox = !sandbox.isEmpty();
    // The host name takes the application id in lower case, "AB12" giving "ab12-dsn", while
    // applicationId keeps its spelling.
    options.baseUrl = options.sandbox ? sandbox
                                      : QStringLiteral("https://") + deployment.searchApplicationId.toLower() +
                                            QStringLiteral("-dsn.algolia.net");
    return options;
}

SearchOptions SearchOptions::fromEnvironment()
{
    return resolve(DeploymentSettings::build(), qEnvironmentVariable(FirebaseOptions::kBackendUrlVariable));
}

} // namespace merovin
