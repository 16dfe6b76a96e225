#include "tests/support/reader_screen_fixture.h"

#include "app/design/widgets/merovin_choice_sheet.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_text.h"
#include "app/screens/reader/card_reader_settings_screen.h"

#include <QScrollArea>
#include <QScrollBar>

namespace merovin::test {
namespace {

class CardReaderSettingsTest : public ReaderScreenFixture {
protected:
    // Ready means that the preferences are loaded and the reader list was requested at least once;
    // without that wait, a missing row could just be one not yet built. Tests must set up
    // templates, role and preferences before this call.
    DesktopCardReaderSettingsScreen* open()
    {
        screen_ = show(new DesktopCardReaderSettingsScreen(services()));
        EXPECT_TRUE(pumpUntil([this] { return screen_->loaded() && screen_->readerRequests() > 0; }));
        drainEvents();
        return screen_;
    }
    QWidget* row(const char* key) const { return window_->findChild<QWidget*>(QString::fromLatin1(key)); }
    // False for a row that does not exist as well as for a hidden one.
    bool shown(const char* key) const { return row(key) != nullptr && row(key)->isVisible(); }
    // Taps a row and waits for the page to show the stored value.
    void tap(const char* key)
    {
        QWidget* target = row(key);
        ASSERT_NE(target, nullptr) << key;
        // The click lands near the row's left edge at half its height, so the row itself has to
        // react to it.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(20, target->height() / 2));
        // A fixed pause gives the write time to finish but proves nothing; callers wait for the
        // expected state themselves.
        pumpFor(100);
        drainEvents();
    }
    // Also false when the row or its switch is missing, so a true result proves that the row
    // exists.
    bool switchValue(const char* key) const
    {
        auto* control = row(key) != nullptr ? row(key)->findChild<MerovinSwitch*>() : nullptr;
        return control != nullptr && control->value();
    }

    DesktopCardReaderSettingsScreen* screen_ = nullptr;
};

TEST_F(CardReaderSettingsTest, ListsTheReadersConnectsThePickedOneAndRemembersIt)
{
    writeScenario(R"({"idleReadMs": 100,
        "readers": ["ACS ACR1552 1S CL Reader PICC 0", "ACS ACR1552 1S CL Reader SAM 0"]})");
    templates_ = {templateRecord("A", "Alpha"), templateRecord("B", "Beta"), templateRecord("C", "Gamma")};
    open();
    ASSERT_EQ(screen_->readers().size(), 2);
    // Nothing stored yet: the defaults; no reader connected yet, so no buzzer, pass order or slots warning.
    EXPECT_EQ(screen_->values(), CardReaderPreferences{});
    EXPECT_TRUE(shown("card-reader-notifications") && switchValue("card-reader-notifications"));
    EXPECT_TRUE(shown("card-reader-valid-sound") && shown("card-reader-invalid-sound"));
    EXPECT_FALSE(shown("card-reader-buzzer") || shown("card-reader-pass-order") || shown("card-reader-apple-slots"));
    // Auto-close depends on stacked dialogs and quick stamp on a loyalty template; neither is
    // present here.
    EXPECT_FALSE(shown("card-reader-auto-close") || shown("card-reader-quick-stamp"));
    ASSERT_NE(row("card-reader-status")->findChild<MerovinText*>(), nullptr);

    // The reader choice lists both; picking one connects it and stores it as the preferred reader.
    tap("card-reader-status");
    ASSERT_TRUE(pumpUntil([this] { return window_->findChild<MerovinChoiceSheetView*>() != nullptr; }));
    render(QStringLiteral("card_reader_choice.png"));
    // Picks the second reader by its accessible name, so the result cannot come from simply taking
    // the first in the list.
    QWidget* sam = nullptr;
    for (QWidget* option : window_->findChildren<QWidget*>(QStringLiteral("merovin-choice-row"))) {
        if (option->accessibleName().contains(QStringLiteral("SAM"))) {
            sam = option;
        }
    }
    ASSERT_NE(sam, nullptr);
    QTest::mouseClick(sam, Qt::LeftButton);
    // Connecting and storing end at different moments, so both are awaited before the stored name
    // is compared.
    ASSERT_TRUE(pumpUntil([this] {
        return holder_->readerIdentifier() == QStringLiteral("ACS ACR1552 1S CL Reader SAM 0") &&
               preferences_->getString(CardReaderProvider::kPreferredReaderKey).has_value();
    })) << mainLog().toStdString();
    EXPECT_EQ(preferences_->getString(CardReaderProvider::kPreferredReaderKey),
              QStringLiteral("ACS ACR1552 1S CL Reader SAM 0"));

