#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace merovin {

class CloudClients;

// Profile photos through the program's clients: a person's photo fetched (at most 15 s; empty for an answer
// that is no 2xx, or once it grows past `maxBytes`; transport failures pass through) and the signed-in
// person's new photo uploaded (answers its URL; fails with a "profile_photo" error the user may read).
class ProfilePhotos {
public:
    explicit ProfilePhotos(std::shared_ptr<CloudClients> clients);

    QCoro::Task<QByteArray> fetch(QUrl url, std::optional<qint64> maxBytes = std::nullopt) const;
    QCoro::Task<QString> upload(QByteArray bytes, QString fileName) const;

private:
    std::shared_ptr<CloudClients> clients_;
};

} // namespace merovin
