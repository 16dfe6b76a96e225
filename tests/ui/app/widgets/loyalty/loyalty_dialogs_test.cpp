/*
 * Drives the stamp and points dialogs by taps, typing and keys, and checks what they send and when
 * they close. Apart from the tile test, the tests open a dialog as a sheet over the fixture's
 * window, find it by type and reach its controls by object name. HeldRequest plays the server call
 * and stays pending until release(), so the busy state can be checked midway. A sheet has to be
 * closed before a test waits on the task that opened it, since QCoro::waitFor() returns when that
 * task is done.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/models/template_serialization.h"
#include "app/widgets/loyalty/desktop_points_dialog.h"
#include "app/widgets/loyalty/desktop_stamp_dialog.h"
#include "app/widgets/loyalty/stamp_tile.h"
#include "platform/errors/error.h"
#include "platform/json/json.h"
#include "tests/support/event_pump.h"

#include <QApplication>
#include <QCoroTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace merovin;
using firestore::Map;

namespace {

Map m(const char* json)
{
    return documentValueFromJson(Json::parse(json)).asMap();
}

// A text that is not itself hidden counts even when the root is not on screen, so this also works
// on a dialog that was built but not shown.
QStringList textsOf(const QWidget* root)
{
    QStringList lines;
    for (const MerovinText* text : root->findChildren<MerovinText*>()) {
        if (text->isVisibleTo(root) || !text->isHidden()) {
            lines << text->text();
        }
    }
    return lines;
}

// A hidden button is answered as null, the same as a missing one, so a null result means that the
// dialog does not offer the action.
MerovinButton* button(const QWidget* root, const char* name)
{
    MerovinButton* found = root->findChild<MerovinButton*>(QString::fromLatin1(name));
    return found != nullptr && !found->isHidden() ? found : nullptr;
}

// Calls onTap() directly, without a mouse event, so it checks isActive() first: a disabled control
// would otherwise be triggered here. A failed ASSERT leaves this function but not the calling
// test.
void press(QWidget* root, const QString& name)
{
    auto* target = root->findChild<MerovinTapTarget*>(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    ASSERT_TRUE(target->isActive()) << name.toStdString();
    target->onTap();
    test::drainEvents(1);
}

// A request held open until release(): answers the value or throws.
class HeldRequest {
public:
    HeldRequest() { gate_.setSingleShot(true); }
    template <typename T>
    QCoro::Task<T> answer(T value)
    {
        ++calls;
        // An hour stands for "until release()": the same timer is restarted there with 0, which
        // ends the wait on the next turn of the event loop.
        gate_.start(3600 * 1000);
        co_await gate_;
        // The flags are read after the wait, so a test may set them while the request is already
        // running. What counts is their value at release().
        if (refuse) {
            throw Error({"loyalty", "permission-denied"}, R"(Claim failed: 403 - {"error":"Missing permission"})");
        }
        if (fail) {
            throw std::runtime_error("offline");
        }
        co_return value;
    }
    void release()
    {
        gate_.start(0);
        test::drainEvents(3);
    }
    int calls = 0;
    bool fail = false;
    bool refuse = false; // the role may not make the change

private:
    QTimer gate_;
};

// The last threshold equals the stamp count, so a full card has reached the three tiers. With 3
// collected, the first is reached and the others are locked.
const char* kDesign = R"({"useStampCollection": true, "stampCount": 10, "rewardTiers": [
    {"threshold": 3, "badgeText": "", "rewardDescription": "Coffee"},
    {"threshold": 6, "badgeText": "B", "rewardDescription": "Cake"},
    {"threshold": 10, "badgeText": "F", "rewardDescription": "Lunch"}]})";

StampApplyResult stampResult(int collected, std::vector<int> claimed = {})
{
    StampApplyResult result;
    result.collected = collected;
    result.stampCount = 10;
    result.claimedTiers = std::move(claimed);
    return result;
}

// A shown window whose content sits in the desktop scope, where the dialogs open.
class LoyaltyDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = new QWidget;
        window_->resize(900, 700);
        auto* scope = new MerovinDesktopScope(new QWidget, window_);
        scope->setGeometry(window_->rect());
        content_ = scope->child();
        window_->show();
        // Several tests send keys to QApplication::focusWidget(), which is null unless a window of
        // the application is active.
        window_->activateWindow();
        test::drainEvents(1);
    }
    void TearDown() override
    {
        delete window_;
        test::drainEvents(1);
    }
    QList<MerovinSheetRoute*> routes() const
    {
        // The layer may not exist before a dialog has been opened; that reads as no open routes.
        auto* layer = MerovinOverlayLayer::existingOf(window_);
        return layer ? layer->routes() : QList<MerovinSheetRoute*>();
    }

    QWidget* window_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace

TEST_F(LoyaltyDialogsTest, StampTilesChooseTheNewCount)
{
    StampDialogInputs inputs;
    inputs.pass = m(R"({"id": "p1", "stampCollection": {"totalCollected": 3}})");
    inputs.design = m(kDesign);
    DesktopStampDialog dialog(inputs);
    EXPECT_TRUE(textsOf(&dialog).contains("3 / 10 stamps"));

    struct Step {
        int tile;
        QString title;
        QString confirm; // empty: no confirm button
    };
    // Tiles count from 0, so tile 5 chooses 6 stamps, 3 more than the 3 collected. Tapping the
    // chosen tile again returns to the collected count, where there is nothing to confirm. A lower
    // tile takes stamps away: tile 1 chooses 2, shown with a true minus sign.
    const std::vector<Step> steps = {
        {5, "6 / 10 stamps", "Confirm (+3)"},
        {5, "3 / 10 stamps", ""},
        {1, "2 / 10 stamps", "Confirm (\u22121)"},
        {2, "3 / 10 stamps", ""},
    };
    for (const Step& step : steps) {
        press(&dialog, QStringLiteral("desktop-stamp-tile-%1").arg(step.tile));
        EXPECT_TRUE(textsOf(&dialog).contains(step.title)) << step.title.toStdString();
        MerovinButton* confirm = button(&dialog, "desktop-stamp-confirm");
        EXPECT_EQ(confirm ? confirm->label() : QString(), step.confirm) << step.title.toStdString();
    }
    press(&dialog, QStringLiteral("desktop-stamp-tile-1"));
    // With 2 chosen out of 3 collected, the third tile is the stamp about to go: marked as changed
    // and no longer filled.
    const auto* removed = dialog.findChild<StampTile*>(QStringLiteral("desktop-stamp-tile-2"));
    ASSERT_NE(removed, nullptr);
    EXPECT_TRUE(removed->look().changed);
    EXPECT_FALSE(removed->look().filled);

    // Here the count comes from collectedStamps at the top level, not from stampCollection.
    // Tapping the last collected tile with nothing else chosen removes that stamp, so tile 0 leads
    // to 0 and not to 1.
    inputs.pass = m(R"({"id": "p1", "collectedStamps": 1})");
    DesktopStampDialog single(inputs);
    press(&single, QStringLiteral("desktop-stamp-tile-0"));
    EXPECT_EQ(single.pending(), 0);
    EXPECT_EQ(button(&single, "desktop-stamp-confirm")->label(), QString("Confirm (\u22121)"));

    // The pass still has 1 stamp, so comparing collected with count alone (1 >= 0) would call this
    // card complete.
    inputs.design = m(R"({"useStampCollection": true, "stampCount": 0})");
    DesktopStampDialog empty(inputs);
    EXPECT_EQ(empty.findChild<StampTile*>(), nullptr);
    EXPECT_FALSE(empty.complete());
}

TEST_F(LoyaltyDialogsTest, StampDialogSetsTheCountAndClosesButStaysOpenForClaims)
{
    HeldRequest request;
    std::vector<std::pair<QString, int>> sent;
    std::vector<int> claims;
    StampDialogInputs inputs;
    inputs.pass = m(R"({"id": "p1", "stampCollection": {"totalCollected": 3, "claimedTiers": []}})");
    inputs.design = m(kDesign);
    // The lambdas hold request, sent and claims by reference, so these locals have to outlive the
    // dialog; the sheet is closed before the test ends.
    inputs.onApply = [&](QString operation, int count) {
        sent.emplace_back(operation, count);
        return request.answer(stampResult(count));
    };
    inputs.onClaim = [&](int threshold) {
        claims.push_back(threshold);
        return request.answer(stampResult(3, {threshold}));
    };
    auto shown = showMerovinSheetAny(content_, [inputs] { return new DesktopStampDialog(inputs); });
    test::drainEvents();
    auto* dialog = window_->findChild<DesktopStampDialog*>();
    ASSERT_NE(dialog, nullptr);
    // The first tier has no badge text and shows its threshold; 3 is reached, 6 is locked.
    EXPECT_TRUE(textsOf(dialog).contains("Coffee"));
    EXPECT_NE(dialog->findChild<QWidget*>("desktop-tier-locked-6"), nullptr);

    press(dialog, "desktop-claim-tier-3");
    EXPECT_TRUE(dialog->busy());
    EXPECT_TRUE(button(dialog, "desktop-claim-tier-3")->busy());
    // The claim is still held at this point, and closing now would take away the dialog that has
    // to show its outcome.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    test::drainEvents();
    ASSERT_EQ(routes().size(), 1) << "Escape is ignored while a request runs";
    // Set after the press, which works because the held request reads the flag on release.
    request.fail = true;
    request.release();
    // Looked up afresh on each call, because the notice comes and goes with the attempts; without
    // one the list is empty.
    const auto failure = [dialog] {
        auto* notice = dialog->findChild<MerovinNotice*>("desktop-stamp-failed");
        return notice ? textsOf(notice) : QStringList();
    };
    EXPECT_TRUE(failure().contains("Could not update stamps. Check your connection and try again."))
        << failure().join('|').toStdString();
    EXPECT_FALSE(dialog->claimed().contains(3));
    // A refusal of the role says so, never that the connection failed.
    request.fail = false;
    // The refusal is thrown as an Error with the code permission-denied, the failure before it as
    // a plain runtime_error. The dialog has to tell them apart to choose its text.
    request.refuse = true;
    press(dialog, "desktop-claim-tier-3");
    request.release();
    EXPECT_TRUE(failure().contains("Your role doesn't allow this.")) << failure().join('|').toStdString();
    EXPECT_FALSE(failure().contains("Could not update stamps. Check your connection and try again."));
    request.refuse = false;
    // The third attempt succeeds: the tier turns to claimed and the old notice goes, but the sheet
    // stays open. The three entries in claims show that a failed attempt leaves the button usable
    // and that each press sent one request.
    press(dialog, "desktop-claim-tier-3");
    request.release();
    EXPECT_EQ(claims, std::vector<int>({3, 3, 3}));
    EXPECT_TRUE(dialog->claimed().contains(3));
    EXPECT_NE(dialog->findChild<QWidget*>("desktop-tier-claimed-3"), nullptr);
    EXPECT_EQ(dialog->findChild<MerovinNotice*>("desktop-stamp-failed"), nullptr);
    ASSERT_EQ(routes().size(), 1);

    press(dialog, "desktop-stamp-tile-5");
    press(dialog, "desktop-stamp-confirm");
    request.release();
    // The new total is sent, not the difference: going from 3 to 6 sends "set" with 6, although
    // the button reads +3.
    EXPECT_EQ(sent, (std::vector<std::pair<QString, int>>{{"set", 6}}));
    EXPECT_TRUE(routes().isEmpty());
    (void)QCoro::waitFor(shown);
}

// A full card, 10 of 10, shows the reward and a redeem button. Both depend on the chosen count,
// not just the collected one: choosing 8 hides them and offers to confirm the change instead.
TEST_F(LoyaltyDialogsTest, FullCardOffersTheRewardUntilAnotherCountIsChosen)
{
    HeldRequest request;
    std::vector<int> counts;
    StampDialogInputs inputs;
    inputs.pass = m(R"({"id": "p1", "collectedStamps": 10})");
    inputs.design = m(kDesign);
    inputs.onApply = [&](QString, int count) {
        counts.push_back(count);
        return request.answer(stampResult(count));
    };
    auto shown = showMerovinSheetAny(content_, [inputs] { return new DesktopStampDialog(inputs); });
    test::drainEvents();
    auto* dialog = window_->findChild<DesktopStampDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(textsOf(dialog).contains("Reward unlocked!"));
    ASSERT_NE(button(dialog, "desktop-stamp-redeem"), nullptr);
    press(dialog, "desktop-stamp-tile-7");
    EXPECT_FALSE(textsOf(dialog).contains("Reward unlocked!"));
    EXPECT_EQ(button(dialog, "desktop-stamp-redeem"), nullptr);
    EXPECT_EQ(button(dialog, "desktop-stamp-confirm")->label(), QString("Confirm (\u22122)"));
    // Tapping the chosen tile again goes back to 10, which brings the redeem button back for the
    // next press.
    press(dialog, "desktop-stamp-tile-7");
    // Redeeming goes through onApply like any other change, with a count of 0, and closes the
    // sheet.
    press(dialog, "desktop-stamp-redeem");
    request.release();
    EXPECT_EQ(counts, std::vector<int>({0}));
    EXPECT_TRUE(routes().isEmpty());
    (void)QCoro::waitFor(shown);
}

// The same widget has to hold the focus before and after a choice. A dialog that rebuilt its tiles
// or tabs on a change would lose it, and a keyboard user would have to start over.
TEST_F(LoyaltyDialogsTest, ChoosingATileOrAModeFromTheKeyboardKeepsTheFocusOnIt)
{
    StampDialogInputs inputs;
    inputs.pass = m(R"({"id": "p1", "collectedStamps": 1})");
    inputs.design = m(kDesign);
    auto stamps = showMerovinSheetAny(content_, [inputs] { return new DesktopStampDialog(inputs); });
    test::drainEvents();
    auto* dialog = window_->findChild<DesktopStampDialog*>();
    ASSERT_NE(dialog, nullptr);
    auto* second = dialog->findChild<StampTile*>(QStringLiteral("desktop-stamp-tile-2"));
    ASSERT_NE(second, nullptr);
    second->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* third = dialog->findChild<StampTile*>(QStringLiteral("desktop-stamp-tile-3"));
    ASSERT_EQ(QApplication::focusWidget(), third);
    QTest::keyClick(third, Qt::Key_Space);
    test::drainEvents();
    EXPECT_EQ(dialog->pending(), 4);
    EXPECT_EQ(QApplication::focusWidget(), third);
    ASSERT_NE(button(dialog, "desktop-stamp-confirm"), nullptr);
    // Nothing was confirmed, so the sheet is still open and the wait below would not return
    // without this.
    closeMerovinSheet(dialog);
    (void)QCoro::waitFor(stamps);

    const Map pass = m(R"({"id": "p1", "templateFields": {"balance": "120"}})");
    auto points = showMerovinSheetAny(content_, [pass] {
        return new DesktopPointsDialog(pass, [](QString, double) -> QCoro::Task<double> { co_return 0.0; });
    });
    test::drainEvents();
    auto* sheet = window_->findChild<DesktopPointsDialog*>();
    ASSERT_NE(sheet, nullptr);
    // More than one control can carry this name, so the visible one is searched for on each call.
    // An index out of range gives null.
    const auto tab = [sheet](int index) -> QWidget* {
        for (auto* tabs : sheet->findChildren<MerovinSegmentedBase*>(QStringLiteral("desktop-points-mode"))) {
            if (tabs->isVisible()) {
                return tabs->segmentViews().value(index);
            }
        }
        return nullptr;
    };
    ASSERT_NE(tab(2), nullptr);
    tab(2)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    test::drainEvents();
    EXPECT_EQ(sheet->mode(), "set");
    EXPECT_EQ(QApplication::focusWidget(), tab(2));
    closeMerovinSheet(sheet);
    (void)QCoro::waitFor(points);
}

TEST_F(LoyaltyDialogsTest, PointsDialogTakesOnlyAmountsAndCapsASubtraction)
{
    HeldRequest request;
    std::vector<std::pair<QString, double>> sent;
    const Map pass = m(R"({"id": "p1", "templateFields": {"balance": "120"}})");
    // The amount is recorded as the dialog sends it, after any capping, which is what the
    // comparison at the end relies on.
    auto onApply = [&](QString mode, double amount) {
        sent.emplace_back(mode, amount);
        return request.answer(120.0 - amount);
    };
    auto shown = showMerovinSheetAny(content_, [pass, onApply] { return new DesktopPointsDialog(pass, onApply); });
    test::drainEvents();
    auto* dialog = window_->findChild<DesktopPointsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(textsOf(dialog).contains("120 Points"));
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // A lone point is accepted as the start of a number such as .5, but it is no amount yet, so
    // the confirm button stays inactive.
    QTest::keyClicks(edit, ".");
    EXPECT_EQ(dialog->amount()->text(), ".");
    EXPECT_FALSE(button(dialog, "desktop-points-confirm")->isActive());
    edit->clear();
    // The second point, the letter and the minus sign are dropped as they are typed, which leaves
    // 12.5.
    QTest::keyClicks(edit, "12.5.x-");
    EXPECT_EQ(dialog->amount()->text(), "12.5");
    EXPECT_TRUE(button(dialog, "desktop-points-confirm")->isActive());

    // More than the balance of 120. The cap applies to what is sent, not to the text, so the field
    // goes on showing 500 while 120 goes out.
    dialog->amount()->setText("500");
    dialog->setMode("subtract");
    request.fail = true;
    press(dialog, "desktop-points-confirm");
    EXPECT_TRUE(dialog->busy());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    test::drainEvents();
    ASSERT_EQ(routes().size(), 1) << "Escape is ignored while a request runs";
    request.release();
    // A failure keeps the sheet open with the amount and mode as entered, so pressing confirm
    // again repeats the same request.
    EXPECT_NE(dialog->findChild<MerovinNotice*>("desktop-points-failed"), nullptr);
    EXPECT_EQ(dialog->amount()->text(), "500");
    EXPECT_EQ(dialog->mode(), "subtract");

    request.fail = false;
    press(dialog, "desktop-points-confirm");
    request.release();
    EXPECT_EQ(sent, (std::vector<std::pair<QString, double>>{{"subtract", 120.0}, {"subtract", 120.0}}));
    EXPECT_TRUE(routes().isEmpty());
    (void)QCoro::waitFor(shown);
}

TEST_F(LoyaltyDialogsTest, EscapeClosesAnIdleDialog)
{
    // A pass without templateFields has no balance to read, and the dialog shows it as 0 Points.
    const Map pass = m(R"({"id": "p1"})");
    auto shown = showMerovinSheetAny(content_, [pass] {
        return new DesktopPointsDialog(pass, [](QString, double) -> QCoro::Task<double> { co_return 0.0; });
    });
    test::drainEvents();
    ASSERT_EQ(routes().size(), 1);
    EXPECT_TRUE(textsOf(window_->findChild<DesktopPointsDialog*>()).contains("0 Points"));
    // No request is running here, so the Escape that the busy dialogs ignore closes the sheet.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    test::drainEvents();
    EXPECT_TRUE(routes().isEmpty());
    (void)QCoro::waitFor(shown);
}
