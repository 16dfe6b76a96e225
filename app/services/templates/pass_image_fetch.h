#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace merovin {

inline constexpr qint64 kPassImageTimeoutMs = 20'000;

class HttpClient;
namespace storage {
class FirebaseStorage;
}

// The bytes of an image the pass preview shows, by its address through the plain client; throws HttpError on
// any status above 299, on a network failure and on a body larger than the largest upload (kind TooLarge), and
// HttpTimeoutError after kPassImageTimeoutMs.
QCoro::Task<QByteArray> fetchPassImage(HttpClient& http, QString url);

// The download address of a default-art object of the app's bucket.
QCoro::Task<QString> passDefaultArtUrl(storage::FirebaseStorage& storage, QString path);

} // namespace merovin
