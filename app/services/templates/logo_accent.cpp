/*
 * Turns encoded image bytes into one accent colour: decode at a small width, pack the pixels
 * tightly, then let dominantBrandColor choose. The asynchronous entry only adds the time limit and
 * turns exceptions into an empty answer; the decoding itself runs after the wait, outside that
 * limit.
 */
#include "app/services/templates/logo_accent.h"

#include "app/log/log_categories.h"
#include "app/models/enroll_palette.h"
#include "platform/async/scope_link.h"
#include "platform/async/with_timeout.h"

#include <QBuffer>
#include <QImageReader>

namespace merovin {

namespace {

constexpr int kSampleWidth = 96;
constexpr qint64 kLoadLimitMs = 5000;

} // namespace

std::optional<QColor> logoAccentOfBytes(const QByteArray& encoded)
{
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    if (natural.isValid() && natural.width() > 0) {
        // A 400 by 100 logo is decoded at 96 by 24; a 1000 by 2 strip would round to height 0, so
        // 1 is the floor.
        const int height = std::max(1, qRound(natural.height() * double(kSampleWidth) / natural.width()));
        reader.setScaledSize(QSize(kSampleWidth, height));
    }
    QImage frame = reader.read();
    if (frame.isNull()) {
        return std::nullopt;
    }
    // The width can still differ when the size was not known up front, or when the auto transform
    // turned the image by 90 degrees after scaling.
    if (frame.width() != kSampleWidth) {
        frame = frame.scaledToWidth(kSampleWidth, Qt::SmoothTransformation);
    }
    const QImage rgba = frame.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QByteArray bytes;
    const qsizetype rowBytes = qsizetype(rgba.width()) * 4;
    bytes.reserve(rowBytes * rgba.height());
    // Copying row by row drops any line padding; 96 by 24 pixels give 9216 bytes.
    for (int y = 0; y < rgba.height(); ++y) {
        bytes.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rowBytes);
    }
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    return dominantBrandColor(bytes);
}

QCoro::Task<std::optional<QColor>> sampleLogoAccent(QCoro::Task<QByteArray> load, Clock& clock)
{
    try {
        QByteArray encoded = co_await withTimeout(std::move(load), kLoadLimitMs, clock);
        co_return logoAccentOfBytes(encoded);
    } catch (const std::exception&) {
        qCInfo(lcTemplates) << "the logo could not be sampled for its accent";
        co_return std::nullopt;
    }
}

} // namespace merovin
