/*
 * Forwards photo fetches and uploads to a ProfilePhotoService made for each call over the same
 * shared clients.
 */
#include "app/providers/profile_photos.h"

#include "app/services/auth/profile_photo_service.h"

namespace merovin {

ProfilePhotos::ProfilePhotos(std::shared_ptr<CloudClients> clients) : clients_(std::move(clients))
{
}

QCoro::Task<QByteArray> ProfilePhotos::fetch(QUrl url, std::optional<qint64> maxBytes) const
{
    const ProfilePhotoService photos(clients_);
    // Without `maxBytes` the one-argument call is made, which leaves any limit to the service.
    return maxBytes ? photos.fetchPhoto(std::move(url), *maxBytes) : photos.fetchPhoto(std::move(url));
}

QCoro::Task<QString> ProfilePhotos::upload(QByteArray bytes, QString fileName) const
{
    const ProfilePhotoService photos(clients_);
    return photos.upload(std::move(bytes), std::move(fileName));
}

} // namespace merovin
