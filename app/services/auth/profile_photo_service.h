#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <memory>

namespace merovin {

class CloudClients;

// The person's profile photo through the given clients. upload() sends the signed-in person's photo to
// <back end>/api/auth/profile/photo and answers the new photo URL; it throws Error ("profile_photo") with a
// user-facing message (not signed in, the server's `error`, else the generic upload failure) or the decoding
// error of an answer that is not a JSON object. The tasks keep what they use: the service may go first.
class ProfilePhotoService {
public:
    explicit ProfilePhotoService(std::shared_ptr<CloudClients> clients);

    QCoro::Task<QString> upload(QByteArray bytes, QString fileName) const;
    // The photo at `url` through the plain client, at most 15 s: its bytes for a 2xx answer, else empty;
    // transport failures pass through.
    QCoro::Task<QByteArray> fetchPhoto(QUrl url) const;
    // The same, empty too once the answer grows past `maxBytes` (the download stops there).
    QCoro::Task<QByteArray> fetchPhoto(QUrl url, qint64 maxBytes) const;
    // "png", "webp", "heic" (heic, heif) or "jpeg", from the text after the file name's last ".".
    static QString imageSubtype(const QString& fileName);

private:
    std::shared_ptr<CloudClients> clients_;
};

} // namespace merovin
