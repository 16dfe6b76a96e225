/*
 * Checks the pass preview by sampling pixels, at two levels. The PassRender tests lay out a face
 * with layoutPassFace, paint it with paintPassScene and look up items by key in the scene to know
 * where to sample. The PassDepiction tests use the whole widget with fake sources, where a paint
 * may start a fetch, the event loop must run, and a second paint shows the outcome. Expected
 * colours are computed by blending the layers by hand, and compared with a small tolerance.
 */
#include "app/widgets/pass_preview/pass_depiction.h"
#include "app/widgets/pass_preview/pass_face_layout.h"
#include "app/widgets/pass_preview/pass_image_cache.h"
#include "app/widgets/pass_preview/pass_sample_values.h"
#include "app/widgets/pass_preview/pass_scene_painter.h"
#include "tests/support/event_pump.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace merovin {
namespace {

constexpr int kMargin = 40; // room for the poster's shadow around the card

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage solid(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The image is larger than the scene by kMargin on each side, and both at() overloads take card
// coordinates. Card point (210, 6) is read from pixel (250, 46), and negative coordinates down to
// -40 reach the margin above and to the left.
struct Render {
    PassScene scene;
    QImage image;

    // The pixel at a point of the card.
    QColor at(const QPointF& p) const { return image.pixelColor(int(p.x()) + kMargin, int(p.y()) + kMargin); }
    // fx and fy are fractions of the item's box, so 0.5, 0.5 is its centre. An unknown key falls
    // back to an empty box and samples the card's origin, so a missing item shows up as a wrong
    // colour, not as a crash.
    QColor at(const QString& key, double fx, double fy) const
    {
        const QRectF r = scene.rect(key).value_or(QRectF());
        return at(QPointF(r.left() + fx * r.width(), r.top() + fy * r.height()));
    }
};

// Lays out and paints one face on a transparent canvas; images known to `images` are shown, others fail.
Render render(const PassFaceInput& input, const QHash<QString, QImage>& images = {})
{
    Render out;
    out.scene = layoutPassFace(input);
    out.image = QImage(QSize(int(out.scene.size.width()) + 2 * kMargin, int(out.scene.size.height()) + 2 * kMargin),
                       QImage::Format_ARGB32);
    out.image.fill(Qt::transparent);
    QPainter painter(&out.image);
    painter.translate(kMargin, kMargin);
    PassImageLookup lookup;
    // Captures by reference, which holds because the lookup is used only while this function runs.
    // The url alone decides the match, and there is no loading state here: an image is ready or
    // has failed.
    lookup.image = [&](const PassImageSource& source) {
        const auto found = images.find(source.url);
        return found == images.end() ? PassImageState{PassImageState::Kind::failed, {}}
                                     : PassImageState{PassImageState::Kind::ready, *found};
    };
    paintPassScene(painter, out.scene, lookup);
    // Ended explicitly so that the picture is complete and no longer being painted on when it is
    // saved and returned.
    painter.end();
    // Pictures are written only when the variable is set, under names such as poster_stamps.png.
    // Later renders of the same face and subtype replace earlier ones, so the last test to draw a
    // combination decides what is left in the directory.
    if (const QByteArray dir = qgetenv("MEROVIN_RENDER_DIR"); !dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        const QString face = input.face == PassFace::google ? QStringLiteral("google")
                             : input.poster                 ? QStringLiteral("poster")
                                                            : QStringLiteral("classic");
        const QString subtype = input.draft.subtype == LoyaltySubtype::points   ? QStringLiteral("points")
                                : input.draft.subtype == LoyaltySubtype::stamps ? QStringLiteral("stamps")
                                                                                : QStringLiteral("both");
        out.image.save(QStringLiteral("%1/%2_%3.png").arg(QString::fromLocal8Bit(dir), face, subtype));
    }
    return out;
}

PassFaceInput input(PassFace face, bool poster, LoyaltySubtype subtype)
{
    // No background colour, images or texts from a business are set, so these faces show the
    // defaults. Tests that need more change the returned value before rendering.
    PassFaceInput in;
    in.draft.subtype = subtype;
    in.draft.stampCount = 5;
    in.face = face;
    in.poster = poster;
    in.showBarcode = true;
    in.businessFallback = QStringLiteral("Your business");
    in.bannerLabel = QStringLiteral("Banner");
    in.localeName = QStringLiteral("en");
    return in;
}

// Each channel, alpha included, may differ by the tolerance on its own. With 3, a red of 214
// matches 211 to 217, which absorbs rounding in the painter but still tells the layers apart.
bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Blends an opaque colour over another at the given opacity, rounding to the nearest step. White
// at 0.12 over kRed (214, 50, 45) gives red 30.6 + 188.3 = 219, green 75 and blue 70. The result
// is opaque, so it suits only points inside the card.
QColor over(const QColor& top, double opacity, const QColor& bottom)
{
    return QColor(int(std::lround(top.red() * opacity + bottom.red() * (1 - opacity))),
                  int(std::lround(top.green() * opacity + bottom.green() * (1 - opacity))),
                  int(std::lround(top.blue() * opacity + bottom.blue() * (1 - opacity))));
}

// The background expected wherever a draft sets no colour of its own.
const QColor kRed = QColor::fromRgba(0xFFD6322D);

TEST(PassRender, EveryFaceAndSubtypePaintsItsKeyedItems)
{
    for (const bool google : {false, true}) {
        for (const bool poster : {false, true}) {
            // Poster is combined with the Apple face only, which leaves three faces with three
            // subtypes each, nine renders in all.
            if (google && poster) {
                continue;
            }
            for (const LoyaltySubtype subtype :
                 {LoyaltySubtype::points, LoyaltySubtype::stamps, LoyaltySubtype::both}) {
                const Render r = render(input(google ? PassFace::google : PassFace::apple, poster, subtype));
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(google).arg(poster).arg(int(subtype)).toStdString());
                // The QR's top-left module is dark, the panel around it white.
                EXPECT_TRUE(near(r.at(QStringLiteral("preview-barcode-qr"), 0.02, 0.02), Qt::black));
                const QRectF qr = r.scene.rect(QStringLiteral("preview-barcode-qr")).value();
                EXPECT_TRUE(near(r.at(qr.topLeft() - QPointF(3, 3)), Qt::white));
                const auto places = r.scene.all(PassItemKind::stampSlot);
                // Slots must exist for stamps and for both, and must be absent for points. Without
                // this check the loop below would pass silently on an empty list.
                EXPECT_EQ(places.empty(), subtype == LoyaltySubtype::points);
                for (const PassItem* place : places) {
                    // Near the rim, inside the circle: the accent when collected, the well over the face when not.
                    const QColor rim = r.at(place->rect.center() - QPointF(0, place->rect.height() * 0.4));
                    const StampStyle& style = place->slot.style;
                    if (place->slot.filled) {
                        EXPECT_TRUE(near(rim, QColor(style.accent.red, style.accent.green, style.accent.blue), 6));
                    } else {
                        EXPECT_FALSE(near(rim, QColor(style.accent.red, style.accent.green, style.accent.blue), 6));
                    }
                }
                // The poster is left out because its shadow is painted outside its shape, so a
                // fully clear corner is not expected there.
                if (!poster) {
                    // The card's own corner stays outside its rounded clip.
                    EXPECT_EQ(r.at(QPointF(1, 1)).alpha(), 0);
                }
            }
        }
    }
}

TEST(PassRender, ClassicShowsThePlaceholderUnderTheVeilAndThePosterCastsItsShadow)
{
    const Render classic = render(input(PassFace::apple, false, LoyaltySubtype::stamps));
    // Background, then the ink at 12 % (placeholder), then black at 30 % (veil).
    const QRectF strip = classic.scene.rect(QStringLiteral("banner-placeholder")).value();
    const QColor expected = over(Qt::black, 0.3, over(Qt::white, 0.12, kRed));
    EXPECT_TRUE(near(classic.at(strip.topLeft() + QPointF(4, 4)), expected))
        << classic.at(strip.topLeft() + QPointF(4, 4)).name().toStdString();
    EXPECT_TRUE(near(classic.at(QPointF(210, 6)), kRed));

    // With points alone there is no veil over the strip, so the expected colour stops at the
    // placeholder layer.
    const Render points = render(input(PassFace::apple, false, LoyaltySubtype::points));
    const QRectF plain = points.scene.rect(QStringLiteral("banner-placeholder")).value();
    EXPECT_TRUE(near(points.at(plain.topLeft() + QPointF(4, 4)), over(Qt::white, 0.12, kRed)));

    const Render poster = render(input(PassFace::apple, true, LoyaltySubtype::stamps));
    // Below the card the shadow darkens the transparent canvas; above it hardly at all.
    const QColor below = poster.at(QPointF(210, poster.scene.size.height() + 8));
    // Both samples lie outside the card, 8 below and 12 above, and so must stay within the 40
    // pixels of margin. A smaller margin would put them off the image.
    const QColor above = poster.at(QPointF(210, -12));
    EXPECT_GT(below.alpha(), 20);
    EXPECT_GT(below.alpha(), above.alpha());
    // The top of the poster is darkened by the gradient's 0x66 black; the middle shows the background.
    EXPECT_TRUE(near(poster.at(QPointF(200, 2)), over(Qt::black, 0.4, kRed), 8));
    EXPECT_TRUE(near(poster.at(QPointF(6, poster.scene.size.height() * 0.4)), kRed, 3));
    // The classic and Google cards cast none.
    EXPECT_EQ(classic.at(QPointF(210, classic.scene.size.height() + 8)).alpha(), 0);
}

TEST(PassRender, ImagesCoverTheirBoxesAndFailuresShowTheirStandIns)
{
    PassFaceInput in = input(PassFace::apple, false, LoyaltySubtype::points);
    in.draft.backgroundColor = QStringLiteral("#FFFFFF");
    in.draft.logo = WizardImage{QStringLiteral("logo"), std::nullopt, std::nullopt};
    in.draft.logoIsWide = false;
    in.banner = PassImageSource{QStringLiteral("banner"), {}};
    in.logo = PassImageSource{QStringLiteral("logo"), {}};
    const Render shown = render(in, {{QStringLiteral("banner"), solid({300, 100}, QColor(10, 200, 30))},
                                     {QStringLiteral("logo"), solid({100, 100}, QColor(0, 0, 250))}});
    // Sampling at 1 % and 99 % of the width shows that the picture reaches both sides of the box,
    // which a centred, smaller picture would not.
    EXPECT_TRUE(near(shown.at(QStringLiteral("preview-banner"), 0.01, 0.5), QColor(10, 200, 30)));
    EXPECT_TRUE(near(shown.at(QStringLiteral("preview-banner"), 0.99, 0.5), QColor(10, 200, 30)));
    EXPECT_TRUE(near(shown.at(QStringLiteral("preview-logo-box"), 0.5, 0.5), QColor(0, 0, 250)));
    // Near-black ink on white.
    EXPECT_EQ(previewInk(previewBackground(in.draft.backgroundColor)).rgba(), 0xFF141A21u);

    // The same input without any images makes every lookup fail. The banner then shows ink (20,
    // 26, 33) at 12 % over white, about (227, 228, 228).
    const Render failed = render(in);
    const QRectF strip = failed.scene.rect(QStringLiteral("preview-banner")).value();
    EXPECT_TRUE(near(failed.at(strip.topLeft() + QPointF(4, 4)), over(QColor::fromRgba(0xFF141A21), 0.12, Qt::white)));
}

TEST(PassDepiction, ReviewStepDefaultArtArrivesOnceAndIsAppliedTogether)
{
    PassImageCache cache;
    int lookups = 0;
    QStringList asked;
    PassDepictionSources sources;
    sources.cache = &cache;
    sources.downloadUrl = [&](QString path) -> QCoro::Task<QString> {
        ++lookups;
        asked << path;
        co_return QStringLiteral("mem://") + path;
    };
    const QByteArray art = png(solid({64, 64}, QColor(250, 200, 0)));
    // Captures the bytes by value and gives the same picture for every address, so the sampled
    // colour proves only that some art was painted. Which art it is gets checked through the url
    // in the scene.
    sources.fetch = [art](QString) -> QCoro::Task<QByteArray> { co_return art; };
    PassDepictionInputs inputs;
    inputs.useDefaultArt = true;
    inputs.showBarcode = true;
    inputs.poster = true;
    inputs.draft.type = QStringLiteral("generic");
    PassDepiction preview(inputs, sources);
    preview.resize(preview.sizeHint());
    // The lookups are coroutines started by the widget, and the event loop has to run for their
    // results to be applied.
    test::drainEvents();
    EXPECT_EQ(lookups, 4);
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("images/hero/loyalty/hero.png"), QStringLiteral("images/wideLogo/logo.png"),
                           QStringLiteral("images/artwork/generic/artwork.png"),
                           QStringLiteral("images/icon/icon_87x87.png")}));
    const PassScene scene = preview.scene(420);
    ASSERT_TRUE(scene.find(QStringLiteral("poster-artwork")));
    EXPECT_EQ(scene.find(QStringLiteral("poster-artwork"))->image->url,
              QStringLiteral("mem://images/artwork/generic/artwork.png"));
    EXPECT_TRUE(scene.find(QStringLiteral("poster-logo")));
    // New inputs keep the looked-up art and start no new lookup.
    inputs.draft.type = QStringLiteral("loyalty");
    // The type changes from generic to loyalty, yet the artwork path must stay the generic one,
    // since the art was looked up for the first inputs. Index 2 below is the artwork's place in
    // the order asked above.
    preview.setInputs(inputs);
    test::drainEvents();
    EXPECT_EQ(lookups, 4);
    EXPECT_EQ(preview.fallbacks()[2], QStringLiteral("mem://images/artwork/generic/artwork.png"));
    // Painted: the artwork's colour shows through the poster's middle.
    QImage image(preview.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // This first paint gets the image loading. The events are then drained and the canvas cleared
    // before the second paint, as leftovers would shine through wherever that one is translucent.
    preview.render(&image);
    test::drainEvents();
    image.fill(Qt::transparent);
    preview.render(&image);
    // The face is inset by 22 in the widget, so the sample is taken at x 30, at 40 % of the face's
    // height.
    const QRectF area(22, 22, 420, scene.size.height());
    EXPECT_TRUE(near(image.pixelColor(int(area.left() + 8), int(area.top() + scene.size.height() * 0.4)),
                     QColor(250, 200, 0), 4));
    // Unlike render() above, this saves a picture on every run, into the temporary directory when
    // the variable is unset.
    image.save(
        QStringLiteral("%1/review_default_art.png").arg(qEnvironmentVariable("MEROVIN_RENDER_DIR", QDir::tempPath())));
}

