/*
 * Checks the kit's larger widgets and its theme by building them in the shared fixture window,
 * driving them with synthetic mouse and key events, and reading back either their state or the
 * pixels of a grabbed image. Tests that depend on layout or painting drain the event queue first,
 * since geometry and polish may not be settled straight after `show()`. Where exact colours would
 * be brittle, lightness limits or a tolerance on differing pixels are used instead. Plain rules
 * such as text formatting and date clamping are tested without the fixture.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QSvgRenderer>
#include <QTest>
#include <gtest/gtest.h>

#include "app/design/theme/merovin_kit_theme.h"
#include "app/design/theme/merovin_menu_style.h"
#include "app/design/theme/merovin_page_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_scroll_bar_metrics.h"
#include "app/design/widgets/merovin_date_pickers.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_filters.h"
#include "app/design/widgets/merovin_focus_ring.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_icons_ahead.h"
#include "app/design/widgets/merovin_layout.h"
#include "app/design/widgets/merovin_message_sheets.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_side_nav.h"
#include "app/design/widgets/merovin_tab_bar.h"
#include "app/design/widgets/merovin_text.h"
#include "kit_fixture.h"

using namespace merovin;

using ComponentTest = KitWindow;

TEST_F(ComponentTest, FocusRingShowsOnlyForKeyboardFocusInsideTheDesktopScope)
{
    auto* first = new MerovinButton(
        "One", [] {}, MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, false, content_);
    first->move(20, 20);
    first->show();
    QTest::mouseClick(first, Qt::LeftButton);
    merovin::test::drainEvents();
    EXPECT_TRUE(first->hasFocus());
    EXPECT_FALSE(first->focusRing()->ringShown());
    // Shift types nothing and doesn't move the focus, yet it counts as keyboard use. The ring
    // therefore appears on the button that the mouse click had already focused.
    QTest::keyClick(first, Qt::Key_Shift);
    merovin::test::drainEvents();
    EXPECT_TRUE(first->focusRing()->ringShown());
    ASSERT_NE(first->focusRing()->ringView(), nullptr);
    // The ring lies 3 pixels outside the button on each side: with the button at (20, 20) it
    // starts at (17, 17). Moving the button away from the corner leaves room for that.
    EXPECT_EQ(first->focusRing()->ringView()->geometry(), first->geometry().adjusted(-3, -3, 3, 3));

    QWidget outside;
    auto* compact = new MerovinButton(
        "Two", [] {}, MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, false, &outside);
    outside.show();
    compact->setFocus(Qt::TabFocusReason);
    // Keyboard mode is forced and the button is asked to take focus by Tab, so the usual
    // conditions for a ring are met. What keeps it hidden is that `outside` isn't part of the
    // fixture's window.
    MerovinFocusHighlight::instance().setMode(MerovinFocusHighlight::Mode::keyboard);
    EXPECT_FALSE(compact->focusRing()->ringShown());
}

TEST_F(ComponentTest, ScrollBarsBelowTheThemedScopeAreThinAndDark)
{
    applyMerovinTheme(content_, merovinKitTheme());
    auto* area = new QScrollArea(content_);
    auto* tall = new QWidget;
    // Content 2000 pixels tall in an area of 300 forces a vertical scroll bar to appear; the
    // checks on the bar depend on it.
    tall->setMinimumSize(100, 2000);
    area->setWidget(tall);
    area->setGeometry(0, 0, 300, 300);
    area->show();
    merovin::test::drainEvents();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), kScrollBarMetrics.thickness);
    const QImage shot = bar->grab().toImage();
    // The track stays clear: its foot shows the page behind it, not a light groove.
    EXPECT_LT(QColor(shot.pixel(shot.width() / 2, shot.height() - 2)).lightness(), 128);
    // Styling the bars leaves the scope's palette to everything inside the area.
    EXPECT_EQ(area->palette().color(QPalette::Window), merovinPaletteOf(merovinKitTheme()).color(QPalette::Window));
    EXPECT_EQ(tall->palette().color(QPalette::WindowText),
              merovinPaletteOf(merovinKitTheme()).color(QPalette::WindowText));
    // A point a third of the way across and half way down lies in the content, well away from the
    // bar at the edge, so this checks the page and not the track.
    const QImage inside = area->grab().toImage();
    EXPECT_LT(QColor(inside.pixel(inside.width() / 3, inside.height() / 2)).lightness(), 128);
}

namespace {

// The brightest and the darkest lightness of a rectangle of an image.
std::pair<int, int> lightnessRange(const QImage& image, const QRect& area)
{
    // The limits start inverted so that the first pixel replaces both. An empty rectangle would
    // therefore return {0, 255}. The loops include `bottom()` and `right()`, because QRect counts
    // those as its last row and column, and the rectangle must lie within the image.
    int brightest = 0;
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int lightness = QColor(image.pixel(x, y)).lightness();
            brightest = qMax(brightest, lightness);
            darkest = qMin(darkest, lightness);
        }
    }
    return {brightest, darkest};
}

// Tells whether at least one pixel matches exactly, alpha included. A pixel blended by
// antialiasing doesn't count, so the colour looked for must fill some pixel completely.
bool hasColour(const QImage& image, const QRect& area, QRgb wanted)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) == wanted) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Toolkit controls that screens place in windows and dialogs of their own, some with a style sheet of
// their own, still take the kit's dark look once the theme is applied anywhere.
TEST_F(ComponentTest, NativeControlsOutsideTheThemedScopeTakeTheKitsLook)
{
    // The theme is applied to `content_` only, while the dialog below is a separate top-level
    // widget. The controls can't inherit the look from a parent, so it has to reach them
    // application-wide.
    applyMerovinTheme(content_, merovinKitTheme());
    QWidget dialog;
    dialog.resize(420, 300);
    auto* area = new QScrollArea(&dialog);
    auto* tall = new QWidget;
    tall->setMinimumSize(100, 2000);
    area->setWidget(tall);
    area->setGeometry(0, 0, 200, 200);
    auto* combo = new QComboBox(&dialog);
    combo->addItems({QStringLiteral("None (use account default)"), QStringLiteral("Demo Café")});
    combo->setGeometry(210, 0, 200, combo->sizeHint().height());
    auto* off = new QCheckBox(QStringLiteral("Notify nearby passholders"), &dialog);
    auto* on = new QCheckBox(QStringLiteral("Add location"), &dialog);
    for (QCheckBox* box : {off, on}) {
        // A style sheet on a widget makes Qt draw it through its style sheet style. The indicator
        // must still get the kit's look although this sheet sets only the text colour.
        box->setStyleSheet(QStringLiteral("QCheckBox{color:#C4CDD5;}"));
    }
    on->setChecked(true);
    off->setGeometry(210, 60, 200, 30);
    on->setGeometry(210, 100, 200, 30);
    dialog.show();
    merovin::test::drainEvents();

    // Scroll bars: thin, without arrow buttons.
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), kScrollBarMetrics.thickness);
    QStyleOptionSlider slider;
    // `initFrom` copies only what is common to widgets, such as rectangle, state and palette. The
    // range, page step and position have to be filled in by hand before the style can work out the
    // parts of the bar.
    slider.initFrom(bar);
    slider.orientation = Qt::Vertical;
    slider.minimum = bar->minimum();
    slider.maximum = bar->maximum();
    slider.pageStep = bar->pageStep();
    slider.sliderPosition = bar->sliderPosition();
    slider.subControls = QStyle::SC_All;
    // The add-line and sub-line parts are the arrow buttons. An empty rectangle means that the
    // style reserves no room for them.
    EXPECT_TRUE(
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &slider, QStyle::SC_ScrollBarAddLine, bar).isEmpty());
    EXPECT_TRUE(
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &slider, QStyle::SC_ScrollBarSubLine, bar).isEmpty());
    // `first` is the brightest pixel, so this one check covers the whole bar, both handle and
    // track.
    EXPECT_LT(lightnessRange(bar->grab().toImage(), QRect(0, 0, bar->width(), bar->height())).first, 128);

    // The combo box and its list: dark, with white text.
    const QImage box = combo->grab().toImage();
    EXPECT_LT(QColor(box.pixel(box.width() - 30, box.height() / 2)).lightness(), 80);
    // Only the left half is searched, inset by 4 pixels to leave out the border. In an image 200
    // pixels wide that is x from 4 to 99, where the text starts.
    EXPECT_GT(lightnessRange(box, box.rect().adjusted(4, 4, -box.width() / 2, -4)).first, 200) << "white text";
    combo->showPopup();
    merovin::test::drainEvents();
    ASSERT_TRUE(combo->view()->isVisible());
    // The list opens in a popup window of its own, so it is that window which is grabbed. A light
    // frame or margin around the view would then show up as well.
    const QImage list = combo->view()->window()->grab().toImage();
    EXPECT_LT(QColor(list.pixel(list.width() - 8, list.height() / 2)).lightness(), 80);
    combo->hidePopup();

    // Check boxes: a dark box with a grey border when off, the accent with a white tick when on.
    const auto indicator = [](QCheckBox* checkBox) {
        QStyleOptionButton option;
        option.initFrom(checkBox);
        return checkBox->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, checkBox);
    };
    const QRect offBox = indicator(off);
    ASSERT_FALSE(offBox.isEmpty());
    EXPECT_LT(lightnessRange(off->grab().toImage(), offBox).first, 128) << "no white box";
    const QImage onShot = on->grab().toImage();
    // The accent has to be present as an exact colour, while the tick is found by brightness alone
    // because its thin strokes are blended at the edges.
    EXPECT_TRUE(hasColour(onShot, indicator(on), palette::kAccent));
    EXPECT_GT(lightnessRange(onShot, indicator(on)).first, 230) << "the tick";
}

TEST_F(ComponentTest, PopupMenusTakeTheKitsDarkSurfaceThoughTheyAreWindowsOfTheirOwn)
{
    applyMerovinTheme(content_, merovinKitTheme());
    auto* menu = new QMenu(content_);
    applyMerovinMenuStyle(menu);
    menu->addAction(QStringLiteral("Resend"));
    menu->addAction(QStringLiteral("Invalidate"))->setEnabled(false);
    // `popup` returns at once, whereas `exec` would block here until the menu was closed and the
    // checks would never see it open.
    menu->popup(content_->mapToGlobal(QPoint(10, 10)));
    merovin::test::drainEvents();
    ASSERT_TRUE(menu->isVisible());
    const QImage shot = menu->grab().toImage();
    EXPECT_LT(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)).lightness(), 80);
    EXPECT_EQ(menu->palette().color(QPalette::WindowText), QColor(Qt::white));
    menu->close();
    delete menu;
}

TEST_F(ComponentTest, TabBarArrowKeysMoveWithoutWrapping)
{
    QList<int> changes;
    auto* bar = new MerovinTabBar(
        {"A", "B", "C"}, {}, 0, [&](int i) { changes << i; }, content_);
    bar->resize(400, 48);
    bar->show();
    // Key presses go to a single tab rather than to the bar, so the first tab is given the focus
    // before the arrows are tried.
    bar->tabs()[0]->setFocus();
    QTest::keyClick(bar->tabs()[0], Qt::Key_Left);
    // Left on the first tab must do nothing at all. Wrapping round to "C" would have reported
    // index 2.
    EXPECT_TRUE(changes.isEmpty());
    QTest::keyClick(bar->tabs()[0], Qt::Key_Right);
    EXPECT_EQ(changes, QList<int>({1}));
    EXPECT_TRUE(bar->tabs()[1]->hasFocus());
    // The set of tabs is replaced while the second one is selected. Going from three tabs to two,
    // the bar must not keep the old third one.
    bar->setTabs({"A", "B"}, {}, 1);
    EXPECT_EQ(bar->tabs().size(), 2);
}

TEST_F(ComponentTest, PageAppBarHeightAndBackButton)
{
    auto* tabs = new MerovinTabBar({"A"}, {}, 0, {});
    MerovinPageData data;
    data.title = "Members";
    data.bottom = tabs;
    // The scope starts without a parent route, so at first the page has nowhere to go back to and
    // shows no back button.
    auto* backScope = new MerovinBackScope(nullptr, content_);
    auto* page = new MerovinPage(data, backScope);
    backScope->layout()->addWidget(page);
    backScope->resize(800, 600);
    backScope->show();
    merovin::test::drainEvents();
    EXPECT_EQ(page->appBar()->preferredHeight(), 104);
    EXPECT_FALSE(page->appBar()->hasBackButton());
    int backs = 0;
    // The route arrives after the page has been built and shown. The app bar must react to the
    // change itself, since nothing here rebuilds the page.
    backScope->setParentRoute(QString("/members"), [&] { ++backs; });
    EXPECT_TRUE(page->appBar()->hasBackButton());
    EXPECT_EQ(MerovinBackScope::titleSpacingOrNull(page), 4);
    QTest::mouseClick(page->findChild<QWidget*>("merovin-back-button"), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
}

TEST_F(ComponentTest, HeaderAddButtonWithoutActionIsDimmedAndUnfocusable)
{
    // With an empty action the button gets a graphics effect, which dims it, and it refuses focus.
    // The second button shows that both depend on the action and aren't simply defaults.
    auto* button = new HeaderAddButton({}, "Add", content_);
    EXPECT_NE(button->graphicsEffect(), nullptr);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    auto* active = new HeaderAddButton([] {}, "Add", content_);
    EXPECT_EQ(active->graphicsEffect(), nullptr);
    EXPECT_NE(active->focusPolicy(), Qt::NoFocus);
}

TEST_F(ComponentTest, HeaderAddButtonEndsTheTitleRowAlikeWhereverItsPageWasBuilt)
{
    // One page is built in place, the other outside the window and placed in it afterwards, as the shell does.
    const auto pageWithAdd = [](QWidget* parent) {
        MerovinPageData data;
        data.title = "Members";
        data.actions = {new HeaderAddButton([] {}, "Add member")};
        data.body = new QWidget;
        return new MerovinPage(data, parent);
    };
    // Both pages go into the same column, so they get the same width and the position of their
    // buttons can be compared on equal terms.
    auto* column = new QVBoxLayout(content_);
    MerovinPage* inPlace = pageWithAdd(content_);
    column->addWidget(inPlace);
    MerovinPage* placedLater = pageWithAdd(nullptr);
    column->addWidget(placedLater);
    merovin::test::drainEvents();
    for (MerovinPage* page : {inPlace, placedLater}) {
        auto* add = page->findChild<HeaderAddButton*>();
        ASSERT_NE(add, nullptr);
        // The button's corner is mapped into the app bar's coordinates, because the button may sit
        // in a nested widget whose own origin differs.
        const QRect onBar(add->mapTo(page->appBar(), QPoint()), add->size());
        EXPECT_EQ(add->width(), kHeaderAddMetrics.face) << (page == inPlace ? "in place" : "placed later");
        // `QRect::right()` is the last column inside the rectangle, hence the extra 1. For
        // instance, a button at x 744 that is 40 wide has right 783, and in a bar of 800 that
        // leaves a gap of 16.
        EXPECT_EQ(page->appBar()->width() - onBar.right() - 1, kPageMetrics.actionsEndGap)
            << (page == inPlace ? "in place" : "placed later");
    }
}

TEST_F(ComponentTest, AdaptiveGridSwitchesAtSevenHundredTwenty)
{
    QList<QWidget*> children;
    for (int i = 0; i < 5; ++i) {
        auto* w = new QWidget;
        w->setMinimumHeight(20);
        children << w;
    }
    auto* grid = new MerovinAdaptiveGrid(children, 8, content_);
    grid->resize(720, 200);
    // The limit belongs to the two-column side: at 720 pixels five children take three rows, the
    // last one half filled, and at 719 they fall back to one column of five rows.
    grid->show();
    EXPECT_TRUE(grid->twoColumns());
    EXPECT_EQ(grid->rowCount(), 3);
    grid->resize(719, 200);
    EXPECT_EQ(grid->rowCount(), 5);
}

TEST_F(ComponentTest, SettingsTilesChevronsAndSwitchToggle)
{
    MerovinSettingsTileData plain;
    plain.title = "Language";
    plain.onTap = [] {};
    EXPECT_TRUE(MerovinSettingsTile(plain).showsChevron());
    // A tile that can be tapped shows a chevron until it is marked destructive. The callback stays
    // set, so the flag alone makes the difference.
    plain.destructive = true;
    EXPECT_FALSE(MerovinSettingsTile(plain).showsChevron());

    QList<bool> values;
    MerovinSwitchTileData data;
    data.title = "Run in background";
    data.value = false;
    data.onChanged = [&](bool v) { values << v; };
    MerovinSettingsTile* tile = makeMerovinSwitchTile(data);
    tile->setParent(content_);
    tile->show();
    // The click lands on the tile, not on the switch inside it, and must still report the opposite
    // of the current value, here true for false.
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(values, QList<bool>({true}));
    data.onChanged = {};
    MerovinSettingsTile* off = makeMerovinSwitchTile(data);
    EXPECT_FALSE(off->isActive());
    EXPECT_NE(off->graphicsEffect(), nullptr);
    delete off;

    // A read-only switch shows its value dimmed: it does not look like one that turns.
    const auto trackOf = [this](MerovinSwitch* control) {
        control->setParent(content_);
        control->show();
        const QImage image = control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        delete control;
        return image.pixelColor(image.width() / 3, image.height() / 2);
    };
    const QColor turning = trackOf(new MerovinSwitch(true, [](bool) {}));
    const QColor shown = trackOf(new MerovinSwitch(true, {}, true));
    // Dimming may lower the opacity, the brightness or both, so the two are multiplied. If the
    // working switch gave 255 times 1.0, the read-only one would have to stay below 153.
    EXPECT_LT(shown.alpha() * shown.valueF(), turning.alpha() * turning.valueF() * 0.6)
        << shown.name(QColor::HexArgb).toStdString() << " against " << turning.name(QColor::HexArgb).toStdString();
}

TEST(KitRulesTest, FilterSideNavProgressAndDateRules)
{
    EXPECT_EQ(merovinFilterTexts("Status", std::nullopt, std::nullopt).shown, "Status");
    EXPECT_EQ(merovinFilterTexts("Status", std::nullopt, std::nullopt).tooltip, "Status");
    // When both a chosen value and a summary are given, the tooltip uses the summary. With
    // neither, it is just the label, without a colon.
    EXPECT_EQ(merovinFilterTexts("Status", QString("Open"), QString("2 chosen")).tooltip, "Status: 2 chosen");
    // The detail is trimmed before it is joined. If nothing is left after trimming, the separator
    // goes too, as the next check shows.
    EXPECT_EQ(MerovinSideNavStatusTile::fullText("Reader connected", "  ACR122  "), "Reader connected \u00B7 ACR122");
    EXPECT_EQ(MerovinSideNavStatusTile::fullText("Reader connected", "  "), "Reader connected");
    MerovinSideNavAccountData account;
    account.name = "Ana";
    account.subtitle = "Ana";
    account.trailingLabel = "Settings";
    // A subtitle that only repeats the name is dropped, so there is no second line and the
    // description mentions "Ana" once.
    EXPECT_EQ(MerovinSideNavAccountTile::secondLine(account.name, account.subtitle), std::nullopt);
    EXPECT_EQ(MerovinSideNavAccountTile::description(account), "Settings \u00B7 Ana");
    // Fractions are rounded to whole percents, so 45.6 becomes 46, and are held between 0 and 100
    // when progress runs over or under.
    EXPECT_EQ(merovinPercentText(0.456), "46%");
    EXPECT_EQ(merovinPercentText(1.7), "100%");
    EXPECT_EQ(merovinPercentText(-1), "0%");
    EXPECT_EQ(MerovinProgressBar(0.333).announcedValue(), "33%");
    // Both ends lie before the first allowed day, so both move to it. The range shrinks to one day
    // instead of becoming empty or reversed.
    const MerovinDateRange clamped =
        merovinClampRange({QDate(2019, 1, 1), QDate(2019, 1, 5)}, QDate(2020, 1, 1), QDate(2027, 1, 1));
    EXPECT_EQ(clamped, (MerovinDateRange{QDate(2020, 1, 1), QDate(2020, 1, 1)}));
    // No date is chosen yet and the day that would otherwise be suggested, in June 2025, is past
    // the upper limit, so the picker starts at that limit.
    EXPECT_EQ(MerovinDateField::startDate(std::nullopt, QDate(2020, 1, 1), QDate(2024, 1, 1), QDate(2025, 6, 1)),
              QDate(2024, 1, 1));
    EXPECT_EQ(merovinHourText(7), "07:00");
    EXPECT_EQ(merovinFormatDate(QDate(2025, 3, 5), AppLocale("en", "", "US")), "Mar 5, 2025");
    MerovinTimeFieldData hours;
    hours.time = QTime(9, 30);
    hours.hoursOnly = true;
    // With hours only, the minutes are cut off and not rounded: 09:30 shows as 09:00, not 10:00.
    EXPECT_EQ(MerovinTimeField::shownText(hours), "09:00");
}

TEST_F(ComponentTest, SectionDividersFollowTheRows)
{
    MerovinSectionData data;
    data.title = "General";
    data.rows = {new QWidget, new QWidget, new QWidget};
    data.dividers = true;
    // Dividers go between rows, so three rows need two. Padding turns them off even though
    // `dividers` is still set.
    EXPECT_EQ(MerovinSection(data).dividerCount(), 2);
    // The first section was a temporary that ended with its statement, so the second one is given
    // new rows instead of pointers already handed over.
    data.rows = {new QWidget, new QWidget, new QWidget};
    data.padded = true;
    EXPECT_EQ(MerovinSection(data).dividerCount(), 0);
}

// Each line of a multi-line text gets its own row, so the rows never overlap.
TEST_F(ComponentTest, WrappedTextBreaksAtEveryNewline)
{
    const QString text = QStringLiteral("\u2022 One\n\u2022 Two\n\u2022 Three\n\u2022 Four");
    auto* shown = new MerovinText(text, QFont(), Qt::white, 0, content_);
    const int lineHeight = QFontMetrics(shown->font()).height();
    // The height is asked for at the same width that the widget then gets, so the lines checked
    // below come from a layout at 400 pixels.
    shown->resize(400, shown->heightForWidth(400));
    EXPECT_EQ(shown->shownLines(), QStringList({QStringLiteral("\u2022 One"), QStringLiteral("\u2022 Two"),
                                                QStringLiteral("\u2022 Three"), QStringLiteral("\u2022 Four")}));
    EXPECT_GE(shown->height(), 4 * lineHeight);
    // The preferred width must come from single lines. Measuring the text as one run would ask for
    // room for all four lines side by side.
    EXPECT_LT(shown->sizeHint().width(), QFontMetrics(shown->font()).horizontalAdvance(text));
}

// The lines kept from the last layout follow every change of the text, its font and its line count.
TEST_F(ComponentTest, WrappedTextBreaksAgainAfterEachChange)
{
    auto* shown = new MerovinText(QStringLiteral("One"), QFont(), Qt::white, 0, content_);
    shown->resize(400, shown->heightForWidth(400));
    EXPECT_EQ(shown->shownLines(), QStringList({QStringLiteral("One")}));
    shown->setText(QStringLiteral("One\nTwo"));
    EXPECT_EQ(shown->shownLines(), QStringList({QStringLiteral("One"), QStringLiteral("Two")}));
    shown->setMaxLines(1);
    // With a single line allowed, the newline becomes a space, so the second word stays visible
    // instead of being lost after the break.
    EXPECT_EQ(shown->shownLines(), QStringList({QStringLiteral("One Two")}));
    // Zero lifts the limit, so the text is back to two lines. The height below is then twice that
    // of the new font, which fails if lines or metrics from the old layout are kept.
    shown->setMaxLines(0);
    QFont large;
    large.setPixelSize(200);
    shown->setTextFont(large);
    EXPECT_EQ(shown->heightForWidth(400), 2 * QFontMetrics(large).height());
}

// Right to left, chevrons and switches are drawn as the mirror image of their left-to-right form.
TEST_F(ComponentTest, ChevronsAndSwitchesMirrorRightToLeft)
{
    // Grabs a widget in both directions, flips the left-to-right image and compares it pixel by
    // pixel with the right-to-left one. Both directions are set explicitly, so the result doesn't
    // depend on the one inherited from the window.
    const auto mirrored = [this](QWidget* widget) {
        widget->setParent(content_);
        widget->show();
        widget->setLayoutDirection(Qt::LeftToRight);
        const QImage ltr = widget->grab().toImage();
        widget->setLayoutDirection(Qt::RightToLeft);
        const QImage rtl = widget->grab().toImage();
        // The two images must differ to begin with. A widget that ignored the direction but
        // happened to be symmetrical would otherwise pass as mirrored.
        EXPECT_NE(ltr, rtl);
        // Antialiased edges may differ by a shade.
        const QImage flipped = ltr.mirrored(true, false).convertToFormat(QImage::Format_ARGB32);
        const QImage shown = rtl.convertToFormat(QImage::Format_ARGB32);
        int off = 0;
        int inked = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor a = shown.pixelColor(x, y);
                const QColor b = flipped.pixelColor(x, y);
                // A pixel counts as off when its alpha and lightness together differ by more than
                // 48, which lets small antialiasing shades through.
                off += qAbs(a.alpha() - b.alpha()) + qAbs(a.lightness() - b.lightness()) > 48 ? 1 : 0;
                inked += a.alpha() > 0 ? 1 : 0;
            }
        }
        // Fewer than one pixel in fifty may be off: in a 24 by 24 image, 11 are accepted (550 is
        // below 576) and 12 are not. Requiring some ink stops two blank images from passing.
        return inked > 0 && shown.size() == flipped.size() && off * 50 < shown.width() * shown.height();
    };
    EXPECT_TRUE(mirrored(new MerovinIconView(MerovinIcon::filled("chevron_right"), 24, Qt::white)));
    EXPECT_TRUE(mirrored(new MerovinIconView(MerovinIcon::filled("arrow_back"), 24, Qt::white)));
    for (bool on : {true, false}) {
        EXPECT_TRUE(mirrored(new MerovinSwitch(on, [](bool) {}))) << on;
    }
}

TEST(IconsAheadTest, AnIconParsedAheadBelongsToTheUiThreadAndDrawsAsOneParsedOnTheSpot)
{
    const MerovinIcon search = MerovinIcon::filled(QStringLiteral("search"));
    // This name has no drawing behind it and stands first in the list. It must end up without a
    // renderer and must not keep the icons after it from being parsed.
    const MerovinIcon missing = MerovinIcon::filled(QStringLiteral("no_such_icon"));
    const QString image = MerovinIcon::outlined(QStringLiteral("people")).resourcePath();
    const MerovinSvgDrawing drawing{image, 40, 0.4};
    startParsingMerovinIcons({missing, search}, {image}, {drawing});
    // The macro keeps the event loop running while it waits. Asking for the last item means that
    // the icons queued before it can be checked without waiting again.
    QTRY_VERIFY(parsedMerovinIcon(image) != nullptr); // the images come after the icons, once drawn
    // A QObject belongs to one thread, so a renderer parsed elsewhere has to be moved to the UI
    // thread before it is used there.
    EXPECT_EQ(parsedMerovinIcon(search.resourcePath())->thread(), qApp->thread());
    EXPECT_EQ(parsedMerovinIcon(missing.resourcePath()), nullptr);
    EXPECT_EQ(merovinSvgRenderer(image), parsedMerovinIcon(image));
    const QString other = MerovinIcon::outlined(QStringLiteral("badge")).resourcePath();
    EXPECT_TRUE(merovinSvgRenderer(other)->isValid()) << "one not parsed ahead is parsed on the spot";

    // Draws the reference image directly with Qt. Format, size and opacity have to match the
    // request exactly, because the comparison is pixel for pixel. The fill is needed since a new
    // QImage has undefined contents.
    const auto drawnHere = [](const MerovinSvgDrawing& wanted) {
        QImage made(wanted.pixels, wanted.pixels, QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::transparent);
        QSvgRenderer renderer(wanted.resourcePath);
        QPainter painter(&made);
        painter.setOpacity(wanted.opacity);
        renderer.render(&painter, QRectF(0, 0, wanted.pixels, wanted.pixels));
        return made;
    };
    EXPECT_EQ(merovinSvgImage(drawing), drawnHere(drawing));
    // Equal cache keys mean that both calls returned the same shared image data. Two separate
    // drawings would have equal pixels but different keys.
    EXPECT_EQ(merovinSvgImage(drawing).cacheKey(), merovinSvgImage(drawing).cacheKey()) << "the one made ahead";
    // Same file and opacity but 48 pixels instead of 40: the size is part of what identifies a
    // prepared image, so this must not return the smaller one scaled up.
    const MerovinSvgDrawing larger{image, 48, 0.4};
    EXPECT_EQ(merovinSvgImage(larger), drawnHere(larger)) << "one not made ahead is drawn on the spot";

    QImage expected(24, 24, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        // The inner block ends the painter before `expected` is read.
        QSvgRenderer renderer(search.resourcePath());
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, 24, 24));
        // SourceIn keeps the alpha already drawn and replaces the colour, so the red fill takes
        // the shape of the icon and its soft edges.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(expected.rect(), Qt::red);
    }
    EXPECT_EQ(merovinIconPixmap(search, 24, Qt::red).toImage().convertToFormat(expected.format()), expected);

    // This has to come last: afterwards the lookup finds nothing, and renderer pointers taken from
    // it earlier must no longer be used.
    finishParsingMerovinIcons();
    EXPECT_EQ(parsedMerovinIcon(search.resourcePath()), nullptr);
}
