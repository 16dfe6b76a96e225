/*
 * Tests two reader widgets inside the shared screen fixture, which supplies the window, the reader
 * holder and a scripted reader. The sidebar tile must appear, take clicks and vanish as the
 * connection changes, so its test runs through the script step by step. The configuration notice
 * depends only on the issue passed in, and is checked by its place above the body.
 */
#include "tests/support/reader_screen_fixture.h"

#include "app/design/widgets/merovin_side_nav.h"
#include "app/widgets/reader_status/desktop_reader_status.h"

#include <QVBoxLayout>

namespace merovin::test {
namespace {

using ReaderStatusTest = ReaderScreenFixture;

TEST_F(ReaderStatusTest, TheSidebarTileFollowsTheConnection)
{
    // The no_reader replies carry a 600 ms delay, which leaves time to check and click the
    // connected tile before the reader goes away.
    writeScenario(R"({"idleReadMs": 100, "readers": ["ACS ACR1552 1S CL Reader PICC 0"], "reads": [
        {"delayMs": 600, "reply": {"status": "error", "error": "no_reader", "message": "No reader found"},
         "repeat": 3}]})");
    int taps = 0;
    auto* sidebar = new QWidget();
    sidebar->setFixedWidth(248);
    auto* column = new QVBoxLayout(sidebar);
    auto* status = new DesktopReaderSidebarStatus(holder_.get(), false, [&taps] { ++taps; });
    column->addWidget(status);
    column->addStretch(1);
    show(sidebar);
    // No reader: nothing, and no room taken.
    EXPECT_FALSE(status->showsTile());
    EXPECT_FALSE(status->isVisible());

    startAndConnect();
    drainEvents();
    auto* tile = window_->findChild<MerovinSideNavStatusTile*>(QStringLiteral("side-nav-reader"));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(status->isVisible());
    // The reader's raw name ends in "PICC 0"; the tile drops the index and spells out the
    // interface.
    EXPECT_EQ(tile->accessibleName(),
              MerovinSideNavStatusTile::fullText(QStringLiteral("Reader Connected"),
                                                 QStringLiteral("ACS ACR1552 1S CL Reader — Contactless (PICC)")));
    render(QStringLiteral("sidebar_reader_status.png"));
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(taps, 1);

    // Pulled: the tile goes.
    ASSERT_TRUE(pumpUntil(
        [&] {
            // The tile is looked up by name again because the earlier pointer may be dangling once
            // the tile is removed.
            return !holder_->isConnected() && !status->showsTile() && !status->isVisible() &&
                   window_->findChild<MerovinSideNavStatusTile*>(QStringLiteral("side-nav-reader")) == nullptr;
        },
        15'000, 50));
}

TEST_F(ReaderStatusTest, TheConfigurationNoticeStandsAboveTheBodyOnlyForMissingKeys)
{
    auto* body = new QWidget();
    auto* notice = show(new DesktopReaderConfigNotice(ReaderConfigIssue::keysUnavailableForMember, body));
    ASSERT_TRUE(notice->showsNotice());
    auto* shown = window_->findChild<QWidget*>(QStringLiteral("reader-keys-unavailable"));
    ASSERT_NE(shown, nullptr);
    // mapTo needs the notice to be an ancestor of both widgets, which gives their heights a common
    // origin.
    EXPECT_LT(shown->mapTo(notice, QPoint(0, 0)).y(), body->mapTo(notice, QPoint(0, 0)).y());
    render(QStringLiteral("reader_config_notice.png"));

    auto* plainBody = new QWidget();
    auto* plain = show(new DesktopReaderConfigNotice(std::nullopt, plainBody));
    EXPECT_FALSE(plain->showsNotice());
    drainEvents();
    // Without an issue the body gets the full height, so no empty strip is left for the notice.
    EXPECT_EQ(plainBody->height(), plain->height());
}

} // namespace
} // namespace merovin::test
