/*
 * Checks the sheet that changes a stamp card's count, claims reward tiers, redeems a full card and
 * shows a custom stamp picture. Most sheets are built directly from a pass map and a design map;
 * one is opened as a route, because closing after a redeem can be seen only there. Taps go
 * straight to the tile's handler, and the heading, the confirm label and the pending count show
 * the result. The backend and the picture download are replaced by small coroutines that record
 * their input or throw.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/models/template_serialization.h"
#include "app/screens/mobile/widgets/loyalty_stamp_sheet.h"
#include "app/widgets/loyalty/stamp_tile.h"
#include "platform/json/json.h"
#include "tests/support/event_pump.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace merovin;
using firestore::Map;

namespace {

Map m(const char* json)
{
    return documentValueFromJson(Json::parse(json)).asMap();
}

QString headingOf(const QWidget& sheet)
{
    return sheet.findChild<MerovinText*>(QStringLiteral("stamp-heading"))->text();
}

// An empty string stands for a missing as well as a hidden button, so "" in the expectations means
// that nothing can be confirmed.
QString confirmOf(const QWidget& sheet)
{
    const auto* button = sheet.findChild<MerovinButton*>(QStringLiteral("stamp-confirm"));
    return button && !button->isHidden() ? button->label() : QString();
}

// Tiles are numbered from 0, so index 2 is the third stamp. A missing tile ends this helper and
// marks the test failed, but the caller goes on.
void tap(QWidget& sheet, int index)
{
    auto* tile = sheet.findChild<StampTile*>(QStringLiteral("stamp-tile-%1").arg(index));
    ASSERT_NE(tile, nullptr);
    tile->onTap();
    test::drainEvents(1);
}

// The last threshold equals stampCount, so that tier coincides with the full card.
const char* kDesign = R"({"stampCount": 10, "rewardTiers": [
    {"threshold": 3, "badgeText": "3", "rewardDescription": "Coffee"},
    {"threshold": 6, "badgeText": "6", "rewardDescription": "Cake"},
    {"threshold": 10, "badgeText": "10", "rewardDescription": "Lunch"}]})";

} // namespace

TEST(LoyaltyStampSheet, TilesChooseTheCountAndTiersFollowTheStoredCount)
{
    // Five stamps are stored, and tier 6 is already claimed although the count is now below it.
    LoyaltyStampSheet sheet(m(R"({"stampCollection": {"totalCollected": 5, "claimedTiers": [6]}})"), m(kDesign), {},
                            {});
    EXPECT_EQ(headingOf(sheet), "5 / 10 stamps");
    struct Step {
        int tile;
        QString heading;
        QString confirm;
    };
    // Tile i asks for i + 1 stamps, and the label shows the difference from the stored 5. Tile 2
    // gives 3, so −2; the same tile again returns to 5 and withdraws the button; tile 4 means 5,
    // which changes nothing; tile 6 gives 7, so +2.
    for (const Step& step : std::vector<Step>{{2, "3 / 10 stamps", "Confirm (\u22122)"},
                                              {2, "5 / 10 stamps", ""},
                                              {4, "5 / 10 stamps", ""},
                                              {6, "7 / 10 stamps", "Confirm (+2)"}}) {
        tap(sheet, step.tile);
        EXPECT_EQ(headingOf(sheet), step.heading);
        EXPECT_EQ(confirmOf(sheet), step.confirm) << step.heading.toStdString();
    }
    // Tier 3 is reached, tier 6 was claimed before (shown claimed though not reached), 10 is the full card.
    EXPECT_NE(sheet.findChild<MerovinButton*>(QStringLiteral("claim-tier-3")), nullptr);
    // The pending count is 7 by now, yet tier 6 offers no claim button because it is listed as
    // claimed.
    EXPECT_EQ(sheet.findChild<MerovinButton*>(QStringLiteral("claim-tier-6")), nullptr);
    EXPECT_EQ(sheet.findChild<MerovinButton*>(QStringLiteral("claim-tier-10")), nullptr);
    EXPECT_TRUE(sheet.claimedTiers().contains(6));

    // Without a stampCount and with a single tier at 5, the card has five tiles. An empty pass
    // counts as zero stamps.
    LoyaltyStampSheet fallback(m(R"({})"), m(R"({"rewardTiers": [{"threshold": 5, "rewardDescription": "One"}]})"), {},
                               {});
    EXPECT_EQ(fallback.findChildren<StampTile*>().size(), 5);
    EXPECT_EQ(fallback.findChild<MerovinText*>(QStringLiteral("stamp-unlocked")), nullptr);
    // The first tap asks for one stamp; the second takes it back to the stored 0, so there is
    // nothing to confirm.
    tap(fallback, 0);
    tap(fallback, 0);
    EXPECT_EQ(fallback.pending(), 0);
    EXPECT_EQ(confirmOf(fallback), "");
}

TEST(LoyaltyStampSheet, RedeemsAFullCardAndStaysOpenAfterAFailedClaim)
{
    setMerovinToastTiming({0});
    auto* window = new QWidget;
    window->resize(420, 800);
    window->show();
    std::vector<int> counts;
    bool failClaim = true;
    // This coroutine lambda and the next one are named locals for a reason: a running coroutine
    // reaches its captures through the lambda object, which therefore has to outlive it.
    auto apply = [&](QString, int count) -> QCoro::Task<int> {
        counts.push_back(count);
        co_return count;
    };
    auto claimTier = [&](int) -> QCoro::Task<> {
        if (failClaim) {
            throw std::runtime_error("offline");
        }
        co_return;
    };
    // The count is given here as a plain collectedStamps field, not inside stampCollection as in
    // the test above; the sheet reads either.
    const Map pass = m(R"({"collectedStamps": 10})");
    const Map design = m(kDesign);
    auto shown = showMerovinSheetAny(window, [&] {
        // The callbacks refer to the locals above, so those must stay alive until the sheet is
        // gone, which the delete at the end ensures.
        return new LoyaltyStampSheet(
            pass, design, [&](QString op, int c) { return apply(op, c); }, [&](int t) { return claimTier(t); });
    });
    test::drainEvents();
    auto* sheet = window->findChild<LoyaltyStampSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->findChild<MerovinText*>(QStringLiteral("stamp-unlocked")), nullptr);
    sheet->claim(3);
    test::drainEvents();
    // A failed claim must leave the tier unclaimed and the sheet no longer busy, so that the same
    // call can be repeated.
    EXPECT_FALSE(sheet->claimedTiers().contains(3));
    EXPECT_FALSE(sheet->busy());
    failClaim = false;
    sheet->claim(3);
    test::drainEvents();
    EXPECT_TRUE(sheet->claimedTiers().contains(3));
    sheet->findChild<MerovinButton*>(QStringLiteral("stamp-redeem"))->onTap();
    test::drainEvents();
    // Redeeming asks for a count of 0. The two claims leave no entry because they go through the
    // other callback.
    EXPECT_EQ(counts, std::vector<int>({0}));
    auto* layer = MerovinOverlayLayer::existingOf(window);
    EXPECT_TRUE(layer == nullptr || layer->routes().isEmpty());
    delete window;
    setMerovinToastTiming({});
    test::drainEvents(1);
}

TEST(LoyaltyStampSheet, EveryTileShowsTheStampPictureOnceItLoadsAndTheSymbolsWhenItFails)
{
    // A real PNG is encoded in memory, since the tiles have to decode the bytes they are given.
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QStringList asked;
    auto fetch = [&](QString url) -> QCoro::Task<QByteArray> {
        // The address is noted before the failure, so failed downloads count in asked too.
        asked << url;
        if (url.contains(QLatin1String("broken"))) {
            throw std::runtime_error("404");
        }
        QByteArray bytes = png;
        co_return bytes;
    };
    const auto noop = [](QString, int) -> QCoro::Task<int> { co_return 0; };
    const auto noClaim = [](int) -> QCoro::Task<> { co_return; };
    const Map pass = m(R"({"collectedStamps": 2})");

    LoyaltyStampSheet shown(pass, m(R"({"stampCount": 4, "stamp": {"preview": "https://x.test/cup.png"}})"), noop,
                            noClaim, fetch);
    test::drainEvents();
    // Four tiles share one download.
    EXPECT_EQ(asked, QStringList{QStringLiteral("https://x.test/cup.png")});
    const auto tiles = shown.findChildren<StampTile*>();
    ASSERT_EQ(tiles.size(), 4);
    // With two of four stamps collected, this covers both filled and empty tiles.
    for (const StampTile* tile : tiles) {
        EXPECT_TRUE(tile->hasImage()) << "filled or not";
    }

    LoyaltyStampSheet failed(pass, m(R"({"stampCount": 4, "stamp": {"preview": "https://x.test/broken.png"}})"), noop,
                             noClaim, fetch);
    test::drainEvents();
    for (const StampTile* tile : failed.findChildren<StampTile*>()) {
        EXPECT_FALSE(tile->hasImage());
    }
    // The design holds only spaces as its address. The two requests counted below are the cup and
    // the broken picture.
    LoyaltyStampSheet blank(pass, m(R"({"stampCount": 4, "stamp": {"preview": "  "}})"), noop, noClaim, fetch);
    test::drainEvents();
    EXPECT_EQ(asked.size(), 2) << "a blank picture is not fetched";
}
