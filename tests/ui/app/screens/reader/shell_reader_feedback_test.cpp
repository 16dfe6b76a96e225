/*
 * Checks which toasts the feedback object shows for reader hints, scan notices, phone reads and
 * changes of the connection. The first test raises the signals by hand and moves a fake clock to
 * probe the debounce. The second runs against a scripted reader that fails and comes back. Both
 * call drainEvents() between a signal and the check of its toast.
 */
#include "tests/support/reader_screen_fixture.h"

#include "app/screens/reader/shell_reader_feedback.h"
#include "app/services/reader/nfc_wallet_read.h"

namespace merovin::test {
namespace {

class ShellReaderFeedbackTest : public ReaderScreenFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as show() and the reader holder belong to the fixture.
        ReaderScreenFixture::SetUp();
        view_ = show(new QWidget());
    }

    QWidget* view_ = nullptr;
};

TEST_F(ShellReaderFeedbackTest, HintsAndNoticesAreDebouncedByKey)
{
    // No pointer is kept: the object's life is tied to view_, which the end of this test relies
    // on.
    new ShellReaderFeedback(holder_.get(), view_, &clock_);
    emit holder_->hintRaised(ReaderHint::readFailedTryAgain);
    drainEvents();
    const QString readFailed = QStringLiteral("Couldn't read that — please tap again");
    EXPECT_EQ(toastText(), readFailed);
    // The card-read notice shares the key: 3 s later it is dropped, 4 s after the first it shows.
    clock_.advance(3000);
    readerScanNotices().add(ReaderScanNotice::cardReadFailed);
    drainEvents();
    EXPECT_EQ(toastText(), readFailed);
    clock_.advance(1000);
    // 3000 + 1000 reaches the 4000 counted from the first toast, though only 1000 has passed since
    // the dropped notice. A dropped notice therefore doesn't start the wait again.
    readerScanNotices().add(ReaderScanNotice::cardReadFailed);
    drainEvents();
    const QString cardFailed = QStringLiteral("Card detected but could not be read — please tap again");
    EXPECT_EQ(toastText(), cardFailed);
    // Hints that show nothing, and a phone without a pass from the stream (the read handler raises that one).
    for (ReaderHint quiet : {ReaderHint::reconnecting, ReaderHint::recovered, ReaderHint::phoneWithoutPass}) {
        emit holder_->hintRaised(quiet);
    }
    drainEvents();
    EXPECT_EQ(toastText(), cardFailed);
    emit holder_->hintRaised(ReaderHint::cardParked);
    drainEvents();
    const QString parked = QStringLiteral("A card or phone was left on the reader — remove it to continue scanning");
    EXPECT_EQ(toastText(), parked);

    // Gone with its view: a late hint shows nothing.
    delete view_;
    // Cleared so that nothing uses the deleted widget later on.
    view_ = nullptr;
    drainEvents();
    emit holder_->hintRaised(ReaderHint::holdPhoneStill);
    drainEvents();
    // An earlier toast may still be on show, so this only rules out the text of the late hint.
    EXPECT_NE(toastText(), QStringLiteral("Hold the phone to the reader until it beeps"));
}

TEST_F(ShellReaderFeedbackTest, ThePhoneReadToastAndTheConnectionAnnouncements)
{
    // The repeated no_reader errors bring the connection down later on, without any step by the
    // test.
    writeScenario(R"({"idleReadMs": 100, "reads": [
        {"delayMs": 600, "reply": {"status": "error", "error": "no_reader", "message": "No reader found"},
         "repeat": 3}]})");
    startAndConnect();
    // Created only after the connection is up, so that state is its starting point and not a
    // change to announce.
    new ShellReaderFeedback(holder_.get(), view_, &clock_);
    drainEvents();
    // Connected at the start: not announced.
    EXPECT_TRUE(toastText().isEmpty());

    holder_->phoneReadInProgress().setValue(true);
    drainEvents();
    EXPECT_EQ(toastText(), QStringLiteral("Hold the phone to the reader…"));
    holder_->phoneReadInProgress().setValue(false);
    drainEvents();
    EXPECT_TRUE(toastText().isEmpty());

    ASSERT_TRUE(pumpUntil([this] { return !holder_->isConnected(); }, 15'000, 50));
    // Waited for on its own, because the toast may follow the change of state a little later.
    ASSERT_TRUE(
        pumpUntil([this] { return toastText() == QStringLiteral("Please check your card reader connection"); }));
    writeScenario(R"({"idleReadMs": 100})"); // the reader is back
    // Waits for the ending alone, then the next check compares the full text with the reader's
    // name.
    ASSERT_TRUE(pumpUntil([this] { return toastText().endsWith(QStringLiteral(" is ready to use")); }, 20'000, 50));
    EXPECT_EQ(toastText(), QStringLiteral("Kestrune Virtual Reader PICC 0 is ready to use"));
    EXPECT_EQ(holder_->detectionDepth(), 0);
}

} // namespace
} // namespace merovin::test
