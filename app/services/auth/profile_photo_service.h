#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace merovin {

// Uploads the signed-in person's profile photo to <back end>/api/auth/profile/photo and answers the new
// photo URL; throws std::runtime_error with a user-facing message (not signed in, the server's `error`,
// else the generic upload failure) or the decoding error of an answer that is not a JSON object. Stateless.
class ProfilePhotoService {
public:
    static QCoro::Task<QString> upload(QByteArray bytes, QString fileName);
    // "png", "webp", "heic" (heic, heif) or "jpeg", from the text after the file name's last ".".
    static QString imageSubtype(const QString& fileName);
};

} // namespace merovin
