/*
 * Exercises the value helpers, the image resolution and the scene layout behind the pass preview.
 * Most layout tests build a PassFaceInput with inputFor, hand it to layoutPassFace and read the
 * returned PassScene back by string key through rectOf, textOf or textsInside, so the item keys
 * are part of the tested contract. Expected coordinates rest on a card 420 wide, with heights and
 * insets derived from that width. Tests share no state: each one builds its own inputs and scenes.
 */
#include "app/widgets/pass_preview/pass_face_layout.h"
#include "app/widgets/pass_preview/pass_sample_values.h"

#include <gtest/gtest.h>
#include <numeric>

namespace merovin {
namespace {

// Gives a face with a visible barcode and no logo, icon or banner image, so layouts built from it
// show their fallbacks unless a test sets an image itself. The fallback texts are fixed here,
// which is why later tests can expect "Your business" literally.
PassFaceInput inputFor(PassFace face, bool poster, TemplateDraft draft = {})
{
    PassFaceInput input;
    input.draft = std::move(draft);
    input.face = face;
    input.poster = poster;
    input.showBarcode = true;
    input.businessFallback = QStringLiteral("Your business");
    input.bannerLabel = QStringLiteral("Banner");
    input.localeName = QStringLiteral("en");
    return input;
}

// The barcode type is passed through as written, because its letter case matters: "qrcode" draws a
// QR code while "QRCODE" does not.
TemplateDraft draftWith(LoyaltySubtype subtype, int stamps = 5, QString barcode = QStringLiteral("qrcode"))
{
    TemplateDraft draft;
    draft.subtype = subtype;
    draft.stampCount = stamps;
    draft.barcodeType = std::move(barcode);
    return draft;
}

QRectF rectOf(const PassScene& scene, const QString& key)
{
    // A missing key is recorded as a failure with its name, and the test goes on with an empty
    // rectangle. ASSERT cannot be used here, since it returns without a value; expect follow-on
    // geometry failures after such a message.
    const std::optional<QRectF> rect = scene.rect(key);
    EXPECT_TRUE(rect.has_value()) << key.toStdString();
    return rect.value_or(QRectF());
}

QString textOf(const PassScene& scene, const QString& key)
{
    // A missing item and an item without lines both give an empty string, so a match with
    // non-empty text also proves the item exists. Wrapped lines are joined with a space, which
    // keeps expectations independent of where the text breaks.
    const PassItem* item = scene.find(key);
    return item && !item->lines.isEmpty() ? item->lines.join(u' ') : QString();
}

QStringList textsInside(const PassScene& scene, const QRectF& area)
{
    QStringList texts;
    for (const PassItem& item : scene.items) {
        // Membership goes by the centre of the text, so a text box that reaches past the edge of a
        // field still counts. The result keeps the order of scene.items, so expected lists such as
        // label then value also pin the order in which the layout adds them.
        if (item.kind == PassItemKind::text && area.contains(item.rect.center())) {
            texts << item.lines.join(u' ');
        }
    }
    return texts;
}

TEST(PassSampleValues, InkFollowsTheBackgroundBrightness)
{
    struct Case {
        QString text;
        QRgb background;
        QRgb ink;
    };
    // Text that is not a full six-digit colour falls back to 0xFFD6322D. That includes "#FFF",
    // although QColor itself would accept the short form; surrounding spaces and lower-case digits
    // are tolerated. Only the white background gets the dark ink.
    for (const Case& c : std::vector<Case>{{QStringLiteral("nonsense"), 0xFFD6322D, 0xFFFFFFFF},
                                           {QStringLiteral("#FFFFFF"), 0xFFFFFFFF, 0xFF141A21},
                                           {QStringLiteral("#000000"), 0xFF000000, 0xFFFFFFFF},
                                           {QStringLiteral(" #d6322d "), 0xFFD6322D, 0xFFFFFFFF},
                                           {QStringLiteral("#FFF"), 0xFFD6322D, 0xFFFFFFFF}}) {
        const QColor background = previewBackground(c.text);
        EXPECT_EQ(background.rgba(), c.background) << c.text.toStdString();
        EXPECT_EQ(previewInk(background).rgba(), c.ink) << c.text.toStdString();
    }
    // The label colour is the ink at 70 % opacity. QColor keeps alpha as an integer, so the value
    // is compared with a tolerance.
    EXPECT_NEAR(previewLabelColor(QColor::fromRgba(0xFF141A21)).alphaF(), 0.7, 0.01);
}

TEST(PassSampleValues, StampsValueIsHalfTheCardRoundedUp)
{
    // Odd counts show the larger half: 7 / 2 = 3.5 becomes 4 and 5 / 2 = 2.5 becomes 3. The poster
    // test relies on the same 3 for its filled slots and its field text.
    EXPECT_EQ(previewStampsValue(7), QStringLiteral("4"));
    EXPECT_EQ(previewStampsValue(5), QStringLiteral("3"));
    EXPECT_EQ(previewStampsValue(0), QStringLiteral("0"));
}

TEST(PassSampleValues, LabelTrackingOnlyForLatinGreekAndCyrillic)
{
    // The requested spacing comes back unchanged for these scripts and as exactly 0 for the
    // others. Arabic letters join within a word, and extra spacing would pull them apart.
    EXPECT_DOUBLE_EQ(labelTracking(QStringLiteral("POINTS"), 0.8), 0.8);
    EXPECT_DOUBLE_EQ(labelTracking(QStringLiteral("ΠΌΝΤΟΙ"), 0.8), 0.8);
    EXPECT_DOUBLE_EQ(labelTracking(QStringLiteral("БАЛЛЫ"), 0.5), 0.5);
    EXPECT_DOUBLE_EQ(labelTracking(QStringLiteral("نقاط"), 0.8), 0);
    EXPECT_DOUBLE_EQ(labelTracking(QStringLiteral("积分"), 0.8), 0);
}

TEST(PassSampleValues, EmptyBadgeTextsAreNoBadgeAndLaterTiersWin)
{
    // Tier 5 has no text and so gets no entry at all, not an entry with an empty string. Tier 3
    // occurs twice, and the second text replaces the first.
    const std::map<int, QString> badges =
        stampBadges({{3, QStringLiteral("A"), {}}, {5, QString(), {}}, {3, QStringLiteral("B"), {}}});
    EXPECT_EQ(badges, (std::map<int, QString>{{3, QStringLiteral("B")}}));
}

TEST(PassImageSource, ResolvesPreviewThenPickedBytesThenUrlThenFallback)
{
    const QByteArray bytes("png");
    const QString fallback = QStringLiteral("https://cdn.test/f.png");
    // All four sources are offered at first, and each following call takes away the one that won
    // before, so every step shows exactly which source comes next.
    EXPECT_EQ(
        resolveWizardImage(WizardImage{QStringLiteral("p"), QStringLiteral("id"), QStringLiteral("u")}, bytes, fallback)
            ->url,
        QStringLiteral("p"));
    EXPECT_EQ(resolveWizardImage(WizardImage{std::nullopt, QStringLiteral("id"), QStringLiteral("u")}, bytes, fallback)
                  ->bytes,
              bytes);
    EXPECT_EQ(
        resolveWizardImage(WizardImage{std::nullopt, QStringLiteral("id"), QStringLiteral("u")}, std::nullopt, fallback)
            ->url,
        QStringLiteral("u"));
    // A file id with neither bytes nor a display address falls back.
    EXPECT_EQ(
        resolveWizardImage(WizardImage{std::nullopt, QStringLiteral("id"), std::nullopt}, std::nullopt, fallback)->url,
        fallback);
    // Picked bytes alone do not make an image: without a WizardImage and without a fallback the
    // result is empty, even though bytes are passed.
    EXPECT_FALSE(resolveWizardImage(std::nullopt, bytes, std::nullopt).has_value());
    EXPECT_EQ(defaultPosterArtworkPath(QStringLiteral("generic")),
              QStringLiteral("images/artwork/generic/artwork.png"));
    // Keys name the full source: different bytes never share one.
    EXPECT_NE((PassImageSource{{}, QByteArray("a")}.key()), (PassImageSource{{}, QByteArray("b")}.key()));
}

// Both faces must give the same barcode geometry; only the key of the surrounding panel differs.
// At the scale of 1.5 a QR side of 126 is 84 unscaled and its margin of 15 is 10. The bar stub's
// 330 by 69 is 220 by 46, with margins of 20 and 12. A centre at 210 is the middle of the 420
// card.
TEST(PassFaceLayout, BarcodePanelFollowsTheScale)
{
    for (const PassFace face : {PassFace::apple, PassFace::google}) {
        PassFaceInput qr = inputFor(face, false);
        qr.barcodeScale = 1.5;
        const PassScene qrScene = layoutPassFace(qr);
        const QRectF code = rectOf(qrScene, QStringLiteral("preview-barcode-qr"));
        EXPECT_DOUBLE_EQ(code.width(), 126);
        EXPECT_DOUBLE_EQ(code.height(), 126);
        const PassItem* panel = face == PassFace::google ? qrScene.find(QStringLiteral("google-barcode-panel"))
                                                         : qrScene.find(QStringLiteral("preview-barcode-panel"));
        // The pointer is dereferenced next, so a missing panel has to end the test here; the faces
        // still to come in the loop are then not checked.
        ASSERT_NE(panel, nullptr);
        EXPECT_DOUBLE_EQ(code.left() - panel->rect.left(), 15);
        EXPECT_DOUBLE_EQ(panel->rect.bottom() - code.bottom(), 15);
        EXPECT_DOUBLE_EQ(panel->rect.center().x(), 210);

        // Only the letter case differs from the default type, yet the bar stub replaces the QR
        // code, so the type is matched case-sensitively.
        PassFaceInput stub = inputFor(face, false, draftWith(LoyaltySubtype::stamps, 5, QStringLiteral("QRCODE")));
        stub.barcodeScale = 1.5;
        const PassScene stubScene = layoutPassFace(stub);
        EXPECT_FALSE(stubScene.find(QStringLiteral("preview-barcode-qr")));
        const QRectF bars = rectOf(stubScene, QStringLiteral("preview-barcode-128"));
        EXPECT_DOUBLE_EQ(bars.width(), 330);
        EXPECT_DOUBLE_EQ(bars.height(), 69);
        const PassItem* stubPanel = face == PassFace::google ? stubScene.find(QStringLiteral("google-barcode-panel"))
                                                             : stubScene.find(QStringLiteral("preview-barcode-panel"));
        ASSERT_NE(stubPanel, nullptr);
        EXPECT_DOUBLE_EQ(bars.left() - stubPanel->rect.left(), 30);
        EXPECT_DOUBLE_EQ(bars.top() - stubPanel->rect.top(), 18);
    }
    const std::vector<int>& units = code128StubUnits();
    // Count and sum are checked together: the count alone would miss a changed width, and the sum
    // alone would miss two neighbouring units merged into one.
    EXPECT_EQ(units.size(), 50u);
    EXPECT_EQ(std::accumulate(units.begin(), units.end(), 0), 91);
}

TEST(PassFaceLayout, PosterPlacesTheBarcodeStampsAndTitleInProportion)
{
    const PassScene scene = layoutPassFace(inputFor(PassFace::apple, true));
    const double w = 420;
    // The poster keeps the proportion 844 to 1147, so a width of 420 gives a height of 570.78. The
    // fractions below are taken of this width or height: the barcode panel is 0.422 × 420 = 177.24
    // wide and starts at 0.463 × 570.78 = 264.27.
    const double h = 420 * 1147.0 / 844;
    EXPECT_NEAR(scene.size.height(), 570.78, 0.01);
    EXPECT_TRUE(scene.shadow);
    const QRectF panel = rectOf(scene, QStringLiteral("poster-barcode"));
    EXPECT_NEAR(panel.width(), 0.422 * w, 1e-9);
    EXPECT_NEAR(panel.top(), 0.463 * h, 1e-9);
    // The code is narrower than its panel by 13.6 % of the panel's width: 177.24 × 0.864 = 153.14.
    EXPECT_NEAR(rectOf(scene, QStringLiteral("preview-barcode-qr")).width(), 0.422 * w * (1 - 0.136), 1e-9);
    // Five stamps, three collected, in rows of 3 and 2 of 77.
    const auto places = scene.all(PassItemKind::stampSlot);
    // Must hold before front() is used below, as an empty list has no first slot.
    ASSERT_EQ(places.size(), 5u);
    EXPECT_DOUBLE_EQ(places.front()->rect.width(), 77);
    EXPECT_EQ(std::count_if(places.begin(), places.end(), [](const PassItem* s) { return s->slot.filled; }), 3);
    // The holder is the title; the top field carries the upper-cased stamps label and 3.
    EXPECT_EQ(textOf(scene, QStringLiteral("poster-title")), QStringLiteral("Alex Rivera"));
    EXPECT_NEAR(rectOf(scene, QStringLiteral("poster-title")).bottom(), 0.9 * h, 1e-9);
    EXPECT_EQ(textsInside(scene, rectOf(scene, QStringLiteral("poster-top-field"))),
              (QStringList{QStringLiteral("STAMPS"), QStringLiteral("3")}));
    // No artwork was supplied, so the storefront drawing stands in for it; the two checks belong
    // together.
    EXPECT_FALSE(scene.find(QStringLiteral("poster-artwork")));
    EXPECT_TRUE(scene.find(QStringLiteral("poster-storefront")));
}

TEST(PassFaceLayout, ClassicStripCarriesTheStampsUnderTheVeil)
{
    // Ten stamps need two rows, hence the row with the zero-based key stamp-row-1. The box is 396
    // wide, which leaves 24 of the card's 420 for the sides.
    const PassScene ten = layoutPassFace(inputFor(PassFace::apple, false, draftWith(LoyaltySubtype::stamps, 10)));
    const QRectF box = rectOf(ten, QStringLiteral("preview-stamps"));
    EXPECT_DOUBLE_EQ(box.width(), 396);
    EXPECT_DOUBLE_EQ(box.height(), 140);
    EXPECT_DOUBLE_EQ(rectOf(ten, QStringLiteral("stamp-slot-0")).width(), 46);
    EXPECT_TRUE(ten.find(QStringLiteral("stamp-row-1")));
    EXPECT_TRUE(ten.find(QStringLiteral("preview-veil")));
    // Thirty stamps make rows of 15 with 14 gaps of 8, so a slot shrinks to (396 − 112) / 15 =
    // 18.93 instead of 46.
    const PassScene thirty = layoutPassFace(inputFor(PassFace::apple, false, draftWith(LoyaltySubtype::stamps, 30)));
    EXPECT_NEAR(rectOf(thirty, QStringLiteral("stamp-slot-0")).width(), 18.93, 0.01);

    // A points card has no stamps to lay over the strip, so both the slots and the veil are gone.
    const PassScene points = layoutPassFace(inputFor(PassFace::apple, false, draftWith(LoyaltySubtype::points)));
    EXPECT_FALSE(points.find(QStringLiteral("preview-veil")));
    EXPECT_TRUE(points.all(PassItemKind::stampSlot).empty());
    // No logo and no banner: the storefront, "Your business" and the banner placeholder.
    EXPECT_TRUE(points.find(QStringLiteral("preview-storefront")));
    EXPECT_EQ(textOf(points, QStringLiteral("preview-business-name")), QStringLiteral("Your business"));
    EXPECT_TRUE(points.find(QStringLiteral("banner-placeholder")));
}

TEST(PassFaceLayout, SubtypeChoosesTheFieldsAndOnlyAppleUpperCases)
{
    // With both programmes active, points take the first field and stamps the second on either
    // face. Seven stamps show as 4, the rounded-up half.
    TemplateDraft draft = draftWith(LoyaltySubtype::both, 7);
    const PassScene apple = layoutPassFace(inputFor(PassFace::apple, false, draft));
    EXPECT_EQ(textsInside(apple, rectOf(apple, QStringLiteral("preview-top-field"))),
              (QStringList{QStringLiteral("POINTS"), QStringLiteral("1,250")}));
    EXPECT_EQ(textsInside(apple, rectOf(apple, QStringLiteral("preview-extra-field-0"))),
              (QStringList{QStringLiteral("STAMPS"), QStringLiteral("4")}));
    // Only the label is compared; the holder's value below it is left open.
    EXPECT_EQ(textsInside(apple, rectOf(apple, QStringLiteral("preview-holder-field"))).front(),
              QStringLiteral("MEMBER NAME"));

    // The same draft on the Google face keeps "Points" and "Stamps" as written, which shows that
    // upper-casing belongs to the Apple layout and not to the labels themselves.
    const PassScene google = layoutPassFace(inputFor(PassFace::google, false, draft));
    const QRectF first = rectOf(google, QStringLiteral("google-field-0"));
    const QRectF second = rectOf(google, QStringLiteral("google-field-1"));
    EXPECT_EQ(textsInside(google, first), (QStringList{QStringLiteral("Points"), QStringLiteral("1,250")}));
    EXPECT_EQ(textsInside(google, second), (QStringList{QStringLiteral("Stamps"), QStringLiteral("4")}));
    EXPECT_DOUBLE_EQ(second.left() - first.right(), 28);
}

TEST(PassFaceLayout, LogoWidthDecidesTheBusinessNameAndTheGoogleCircle)
{
    TemplateDraft draft = draftWith(LoyaltySubtype::stamps);
    draft.logo = WizardImage{QStringLiteral("https://cdn.test/logo.png"), std::nullopt, std::nullopt};
    draft.logoIsWide = false;
    PassFaceInput narrow = inputFor(PassFace::apple, false, draft);
    // The draft names the logo and carries the wide flag, while the input holds the image source
    // to draw; the test fills both with the same address.
    narrow.logo = PassImageSource{QStringLiteral("https://cdn.test/logo.png"), {}};
    const PassScene classic = layoutPassFace(narrow);
    EXPECT_DOUBLE_EQ(rectOf(classic, QStringLiteral("preview-logo-box")).width(), 50);
    EXPECT_TRUE(classic.find(QStringLiteral("preview-business-name")));
    narrow.face = PassFace::google;
    EXPECT_TRUE(layoutPassFace(narrow).find(QStringLiteral("google-logo-circle")));

    // The copy is taken after narrow was switched to the Google face, so the face has to be set
    // back to Apple before the classic layout is checked.
    PassFaceInput wide = narrow;
    wide.draft.logoIsWide = true;
    wide.face = PassFace::apple;
    const PassScene wideClassic = layoutPassFace(wide);
    // A wide logo gets a box of 120 instead of 50, and the business name beside it is left out.
    EXPECT_DOUBLE_EQ(rectOf(wideClassic, QStringLiteral("preview-logo-box")).width(), 120);
    EXPECT_FALSE(wideClassic.find(QStringLiteral("preview-business-name")));
    // Google shows the icon in place of a wide logo, and no circle without one.
    wide.face = PassFace::google;
    EXPECT_FALSE(layoutPassFace(wide).find(QStringLiteral("google-logo-circle")));
    wide.icon = PassImageSource{QStringLiteral("https://cdn.test/icon.png"), {}};
    const PassItem* circle = layoutPassFace(wide).find(QStringLiteral("google-logo-circle"));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->image->url, QStringLiteral("https://cdn.test/icon.png"));
}

TEST(PassFaceLayout, GoogleHeroOnlyWithABannerOrStamps)
{
    // Neither a banner nor stamps means no hero, and the card then ends 24 below the barcode
    // panel.
    PassFaceInput points = inputFor(PassFace::google, false, draftWith(LoyaltySubtype::points));
    const PassScene bare = layoutPassFace(points);
    EXPECT_FALSE(bare.find(QStringLiteral("google-hero")));
    EXPECT_DOUBLE_EQ(bare.size.height() - rectOf(bare, QStringLiteral("google-barcode-panel")).bottom(), 24);

    // With stamps the hero follows 20 below the barcode panel and closes the card, with no margin
    // under it. Its grid is computed on a 1032 by 812 area and scaled by 420 / 1032, so the slot
    // size of 318 for three stamps becomes 129.42.
    const PassScene stamps = layoutPassFace(inputFor(PassFace::google, false, draftWith(LoyaltySubtype::stamps, 3)));
    const QRectF hero = rectOf(stamps, QStringLiteral("google-hero"));
    EXPECT_DOUBLE_EQ(hero.height(), 420 * 812.0 / 1032);
    EXPECT_DOUBLE_EQ(hero.top() - rectOf(stamps, QStringLiteral("google-barcode-panel")).bottom(), 20);
    EXPECT_DOUBLE_EQ(rectOf(stamps, QStringLiteral("stamp-slot-0")).width(), 318 * 420 / 1032.0);
    EXPECT_DOUBLE_EQ(stamps.size.height(), hero.bottom());
    // The title falls back to the business name.
    EXPECT_EQ(textOf(stamps, QStringLiteral("google-title")), QStringLiteral("Your business"));
}

} // namespace
} // namespace merovin
