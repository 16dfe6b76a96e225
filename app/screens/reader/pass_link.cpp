#include "app/screens/reader/pass_link.h"

#include "app/config/auth_endpoints.h"
#include "app/config/deployment_settings.h"

#include <QUrl>

namespace merovin {

QString defaultPassHost()
{
    const QString built = DeploymentSettings::build().passHost;
    if (!built.isEmpty()) {
        return built;
    }
    const QUrl backend(AuthEndpoints::current().backendUrl);
    return backend.authority();
}

QString passLinkHost(const std::optional<TemplateRecord>& selectedTemplate, const std::optional<QString>& accountDomain,
                     const QString& defaultHost)
{
    if (selectedTemplate) {
        const firestore::Value* config = selectedTemplate->find("domainConfig");
        if (config != nullptr && config->isMap()) {
            const firestore::Value* verified = config->asMap().find("verified");
            const firestore::Value* domain = config->asMap().find("domain");
            if (verified != nullptr && verified->isBoolean() && verified->asBool() && domain != nullptr &&
                domain->isString() && !domain->asString().empty()) {
                return QString::fromStdString(domain->asString());
            }
        }
    }
    if (accountDomain && !accountDomain->isEmpty()) {
        return *accountDomain;
    }
    return defaultHost;
}

QString passLinkUrl(const QString& host, const QString& passId)
{
    return QStringLiteral("https://") + host + QLatin1Char('/') + passId;
}

} // namespace merovin
