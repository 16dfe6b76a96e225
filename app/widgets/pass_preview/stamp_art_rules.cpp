#include "app/widgets/pass_preview/stamp_art_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace merovin {

namespace {

constexpr int kOpaque = 200;

float smooth(float x)
{
    return x * x * (3 - 2 * x);
}

uchar roundByte(double value)
{
    return uchar(std::clamp(std::round(value), 0.0, 255.0));
}

QString rgbText(const RgbColor& c)
{
    return QStringLiteral("%1,%2,%3;").arg(c.red).arg(c.green).arg(c.blue);
}

} // namespace

std::optional<StampSeparation> separateStamp(const QByteArray& rgba,
                                             const std::function<std::optional<QByteArray>()>& readSmaller)
{
    if (rgba.size() != kStampArtPixels * 4) {
        return std::nullopt;
    }
    const auto* p = reinterpret_cast<const uchar*>(rgba.constData());
    std::array<int, 4096> counts{};
    std::array<int, 4096> firstSeen{};
    firstSeen.fill(-1);
    int opaque = 0;
    for (int i = 0; i < kStampArtPixels; ++i) {
        const uchar* px = p + i * 4;
        if (px[3] < kOpaque) {
            continue;
        }
        ++opaque;
        const int bucket = (px[0] / 16) * 256 + (px[1] / 16) * 16 + px[2] / 16;
        if (counts[bucket]++ == 0) {
            firstSeen[bucket] = i;
        }
    }
    int dominant = -1;
    for (int b = 0; b < 4096; ++b) {
        if (counts[b] == 0) {
            continue;
        }
        if (dominant < 0 || counts[b] > counts[dominant] ||
            (counts[b] == counts[dominant] && firstSeen[b] < firstSeen[dominant])) {
            dominant = b;
        }
    }
    double mean[3] = {0, 0, 0};
    if (dominant >= 0) {
        for (int i = 0; i < kStampArtPixels; ++i) {
            const uchar* px = p + i * 4;
            if (px[3] >= kOpaque && (px[0] / 16) * 256 + (px[1] / 16) * 16 + px[2] / 16 == dominant) {
                for (int c = 0; c < 3; ++c) {
                    mean[c] += px[c];
                }
            }
        }
        for (double& value : mean) {
            value /= counts[dominant];
        }
    }
    std::vector<float> distance(kStampArtPixels);
    std::vector<float> far;
    int near = 0;
    for (int i = 0; i < kStampArtPixels; ++i) {
        const uchar* px = p + i * 4;
        const double dr = px[0] - mean[0];
        const double dg = px[1] - mean[1];
        const double db = px[2] - mean[2];
        distance[i] = float(std::sqrt(dr * dr + dg * dg + db * db));
        if (px[3] >= kOpaque) {
            if (distance[i] > 64) {
                far.push_back(distance[i]);
            } else if (distance[i] < 24) {
                ++near;
            }
        }
    }
    std::sort(far.begin(), far.end());
    const float scale = far.empty() ? 128.f : far[std::size_t(std::floor(0.35 * double(far.size())))];
    StampSeparation result;
    result.pixels = rgba;
    result.ink.resize(kStampArtPixels);
    result.mask.resize(kStampArtPixels);
    for (int i = 0; i < kStampArtPixels; ++i) {
        const float x = std::clamp(((distance[i] / scale) - 0.12f) / 0.78f, 0.f, 1.f);
        result.ink[i] = smooth(x);
        result.mask[i] = char(p[i * 4 + 3]);
    }
    const double nearShare = opaque > 0 ? double(near) / opaque : 0;
    const double farShare = opaque > 0 ? double(far.size()) / opaque : 0;
    result.twoTone = opaque > 0 && nearShare >= 0.25 && farShare >= 0.03;
    if (!result.twoTone && opaque > 0 && nearShare >= 0.85 && double(opaque) / kStampArtPixels < 0.7 && readSmaller) {
        // One flat shape on a transparent ground: a coin with the shape, smaller, as its mark.
        if (const std::optional<QByteArray> small = readSmaller(); small && small->size() == kStampArtPixels * 4) {
            const auto* q = reinterpret_cast<const uchar*>(small->constData());
            for (int i = 0; i < kStampArtPixels; ++i) {
                result.ink[i] = float(q[i * 4 + 3]) / 255.f;
                const double cx = (i % kStampArtSide) + 0.5 - 72;
                const double cy = (i / kStampArtSide) + 0.5 - 72;
                const double coverage = std::clamp(71.5 - std::sqrt(cx * cx + cy * cy), 0.0, 1.0);
                result.mask[i] = char(roundByte(255 * coverage));
            }
            result.twoTone = true;
        }
    }
    return result;
}

QImage renderStamp(const StampSeparation& separation, const StampStyle& style, bool filled)
{
    QImage image(kStampArtSide, kStampArtSide, QImage::Format_RGBA8888_Premultiplied);
    const auto* pixels = reinterpret_cast<const uchar*>(separation.pixels.constData());
    const int accent[3] = {style.accent.red, style.accent.green, style.accent.blue};
    const int glyph[3] = {style.glyph.red, style.glyph.green, style.glyph.blue};
    const int emptyInk[3] = {style.emptyInk.red, style.emptyInk.green, style.emptyInk.blue};
    const int emptyFill[3] = {style.emptyFill.red, style.emptyFill.green, style.emptyFill.blue};
    for (int i = 0; i < kStampArtPixels; ++i) {
        uchar* out = image.scanLine(i / kStampArtSide) + (i % kStampArtSide) * 4;
        const uchar* px = pixels + i * 4;
        const double ink = separation.ink[i];
        const auto mask = uchar(separation.mask[i]);
        double channel[3];
        uchar alpha = 0;
        if (filled) {
            for (int c = 0; c < 3; ++c) {
                channel[c] = separation.twoTone ? std::round(accent[c] + (glyph[c] - accent[c]) * ink) : px[c];
            }
            alpha = mask;
        } else {
            const double m = mask / 255.0;
            const double cover = separation.twoTone ? ink : 1 - relativeLuminance(RgbColor{px[0], px[1], px[2]});
            const double e = 0.34 * cover * m;
            const double w = style.emptyFillOpacity * m;
            const double a = w * (1 - e) + e;
            for (int c = 0; c < 3; ++c) {
                channel[c] = a > 0 ? std::round((emptyInk[c] * e + emptyFill[c] * w * (1 - e)) / a) : 0;
            }
            alpha = roundByte(a * 255);
        }
        for (int c = 0; c < 3; ++c) {
            const double value = alpha == 255 ? channel[c] : std::round(channel[c] * alpha / 255.0);
            out[c] = roundByte(value);
        }
        out[3] = alpha;
    }
    return image;
}

QString stampArtKey(const QString& sourceKey, bool filled, const StampStyle& style)
{
    return sourceKey + u'|' + (filled ? QStringLiteral("true") : QStringLiteral("false")) + u'|' +
           rgbText(style.accent) + rgbText(style.glyph) + rgbText(style.emptyFill) +
           QString::number(style.emptyFillOpacity, 'g', 17) + u';' + rgbText(style.emptyInk);
}

} // namespace merovin
