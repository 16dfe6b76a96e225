#include "app/screens/login/welcome_card_layers.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace merovin {
namespace {

const QRectF kBox(-235, -150, 470, 300);

WelcomePassTexts sampleTexts()
{
    return {QStringLiteral("EVENT"),     QStringLiteral("Jazz Night"),  QStringLiteral("A. Smith"),
            QStringLiteral("MEMBER"),    QStringLiteral("Annual Pass"), QStringLiteral("I. Brown"),
            QStringLiteral("LOYALTY"),   QStringLiteral("Coffee Club"), QStringLiteral("M. Jones"),
            QStringLiteral("VALID THRU")};
}

QImage sampleLogo()
{
    QImage logo(60, 18, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::white);
    return welcomeCardLogo(logo);
}

WelcomeClocks resting(double floating, double stamps = 1, double pulse = 0)
{
    return {floating, 1, stamps, pulse};
}

QTransform boxWorld(double scale)
{
    QTransform world;
    world.translate(235, 150);
    world.scale(scale, scale);
    return world;
}

// The box drawn over a dark backdrop, by the layers or (without them) directly.
QImage render(WelcomeCardLayers* layers, qreal ratio, double scale, const WelcomeClocks& clocks)
{
    QImage image((QSizeF(470, 300) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(20, 24, 30));
    QPainter painter(&image);
    painter.setWorldTransform(boxWorld(scale));
    if (layers) {
        layers->paint(painter, kBox, clocks, sampleTexts(), sampleLogo());
    } else {
        paintWelcomePassHero(painter, kBox, clocks, sampleTexts(), sampleLogo());
    }
    return image;
}

int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// The share of pixels that differ by more than a tenth of the range.
double differingShare(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += channelDifference(a.pixel(x, y), b.pixel(x, y)) > 25 ? 1 : 0;
        }
    }
    return double(differing) / (a.width() * a.height());
}

TEST(WelcomeCardLayers, DrawTheRestingCardsAsTheDirectPaintingAcrossRatiosAndSizes)
{
    // One set of layers through every change, so a face kept from another ratio or size shows.
    WelcomeCardLayers layers;
    struct Case {
        qreal ratio;
        double scale;
        double floating;
    };
    for (const Case& c : {Case{1, 1, 0.1}, Case{2, 1, 0.1}, Case{2, 0.7, 0.4}, Case{1, 0.7, 0.4}, Case{1.5, 1, 0.8}}) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", scale " << c.scale);
        const WelcomeClocks clocks = resting(c.floating, 1, 0.5);
        const QImage layered = render(&layers, c.ratio, c.scale, clocks);
        const QImage direct = render(nullptr, c.ratio, c.scale, clocks);
        ASSERT_EQ(layered.size(), direct.size());
        // Only edges differ, by the card's place rounded to a quarter pixel.
        EXPECT_LT(differingShare(layered, direct), 0.02);
    }
    EXPECT_LE(layers.size(), 3u * 4u);
}

TEST(WelcomeCardLayers, ChangedRegionHoldsEveryPixelThatDiffers)
{
    struct Case {
        const char* what;
        WelcomeClocks from;
        WelcomeClocks to;
        bool stampsOnly;
    };
    const std::vector<Case> cases{
        {"the cards float", resting(0.10), resting(0.11), false},
        {"the last stamp pulses", resting(0.2, 1, 0.3), resting(0.2, 1, 0.6), true},
        {"the stamps fill and the cards float", resting(0.5, 0.3), resting(0.52, 0.45), false},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at ratio " << ratio);
            WelcomeCardLayers layers;
            const QImage before = render(&layers, ratio, 1, c.from);
            const QImage after = render(&layers, ratio, 1, c.to);
            const QRegion changed = WelcomeCardLayers::changed(boxWorld(1), ratio, kBox, c.from, c.to);
            EXPECT_FALSE(changed.isEmpty());
            int outside = 0;
            for (int y = 0; y < after.height(); ++y) {
                for (int x = 0; x < after.width(); ++x) {
                    const QPoint logical(int(x / ratio), int(y / ratio));
                    if (before.pixel(x, y) != after.pixel(x, y) && !changed.contains(logical)) {
                        ++outside;
                    }
                }
            }
            EXPECT_EQ(outside, 0);
            if (c.stampsOnly) {
                const QRect bounds = changed.boundingRect();
                EXPECT_LT(bounds.width() * bounds.height(), 470 * 300 / 4);
            }
        }
    }
    EXPECT_TRUE(WelcomeCardLayers::changed(boxWorld(1), 1, kBox, resting(0.3), resting(0.3)).isEmpty());
}

} // namespace
} // namespace merovin
