/*
 * Drives the scanner widget through whole scans and checks the toasts, the UID handed to the
 * callback and where later reads go. The tests open the scanner through one helper, press its scan
 * button and wait for the Cancel button, which stands for the open sheet, before they present a
 * card as JSON. A UID accepted during a scan lands in handed_, while a read presented after a scan
 * has ended lands in the shell's list. The tests also cover the ways a scan ends without a UID: no
 * reader, Cancel, the time-out and the deletion of the scanner itself.
 */
#include "tests/support/reader_screen_fixture.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_message_sheets.h"
#include "app/design/widgets/merovin_text.h"
#include "app/screens/reader/nfc_scanner.h"

#include <QScrollArea>
#include <QScrollBar>

namespace merovin::test {
namespace {

// open() fills scanner_ and scroll_, so the other helpers may only run after it. scroll_ stays
// null unless the scrolled layout was asked for. The scanner belongs to its Qt parent, not to this
// class.
class NfcScannerTest : public ReaderScreenFixture {
protected:
    // The scanner below a tall block in a scroll area (scrolled to the bottom when `scrolled`).
    NfcScanner* open(bool scrolled = false)
    {
        NfcScannerServices services;
        services.reader = holder_.get();
        services.clock = &clock_;
        auto* holder = new QWidget();
        // A plain child widget doesn't paint its Window colour by itself; without this the palette
        // set below would have no effect on the rendered images.
        holder->setAutoFillBackground(true);
        QPalette colours = holder->palette();
        colours.setColor(QPalette::Window, palette::color(palette::kSurface));
        holder->setPalette(colours);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(24, 24, 24, 24);
        if (scrolled) {
            auto* above = new QWidget();
            // The tall block pushes the scanner down so that the scroll bar has a range. The
            // rescan test asserts that the value it reached is above 0.
            above->setFixedHeight(2000);
            column->addWidget(above);
        }
        // Appends every UID it is given, so a scan handed over twice would show up as a second
        // entry in handed_.
        scanner_ = new NfcScanner([this](const QString& uid) { handed_.append(uid); }, services);
        column->addWidget(scanner_);
        // The stretch takes the spare height, which keeps the scanner at the top instead of
        // spreading it over the window.
        column->addStretch(1);
        if (!scrolled) {
            show(holder);
            return scanner_;
        }
        scroll_ = new QScrollArea();
        // The holder follows the width of the viewport, while its minimum height, with the 2000
        // pixel block in it, still makes the page scroll.
        scroll_->setWidgetResizable(true);
        scroll_->setWidget(holder);
        show(scroll_);
        // This comes after show() because the maximum follows from the laid-out content, and a
        // value set before that would be clamped to the old range.
        scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->maximum());
        drainEvents();
        return scanner_;
    }
    // The UID the scanner shows, when it shows one.
    QString shownUid() const
    {
        auto* box = scanner_->findChild<QWidget*>(QStringLiteral("nfc-scanner-uid"));
        if (box == nullptr || !box->isVisible()) {
            return {};
        }
        // The box can hold several texts, and the UID is told apart by its "04" prefix. The helper
        // therefore works only for UIDs that start that way, such as 04A1B2C3D4E5F6. A hidden or
        // missing box gives an empty string.
        for (MerovinText* text : box->findChildren<MerovinText*>()) {
            if (text->isVisible() && text->text().startsWith(QStringLiteral("04"))) {
                return text->text();
            }
        }
        return {};
    }
    // Needs a scan that has already been started. It waits for the sheet, presents the card, then
    // waits for the success toast and for the sheet to go. A failed ASSERT leaves only this
    // helper, and the calling test runs on.
    void scanCard(const QString& uid)
    {
        ASSERT_TRUE(pumpUntil([this] { return buttonLabelled(QStringLiteral("Cancel")) != nullptr; }));
        // With 04A1B2C3D4E5F6 the reply ends in "payload": "04A1B2C3D4E5F6". The temporary byte
        // array behind constData() lives until the end of this statement, so the pointer holds for
        // the whole call.
        present(QStringLiteral(R"({"walletType": "physical", "payload": "%1"})").arg(uid).toUtf8().constData());
        ASSERT_TRUE(waitForToast(QStringLiteral("NFC tag scanned successfully: ") + uid));
        ASSERT_TRUE(pumpUntil([this] { return buttonLabelled(QStringLiteral("Cancel")) == nullptr; }));
    }
    void pressScan()
    {
        auto* button = window_->findChild<MerovinButton*>(QStringLiteral("nfc-scanner-scan"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    }
    bool waitForToast(const QString& text)
    {
        return pumpUntil([&] { return toastText() == text; });
    }

    NfcScanner* scanner_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QStringList handed_;
};

TEST_F(NfcScannerTest, APlainCardIsTakenAPhoneIsRefusedAndReadsThenGoBackToTheShell)
{
    startAndConnect();
    open();
    render(QStringLiteral("nfc_scanner_idle.png"));
    pressScan();
    // The scanner counts as scanning right after the click; the sheet with its Cancel button is
    // waited for separately.
    ASSERT_TRUE(scanner_->scanning());
    ASSERT_TRUE(pumpUntil([this] { return buttonLabelled(QStringLiteral("Cancel")) != nullptr; }));
    render(QStringLiteral("nfc_scanner_scanning.png"));

    // A phone-like UID is refused with a hint; the wait goes on.
    present(R"({"walletType": "physical", "payload": "08123456"})");
    ASSERT_TRUE(waitForToast(QStringLiteral("That was a phone or a Wallet pass, not a card. Hold the physical card "
                                            "you want to assign to the reader.")));
    EXPECT_TRUE(scanner_->scanning());
    present(R"({"walletType": "physical", "payload": "04A1B2C3D4E5F6"})");
    ASSERT_TRUE(waitForToast(QStringLiteral("NFC tag scanned successfully: 04A1B2C3D4E5F6")));
    // Exactly one entry: the refused 08123456 was never handed over.
    EXPECT_EQ(handed_, QStringList{"04A1B2C3D4E5F6"});
    EXPECT_EQ(scanner_->scannedUid(), QStringLiteral("04A1B2C3D4E5F6"));
    EXPECT_FALSE(scanner_->scanning());
    // Neither of the two reads made during the scan leaked through to the shell.
    EXPECT_TRUE(shellReads_.isEmpty());
    ASSERT_TRUE(pumpUntil([this] { return buttonLabelled(QStringLiteral("Cancel")) == nullptr; }));
    render(QStringLiteral("nfc_scanner_scanned.png"));

    // After the scan a pass is the shell's again.
    present(R"({"walletType": "apple", "payload": "pass-0001"})");
    ASSERT_TRUE(pumpUntil([this] { return !shellReads_.isEmpty(); }));
    EXPECT_EQ(shellReads_, QStringList{"pass-0001"});
}

TEST_F(NfcScannerTest, CancelTheTimeOutAndAMissingReaderEndTheScanWithTheirReason)
{
    // Opened before startAndConnect(), so there is no reader yet and the press ends with a toast
    // instead of a scan.
    open();
    pressScan();
    EXPECT_EQ(toastText(), QStringLiteral("No NFC reader connected. Please connect a reader first."));
    EXPECT_FALSE(scanner_->scanning());

    startAndConnect();
    pressScan();
    ASSERT_TRUE(pumpUntil([this] { return buttonLabelled(QStringLiteral("Cancel")) != nullptr; }));
    QTest::mouseClick(buttonLabelled(QStringLiteral("Cancel")), Qt::LeftButton);
    ASSERT_TRUE(waitForToast(QStringLiteral("Failed to scan NFC tag: Scanning cancelled")));
    EXPECT_FALSE(scanner_->scanning());

    pressScan();
    ASSERT_TRUE(scanner_->scanning());
    // Runs 200 past the scanner's own constant, so the wait follows along when the time-out is
    // changed.
    pumpFor(NfcScanner::kScanTimeoutMs + 200, 100);
    ASSERT_TRUE(
        waitForToast(QStringLiteral("Failed to scan NFC tag: Exception: Scanning timed out. Please try again.")));
    // Checked after all three endings, so none of them handed over a UID.
    EXPECT_TRUE(handed_.isEmpty());
    // The shell has its reads back.
    present(R"({"walletType": "apple", "payload": "pass-0002"})");
    ASSERT_TRUE(pumpUntil([this] { return !shellReads_.isEmpty(); }));
}

// A scan and a rescan update the scanner in place: the rescan button is kept, the page keeps its scroll, and the
// new UID replaces the old one.
TEST_F(NfcScannerTest, ARescanKeepsTheButtonAndTheScrollAndShowsTheNewUid)
{
    startAndConnect();
    open(true);
    QScrollBar* bar = scroll_->verticalScrollBar();
    const int scrolled = bar->value();
    // At 0 the later comparisons of the scroll position would hold even if the page had jumped
    // back to the top.
    ASSERT_GT(scrolled, 0);
    pressScan();
    EXPECT_EQ(bar->value(), scrolled);
    scanCard(QStringLiteral("04A1B2C3D4E5F6"));
    EXPECT_EQ(shownUid(), QStringLiteral("04A1B2C3D4E5F6"));
    drainEvents();
    // The scanned view is a little shorter than the idle one.
    bar->setValue(bar->maximum());
    // Taken at the new maximum; this is the position the rescan has to keep.
    const int scrolledOnUid = bar->value();

    // A QPointer turns null when its widget is deleted. The check after the rescan thus notices a
    // button that was destroyed and built anew, which a plain pointer could not show.
    QPointer<QWidget> rescan = scanner_->findChild<QWidget*>(QStringLiteral("nfc-scanner-rescan"));
    ASSERT_TRUE(rescan && rescan->isVisible());
    // The rescan goes through focus and the Space key, where pressScan() uses the mouse.
    rescan->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rescan, Qt::Key_Space);
    drainEvents();
    ASSERT_TRUE(scanner_->scanning());
    ASSERT_TRUE(pumpUntil([this] { return buttonLabelled(QStringLiteral("Cancel")) != nullptr; }));
    scanCard(QStringLiteral("04FFEEDDCCBBAA"));
    drainEvents();
    ASSERT_TRUE(rescan);
    EXPECT_EQ(scanner_->findChild<QWidget*>(QStringLiteral("nfc-scanner-rescan")), rescan.data());
    EXPECT_EQ(shownUid(), QStringLiteral("04FFEEDDCCBBAA"));
    EXPECT_EQ(bar->value(), scrolledOnUid);
}

// A scanner that goes mid-scan (its page closed) still closes its sheet and gives the reads back to the shell.
TEST_F(NfcScannerTest, AScannerThatGoesMidScanClosesItsSheetAndGivesTheReadsBack)
{
    startAndConnect();
    open();
    pressScan();
    ASSERT_TRUE(pumpUntil([this] { return buttonLabelled(QStringLiteral("Cancel")) != nullptr; }));
    // Deleted in the middle of the scan. The widget's destructor takes it out of its parent, so
    // the parent won't delete it a second time.
    delete scanner_;
    scanner_ = nullptr;
    EXPECT_TRUE(pumpUntil([this] { return buttonLabelled(QStringLiteral("Cancel")) == nullptr; }));
    present(R"({"walletType": "apple", "payload": "pass-0003"})");
    ASSERT_TRUE(pumpUntil([this] { return !shellReads_.isEmpty(); }));
    EXPECT_EQ(shellReads_, QStringList{"pass-0003"});
}

} // namespace
} // namespace merovin::test
