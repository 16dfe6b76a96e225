#include "tests/support/reader_screen_fixture.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_message_sheets.h"
#include "app/screens/reader/nfc_scanner.h"

namespace merovin::test {
namespace {

class NfcScannerTest : public ReaderScreenFixture {
protected:
    NfcScanner* open()
    {
        NfcScannerServices services;
        services.reader = holder_.get();
        services.clock = &clock_;
        auto* holder = new QWidget();
        holder->setAutoFillBackground(true);
        QPalette colours = holder->palette();
        colours.setColor(QPalette::Window, palette::color(palette::kSurface));
        holder->setPalette(colours);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(24, 24, 24, 24);
        scanner_ = new NfcScanner([this](const QString& uid) { handed_.append(uid); }, services);
        column->addWidget(scanner_);
        column->addStretch(1);
        show(holder);
        return scanner_;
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
    QStringList handed_;
};

TEST_F(NfcScannerTest, APlainCardIsTakenAPhoneIsRefusedAndReadsThenGoBackToTheShell)
{
    startAndConnect();
    open();
    render(QStringLiteral("nfc_scanner_idle.png"));
    pressScan();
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
    EXPECT_EQ(handed_, QStringList{"04A1B2C3D4E5F6"});
    EXPECT_EQ(scanner_->scannedUid(), QStringLiteral("04A1B2C3D4E5F6"));
    EXPECT_FALSE(scanner_->scanning());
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
    pumpFor(NfcScanner::kScanTimeoutMs + 200, 100);
    ASSERT_TRUE(
        waitForToast(QStringLiteral("Failed to scan NFC tag: Exception: Scanning timed out. Please try again.")));
    EXPECT_TRUE(handed_.isEmpty());
    // The shell has its reads back.
    present(R"({"walletType": "apple", "payload": "pass-0002"})");
    ASSERT_TRUE(pumpUntil([this] { return !shellReads_.isEmpty(); }));
}

// A scanner that goes mid-scan (its page closed) still closes its sheet and gives the reads back to the shell.
TEST_F(NfcScannerTest, AScannerThatGoesMidScanClosesItsSheetAndGivesTheReadsBack)
{
    startAndConnect();
    open();
    pressScan();
    ASSERT_TRUE(pumpUntil([this] { return buttonLabelled(QStringLiteral("Cancel")) != nullptr; }));
    delete scanner_;
    scanner_ = nullptr;
    EXPECT_TRUE(pumpUntil([this] { return buttonLabelled(QStringLiteral("Cancel")) == nullptr; }));
    present(R"({"walletType": "apple", "payload": "pass-0003"})");
    ASSERT_TRUE(pumpUntil([this] { return !shellReads_.isEmpty(); }));
    EXPECT_EQ(shellReads_, QStringList{"pass-0003"});
}

} // namespace
} // namespace merovin::test
