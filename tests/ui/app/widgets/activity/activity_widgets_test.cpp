#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_filters.h"
#include "app/design/widgets/merovin_text.h"
#include "app/widgets/activity/activity_event_tile.h"
#include "app/widgets/activity/activity_filter_chips.h"
#include "app/widgets/activity/activity_filter_toggles.h"
#include "app/widgets/activity/platform_marked.h"
#include "app/widgets/duration_picker/duration_picker.h"
#include "platform/async/fakes/fake_clock.h"
#include "tests/support/event_pump.h"

#include <QDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

class ActivityWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_.resize(640, 480);
        QPalette dark = window_.palette();
        dark.setColor(QPalette::Window, QColor::fromRgba(palette::kPage));
        window_.setPalette(dark);
        window_.setAutoFillBackground(true);
    }

    void showIn(QWidget* child)
    {
        delete layout_;
        qDeleteAll(window_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
        layout_ = new QVBoxLayout(&window_);
        layout_->addWidget(child);
        layout_->addStretch(1);
        window_.show();
        test::drainEvents();
    }
    void tap(const QString& name)
    {
        QWidget* target = window_.findChild<QWidget*>(name);
        ASSERT_TRUE(target) << name.toStdString();
        ASSERT_FALSE(target->rect().isEmpty()) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
        test::drainEvents();
    }
    bool highlighted() const
    {
        auto* button = window_.findChild<MerovinFilterButtonBase*>("duration-picker-period");
        return button != nullptr && button->active();
    }

    ScopedLocalZone zone_{QByteArray("Europe/Zagreb")};
    FakeClock clock_{LocalZone::fromId("Europe/Zagreb").at(QDate(2026, 1, 14), QTime(15, 0)).toMSecsSinceEpoch()};
    ScopedClockOverride clockOverride_{clock_};
    QWidget window_;
    QVBoxLayout* layout_ = nullptr;
};

ScanEvent stampEvent()
{
    ScanEvent event;
    event.id = QStringLiteral("e1");
    event.eventType = QStringLiteral("stamp");
    event.isValid = true;
    event.scanTime = LocalZone::current().at(QDate(2026, 1, 14), QTime(9, 30)).toMSecsSinceEpoch();
    event.memberName = QStringLiteral("Ana Horvat");
    event.locationName = QStringLiteral("Front");
    ActivityPayload payload;
    payload.before.set("collectedStamps", 3);
    payload.after.set("collectedStamps", 4);
    event.payload = payload;
    return event;
}

} // namespace

TEST_F(ActivityWidgets, CancellingTheCustomSheetRestoresTheShownChoiceAndReportsNothing)
{
    QList<SelectedDuration> reported;
    std::optional<MerovinDateRange> answer;
    std::optional<MerovinDateRange> opened;
    int sheets = 0;
    auto* picker = new DurationPicker(entryLogPickerConfig(), SelectedDuration::ofPeriod(DurationPeriod::today),
                                      [&](const SelectedDuration& chosen) { reported << chosen; });
    picker->setRangePicker(
        [&](QWidget*, std::optional<MerovinDateRange> initial, QDate) -> QCoro::Task<std::optional<MerovinDateRange>> {
            ++sheets;
            opened = initial;
            std::optional<MerovinDateRange> chosen = answer;
            co_return chosen;
        });
    showIn(picker);
    EXPECT_FALSE(highlighted());

    picker->choosePeriod(DurationPeriod::yesterday);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.back().period, DurationPeriod::yesterday);
    EXPECT_TRUE(highlighted());

    picker->choosePeriod(DurationPeriod::custom); // cancelled
    test::drainEvents();
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(opened, std::nullopt);
    EXPECT_EQ(picker->selection().period, DurationPeriod::yesterday);
    EXPECT_EQ(reported.size(), 1);

    answer = MerovinDateRange{QDate(2026, 1, 6), QDate(2026, 1, 6)};
    picker->choosePeriod(DurationPeriod::custom);
    test::drainEvents();
    ASSERT_EQ(reported.size(), 2);
    const DurationRange range = reported.back().dateRange();
    EXPECT_EQ(range.start->toString("yyyy-MM-dd HH:mm:ss.zzz"), "2026-01-06 00:00:00.000");
    EXPECT_EQ(range.end->toString("yyyy-MM-dd HH:mm:ss.zzz"), "2026-01-06 23:59:59.999");
    auto* button = window_.findChild<MerovinFilterButtonBase*>("duration-picker-period");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->shownText().startsWith("Custom Range: ")) << button->shownText().toStdString();
    auto* shown = button->findChild<MerovinText*>("merovin-filter-text");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->shownLines(), QStringList{button->shownText()}) << "the dates are shown whole";

    // Custom again while a custom range is shown opens the sheet on that range.
    answer.reset();
    picker->choosePeriod(DurationPeriod::custom);
    test::drainEvents();
    EXPECT_EQ(opened, (MerovinDateRange{QDate(2026, 1, 6), QDate(2026, 1, 6)}));
    EXPECT_EQ(picker->selection(), reported.back());

    // The staff page's picker is plain on its current month and offers a refresh.
    int refreshes = 0;
    showIn(new DurationPicker(staffPickerConfig(), SelectedDuration::ofPeriod(DurationPeriod::currentMonth), {},
                              [&] { ++refreshes; }));
    EXPECT_FALSE(highlighted());
    tap("duration-picker-refresh");
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ActivityWidgets, FilterTogglesShowAnUnofferedChoiceAsAllAndASecondTapClears)
{
    const TemplateRecord stampCard{{"id", "L"}, {"type", "loyalty"}, {"useStampCollection", true}};
    const QList<ActivityAction> offered = activityActionsFor(&stampCard);
    std::optional<ActivityAction> selected = ActivityAction::membership; // remembered on another page
    showIn(new ActivityFilterToggles(offered, selected, [&](std::optional<ActivityAction> next) { selected = next; }));
    auto* toggles = window_.findChild<ActivityFilterToggles*>();
    ASSERT_TRUE(toggles);
    EXPECT_TRUE(toggles->pills().front().selected);
    EXPECT_EQ(toggles->pills().size(), 4); // all, stamps, points (no design to say otherwise), rewards

    tap("activity-action-stamps");
    EXPECT_EQ(selected, ActivityAction::stamps);
    showIn(new ActivityFilterToggles(offered, selected, [&](std::optional<ActivityAction> next) { selected = next; }));
    tap("activity-action-stamps");
    EXPECT_EQ(selected, std::nullopt);

    // The compact chips behave alike.
    selected = ActivityAction::rewards;
    showIn(new ActivityFilterChips(offered, selected, [&](std::optional<ActivityAction> next) { selected = next; }));
    tap("activity-action-all");
    EXPECT_EQ(selected, std::nullopt);
}