    // Connected: the buzzer, the pass order row with the slot templates, and the warning for Gamma.
    ASSERT_TRUE(pumpUntil([this] { return shown("card-reader-buzzer") && shown("card-reader-apple-slots"); }));
    EXPECT_TRUE(switchValue("card-reader-buzzer"));
    ASSERT_TRUE(shown("card-reader-pass-order"));
    render(QStringLiteral("card_reader_settings.png"));
    tap("card-reader-pass-order");
    // Navigation is recorded, not carried out, so the tap is judged by the requested path.
    EXPECT_EQ(locations_, QStringList{"/settings/reader-pass-type-priority"});
}

TEST_F(CardReaderSettingsTest, SwitchesShowWhatWasStoredAndStackingOffTurnsAutoCloseOff)
{
    templates_ = {templateRecord("L", "Stamps", "loyalty")};
    activeIds_ = {"L"};
    // Stored before the page opens. The value 45 is not taken over as it stands; the page shows
    // 30.
    preferences_->setNow(QStringLiteral("repeat_tap_window_seconds"), qint64(45));
    open();
    // No reader: no buzzer, no pass order row, no slots warning; the loyalty template brings the quick stamp.
    EXPECT_FALSE(shown("card-reader-buzzer"));
    EXPECT_FALSE(shown("card-reader-pass-order"));
    EXPECT_FALSE(shown("card-reader-apple-slots"));
    EXPECT_TRUE(shown("card-reader-quick-stamp"));
    EXPECT_EQ(screen_->values().repeatTapWindowSeconds, 30);

    // Stacking has to be on before the auto-close row exists at all.
    tap("card-reader-stack-dialogs");
    ASSERT_TRUE(pumpUntil([this] { return shown("card-reader-auto-close"); }));
    tap("card-reader-auto-close");
    ASSERT_TRUE(pumpUntil([this] { return switchValue("card-reader-auto-close"); }));
    EXPECT_EQ(preferences_->getBool(QStringLiteral("autoCloseValidDialogs")), true);
    // Turning stacking off hides the auto-close row and also stores auto-close as false, so the
    // value switched on above does not live on unseen.
    tap("card-reader-stack-dialogs");
    ASSERT_TRUE(pumpUntil([this] { return !shown("card-reader-auto-close"); }));
    EXPECT_EQ(preferences_->getBool(QStringLiteral("stackScanDialogs")), false);
    EXPECT_EQ(preferences_->getBool(QStringLiteral("autoCloseValidDialogs")), false);

    // Notifications off hides the sound rows; a failed write leaves the switch as it was.
    tap("card-reader-notifications");
    ASSERT_TRUE(pumpUntil([this] { return !shown("card-reader-valid-sound"); }));
    // Set only now, because the writes above had to succeed.
    preferences_->setFailWrites(true);
    tap("card-reader-bring-to-front");
    // Nothing is expected to change, so there is no condition to wait for, just a fixed time in
    // which a wrong change could show up.
    pumpFor(200);
    drainEvents();
    EXPECT_FALSE(switchValue("card-reader-bring-to-front"));
    EXPECT_FALSE(screen_->values().bringToForeground);
    render(QStringLiteral("card_reader_settings_no_reader.png"));
}

TEST_F(CardReaderSettingsTest, AnEmployeeWithAReaderGetsNoPassOrderAndAWarningWithoutItsButton)
{
    templates_ = {templateRecord("A", "Alpha"), templateRecord("B", "Beta"), templateRecord("C", "Gamma")};
    employee_ = true;
    // The reader is connected before the page opens, so the missing pass order row is due to the
    // employee role and not to a missing reader.
    startAndConnect();
    open();
    EXPECT_FALSE(shown("card-reader-pass-order"));
    ASSERT_TRUE(shown("card-reader-apple-slots"));
    EXPECT_EQ(row("card-reader-apple-slots")->findChild<MerovinButton*>(), nullptr);
}

TEST_F(CardReaderSettingsTest, ASwitchFlipsInPlaceAndThePageStaysScrolledWhereItWas)
{
    templates_ = {templateRecord("L", "Stamps", "loyalty")};
    activeIds_ = {"L"};
    // The low window makes the page longer than its view; the assertion on the scroll range below
    // confirms it.
    window_->resize(1000, 500);
    scope_->setGeometry(window_->rect());
    window_->activateWindow();
    open();
    // The page's scroll bar as it is now (a rebuilt page would bring a new one).
    const auto bar = [this] { return screen_->findChild<QScrollArea*>()->verticalScrollBar(); };
    ASSERT_GT(bar()->maximum(), 0);
    // Scrolled to the very end, where a page built anew and starting at the top would be noticed
    // at once.
    bar()->setValue(bar()->maximum());
    const int at = bar()->value();

    // A QPointer turns null when its widget is deleted, so it shows below whether the row survived
    // the change.
    QPointer<QWidget> checkIn = row("card-reader-auto-check-in");
    tap("card-reader-auto-check-in");
    ASSERT_TRUE(pumpUntil([this] { return switchValue("card-reader-auto-check-in"); }));
    drainEvents();
    ASSERT_TRUE(checkIn);
    // The row found by name must be the very same object, not a look-alike made in its place.
    EXPECT_EQ(row("card-reader-auto-check-in"), checkIn.data());
    EXPECT_EQ(bar()->value(), at);

    // With the keyboard: the focused row flips back and keeps the focus.
    checkIn->setFocus(Qt::TabFocusReason);
    // The row was switched on by the mouse above, so the space bar turns it off again.
    QTest::keyClick(checkIn, Qt::Key_Space);
    ASSERT_TRUE(pumpUntil([this] { return !switchValue("card-reader-auto-check-in"); }));
    drainEvents();
    EXPECT_EQ(QApplication::focusWidget(), checkIn.data());
    EXPECT_EQ(bar()->value(), at);

    // A row that comes with a switch leaves the others as they are.
    QPointer<QWidget> stack = row("card-reader-stack-dialogs");
    tap("card-reader-stack-dialogs");
    ASSERT_TRUE(pumpUntil([this] { return shown("card-reader-auto-close"); }));
    EXPECT_EQ(row("card-reader-stack-dialogs"), stack.data());
    EXPECT_EQ(row("card-reader-auto-check-in"), checkIn.data());
    // The new auto-close row makes the page longer, yet the scroll position must not move.
    EXPECT_EQ(bar()->value(), at);
}

} // namespace
} // namespace merovin::test
