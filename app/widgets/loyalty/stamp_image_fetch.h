#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>
#include <functional>

namespace merovin {

// Fetches a picture's bytes by its address; throws on failure.
using StampImageFetch = std::function<QCoro::Task<QByteArray>(QString url)>;

// The decoded picture, a null image when the fetch fails or the bytes are no picture.
QCoro::Task<QImage> fetchStampImage(StampImageFetch fetch, QString url);

} // namespace merovin