TEST(PassDepiction, UnreachableImageShowsItsStandInThenIsReadOnceReachable)
{
    PassImageCache cache;
    bool reachable = false;
    int fetches = 0;
    const QByteArray art = png(solid({30, 10}, QColor(0, 120, 255)));
    PassDepictionSources sources;
    sources.cache = &cache;
    // Reads reachable at call time, so the test can turn the source from failing to working
    // between two builds.
    sources.fetch = [&](QString) -> QCoro::Task<QByteArray> {
        ++fetches;
        if (!reachable) {
            throw std::runtime_error("unreachable");
        }
        co_return art;
    };
    PassDepictionInputs inputs;
    inputs.draft.subtype = LoyaltySubtype::points;
    inputs.heroUrl = QStringLiteral("https://cdn.test/hero.png");
    PassDepiction preview(inputs, sources);
    preview.resize(420, preview.heightForWidth(420));
    // Paints twice with the events drained in between: the first paint asks for the image, the
    // second shows what came of it. The rect is taken at width 420, the width the widget was
    // resized to, so scene and widget coordinates agree.
    const auto bannerPixel = [&] {
        QImage image(preview.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        preview.render(&image);
        test::drainEvents();
        image.fill(Qt::transparent);
        preview.render(&image);
        const QRectF strip = preview.scene(420).rect(QStringLiteral("preview-banner")).value();
        return image.pixelColor(strip.center().toPoint());
    };
    EXPECT_TRUE(near(bannerPixel(), over(Qt::white, 0.12, kRed)));
    // One fetch for two paints: repainting alone does not retry a failed image.
    EXPECT_EQ(fetches, 1);
    // The failure is not kept: the next build asks again and shows the image.
    reachable = true;
    preview.setInputs(inputs);
    EXPECT_TRUE(near(bannerPixel(), QColor(0, 120, 255)));
    EXPECT_EQ(fetches, 2);
    // The cache keys a fetched image by its address with "url:" in front.
    EXPECT_TRUE(cache.images().contains(QStringLiteral("url:https://cdn.test/hero.png")));
}

TEST(PassDepiction, StampImageSlotsShowPlaceholderDiscsUntilTheArtIsRead)
{
    PassImageCache cache;
    QImage mark(144, 144, QImage::Format_ARGB32);
    mark.fill(Qt::white);
    {
        QPainter p(&mark);
        // A 40 pixel square starting at 52 is centred in the 144 pixel mark (52 + 40 + 52),
        // leaving a light ground around it. The enclosing block ends the painter before the mark
        // is encoded.
        p.fillRect(QRect(52, 52, 40, 40), QColor(10, 10, 10));
    }
    const QByteArray bytes = png(mark);
    PassDepictionSources sources;
    sources.cache = &cache;
    PassDepictionInputs inputs;
    inputs.draft.subtype = LoyaltySubtype::stamps;
    inputs.draft.stamp = WizardImage{std::nullopt, QStringLiteral("file-1"), std::nullopt};
    // The bytes are handed in directly and no fetch source is set, so the art can come from
    // nowhere else.
    inputs.stampBytes = bytes;
    PassDepiction preview(inputs, sources);
    preview.resize(420, preview.heightForWidth(420));
    QImage image(preview.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    preview.render(&image);
    const PassScene scene = preview.scene(420);
    const PassItem* first = scene.find(QStringLiteral("stamp-slot-0"));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->slot.image);
    // Picked bytes are separated at once: a two-tone mark, its centre in the glyph colour, its ground the accent.
    const StampStyle& style = first->slot.style;
    image.fill(Qt::transparent);
    preview.render(&image);
    const QColor centre = image.pixelColor(first->rect.center().toPoint());
    // The dark square reaches only 14 % of the mark's width from its centre (20 of 144), so 35 %
    // lands on the ground while staying inside the circle's 50 %.
    const QColor ground = image.pixelColor((first->rect.center() - QPointF(first->rect.width() * 0.35, 0)).toPoint());
    EXPECT_TRUE(near(centre, QColor(style.glyph.red, style.glyph.green, style.glyph.blue), 8));
    EXPECT_TRUE(near(ground, QColor(style.accent.red, style.accent.green, style.accent.blue), 8));
    // Two paints and several slots share a single separation, so the work is cached and not
    // repeated per slot or per paint.
    EXPECT_EQ(cache.separations().size(), 1);
}

} // namespace
} // namespace merovin
