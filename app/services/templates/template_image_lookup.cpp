/*
 * Joins the cloud clients to the image helpers, so that callers need only a CloudClients pointer
 * and an address, path or kind. Each coroutine takes the shared pointer by value, which keeps the
 * clients alive while it is suspended.
 */
#include "app/services/templates/template_image_lookup.h"

#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/templates/pass_image_fetch.h"

namespace merovin {

QCoro::Task<QByteArray> fetchTemplateImage(std::shared_ptr<CloudClients> clients, QString url)
{
    QString address = url;
    const bool storagePath = !url.contains(QStringLiteral("://"));
    if (storagePath) {
        QCoro::Task<QString> lookup = passDefaultArtUrl(clients->firebase().storage(), url);
        QString found = co_await std::move(lookup);
        address = std::move(found);
    }
    QByteArray bytes = co_await fetchPassImage(clients->http(), address);
    co_return bytes;
}

QCoro::Task<QString> templateStorageUrl(std::shared_ptr<CloudClients> clients, QString path)
{
    QString url = co_await passDefaultArtUrl(clients->firebase().storage(), path);
    co_return url;
}

QCoro::Task<std::vector<TemplateAsset>> templateLibraryImages(std::shared_ptr<CloudClients> clients, QString kind)
{
    // firestore() is called only once the clients are initialized; the null passed otherwise makes
    // forUseCase answer an empty list.
    const TemplateAssetsService assets(clients->isInitialized() ? &clients->firestore() : nullptr);
    std::vector<TemplateAsset> found = co_await assets.forUseCase(std::move(kind));
    co_return found;
}

} // namespace merovin
