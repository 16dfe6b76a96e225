/*
 * Exercises the sheet that adds, subtracts or sets loyalty points: how it reads the balance, which
 * typed amounts it accepts, what it sends, and where the keyboard focus goes. The fixture shows
 * the sheet in a narrow window and hands it a callback that records each request and can be made
 * to fail. A test opens the sheet with a pass, drives its controls, drains the event queue so the
 * coroutines finish, and then compares the recorded requests and whether a route is still open.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/models/template_serialization.h"
#include "app/screens/mobile/widgets/loyalty_points_sheet.h"
#include "platform/json/json.h"
#include "tests/support/event_pump.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace merovin;
using firestore::Map;

namespace {

// Goes through the document value conversion, so JSON kinds survive: "120" stays a string and 120
// a number, and the tests use both as a balance.
Map m(const char* json)
{
    return documentValueFromJson(Json::parse(json)).asMap();
}

// A shown compact window (outside the desktop scope, so sheets open from the bottom).
class LoyaltyPointsSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The timing is set through a free function and not on the window, so TearDown() passes an
        // empty value to keep this zero from reaching later tests.
        setMerovinToastTiming({0});
        window_ = new QWidget;
        window_->resize(420, 800);
        window_->show();
        test::drainEvents(1);
    }
    void TearDown() override
    {
        delete window_;
        setMerovinToastTiming({});
        test::drainEvents(1);
    }
    // Returns null when no sheet came up, so callers assert on it before use. The sheet is found
    // through window_, which stays the owner.
    LoyaltyPointsSheet* open(const Map& pass)
    {
        auto apply = [this](QString mode, double amount) { return send(std::move(mode), amount); };
        // The builder captures the pass and the callback by value, as it may run after this
        // function's arguments are gone. The returned task is kept in shown_ so that it lives as
        // long as the fixture.
        shown_ = showMerovinSheetAny(window_, [pass, apply] { return new LoyaltyPointsSheet(pass, apply); });
        test::drainEvents();
        return window_->findChild<LoyaltyPointsSheet*>();
    }
    QCoro::Task<> send(QString mode, double amount)
    {
        // Recorded before the failure is thrown, so a refused request counts in sent_ as well.
        sent_.emplace_back(mode, amount);
        if (fail_) {
            throw std::runtime_error("offline");
        }
        co_return;
    }
    // A window without an overlay layer counts as closed, just like a layer with no routes.
    bool open() const
    {
        auto* layer = MerovinOverlayLayer::existingOf(window_);
        return layer != nullptr && !layer->routes().isEmpty();
    }
    static QString balanceOf(const LoyaltyPointsSheet& sheet)
    {
        return sheet.findChild<MerovinText*>(QStringLiteral("points-balance"))->text();
    }

    QWidget* window_ = nullptr;
    std::optional<QCoro::Task<std::any>> shown_;
    std::vector<std::pair<QString, double>> sent_;
    bool fail_ = false;
};

} // namespace

TEST_F(LoyaltyPointsSheetTest, ShowsTheBalanceAndTakesOnlyAmounts)
{
    struct Case {
        const char* pass;
        QString balance;
    };
    // A balance stored as text is read as a number; text that is no number and a pass without
    // template fields both come out as 0.
    for (const Case& c : std::vector<Case>{{R"({"templateFields": {"balance": "120"}})", "120 Points"},
                                           {R"({"templateFields": {"balance": "abc"}})", "0 Points"},
                                           {R"({"id": "p"})", "0 Points"}}) {
        // Built without a window or a callback, since only the displayed balance is read.
        const LoyaltyPointsSheet sheet(m(c.pass), {});
        EXPECT_EQ(balanceOf(sheet), c.balance);
    }
    LoyaltyPointsSheet* sheet = open(m(R"({"templateFields": {"balance": "120"}})"));
    ASSERT_NE(sheet, nullptr);
    auto* edit = sheet->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // A lone point is accepted as typing but is no amount, so Confirm stays inactive.
    QTest::keyClicks(edit, ".");
    EXPECT_FALSE(sheet->findChild<MerovinButton*>(QStringLiteral("points-confirm"))->isActive());
    edit->clear();
    // The second point, the minus sign and the letter are refused one key at a time, which leaves
    // 12.5.
    QTest::keyClicks(edit, "12.5.-a");
    EXPECT_EQ(sheet->amount()->text(), "12.5");
    EXPECT_TRUE(sheet->findChild<MerovinButton*>(QStringLiteral("points-confirm"))->isActive());
}

TEST_F(LoyaltyPointsSheetTest, SendsTheCappedAmountAndClosesOnlyAfterASuccess)
{
    LoyaltyPointsSheet* sheet = open(m(R"({"templateFields": {"balance": 120}})"));
    ASSERT_NE(sheet, nullptr);
    // Subtracting 500 from a balance of 120 is capped when sent: the request carries 120.0, while
    // the field goes on showing 500.
    sheet->amount()->setText("500");
    sheet->setMode("subtract");
    fail_ = true;
    sheet->apply();
    test::drainEvents();
    // The sheet must survive the failed request with its mode and amount intact, because the
    // second attempt below uses the same sheet.
    ASSERT_TRUE(open());
    EXPECT_FALSE(sheet->busy());
    EXPECT_EQ(sheet->mode(), "subtract");
    EXPECT_EQ(sheet->amount()->text(), "500");

    fail_ = false;
    sheet->setMode("set");
    // Zero is a valid amount in this mode, as it sets the balance to nothing.
    sheet->amount()->setText("0");
    sheet->apply();
    test::drainEvents();
    // Both attempts are listed in order, the failed one first: the capped 120.0 and then the 0.0
    // that closed the sheet.
    EXPECT_EQ(sent_, (std::vector<std::pair<QString, double>>{{"subtract", 120.0}, {"set", 0.0}}));
    EXPECT_FALSE(open());
}

TEST_F(LoyaltyPointsSheetTest, ChoosingAModeFromTheKeyboardKeepsTheFocusOnItsTab)
{
    LoyaltyPointsSheet* sheet = open(m(R"({"templateFields": {"balance": 120}})"));
    ASSERT_NE(sheet, nullptr);
    // Looks the tab up afresh on each call and returns null if no visible three-segment control
    // exists. Index 1 is the middle segment, Subtract.
    const auto subtractTab = [sheet]() -> QWidget* {
        for (auto* tabs : sheet->findChildren<MerovinSegmentedBase*>(QStringLiteral("points-mode"))) {
            if (tabs->isVisible() && tabs->segmentViews().size() == 3) {
                return tabs->segmentViews().at(1);
            }
        }
        return nullptr;
    };
    auto* edit = sheet->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    test::drainEvents();
    QTest::keyClicks(edit, "7");
    // From the amount back to the tabs: Set to, then Subtract.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_NE(subtractTab(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), subtractTab());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    test::drainEvents();
    EXPECT_EQ(sheet->mode(), "subtract");
    // The tab is looked up again here, so the check speaks of the control on screen now, even if
    // choosing a mode replaced it.
    ASSERT_NE(subtractTab(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), subtractTab());
    // The space bar chose the tab and did not reach the amount.
    EXPECT_EQ(sheet->amount()->text(), "7");
    // The tabs still come before the amount.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // From Subtract, the first Tab goes to Set to and the second to the amount field.
    EXPECT_EQ(QApplication::focusWidget(), edit);
}