TEST_F(ActivityWidgets, TilesOfTheThreeStylesAndThePlatformMark)
{
    auto* column = new QWidget();
    auto* rows = new QVBoxLayout(column);
    ScanEvent visit;
    visit.id = QStringLiteral("v1");
    visit.eventType = QStringLiteral("passsport_visit");
    visit.isValid = true;
    visit.scanTime = stampEvent().scanTime;
    auto* feed = new ActivityEventTile(stampEvent(), false, ActivityRowStyle::accountFeed);
    auto* device = new ActivityEventTile(stampEvent(), false, ActivityRowStyle::deviceHistory);
    auto* member = new ActivityEventTile(stampEvent(), false, ActivityRowStyle::memberDetails);
    auto* platform = new ActivityEventTile(visit, false, ActivityRowStyle::accountFeed);
    for (QWidget* tile : {static_cast<QWidget*>(feed), static_cast<QWidget*>(device), static_cast<QWidget*>(member),
                          static_cast<QWidget*>(platform)}) {
        rows->addWidget(tile);
    }
    showIn(column);

    EXPECT_EQ(feed->subtitleText(), "3 → 4 · Front");
    EXPECT_EQ(feed->timeText(), "14.01.2026 09:30");
    EXPECT_EQ(device->subtitleText(), "3 → 4");
    EXPECT_EQ(member->headlineText(), "14.01.2026 09:30");
    EXPECT_TRUE(member->timeText().isEmpty());
    EXPECT_EQ(platform->headlineText(), "PassSport");
    EXPECT_GE(feed->height(), 64);

    // The mark: 18 x 18 at the bottom end corner, its ring overhanging the 40 px badge by 4.
    EXPECT_TRUE(feed->badge()->markRect().isEmpty());
    EXPECT_EQ(platform->badge()->size(), QSize(44, 44));
    EXPECT_EQ(platform->badge()->markRect(), QRect(24, 24, 18, 18));
    auto* rtl = new PlatformMarked(EntryPlatform::ofEventType("multisport_visit"), 18,
                                   new MerovinEventBadge(MerovinIcon::filled("login"), Qt::green, "Entry"), Qt::black);
    rtl->setLayoutDirection(Qt::RightToLeft);
    rows->addWidget(rtl);
    test::drainEvents();
    EXPECT_EQ(rtl->markRect(), QRect(2, 24, 18, 18));
    EXPECT_EQ(rtl->child()->geometry(), QRect(4, 0, 40, 40));

    const QString folder = QStringLiteral(MEROVIN_BIN_DIR) + "/activity_png";
    QDir().mkpath(folder);
    window_.grab().save(folder + "/activity_tiles.png");
}
