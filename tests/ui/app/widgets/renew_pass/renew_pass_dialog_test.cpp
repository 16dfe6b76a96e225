/*
 * Drives the renew dialog from opening to closing with a fixed clock, a fixed time zone and a
 * recorded renewal service. Each test opens the dialog on a pass map, clicks the confirm button
 * and then looks at three things: what reached the service, what the dialog shows, and whether it
 * closed. The service's answer comes from accept_, so one test can have a renewal refused and then
 * accepted. No plans are supplied, so the expiry sent is the dialog's default.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/utils/date_formatter.h"
#include "app/widgets/expiration_selector/dynamic_expiration_selector.h"
#include "app/widgets/renew_pass/renew_pass_dialog.h"
#include "platform/async/detach.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/local_zone.h"
#include "tests/support/event_pump.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;

namespace {

// 31 January 2025, 15:20 in Zagreb.
constexpr qint64 kNow = 1'738'333'200'000;

struct SentRenewal {
    Map customFields;
    std::optional<QString> planId;
    QString passId;
    QDateTime expiry;
};

// The renew dialog in a sheet over a desktop window, without plans, renewing through a recorded answer.
class RenewPassDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Locale, zone and toast timing are global to the process, so TearDown puts each back;
        // otherwise they would leak into later tests.
        DateFormatter::setDeviceLocaleForTesting(QStringLiteral("en_US"));
        LocalZone::setCurrent(LocalZone::fromId("Europe/Zagreb"));
        setMerovinToastTiming({0});
        window_ = new QWidget;
        window_->resize(900, 700);
        scope_ = new MerovinDesktopScope(new QWidget, window_);
        scope_->setGeometry(window_->rect());
        window_->show();
        test::drainEvents(1);
        services_.clock = &clock_;
        services_.renew = [this](Map customFields, std::optional<QString> planId, QString passId,
                                 QDateTime expiry) -> QCoro::Task<bool> {
            sent_.push_back({std::move(customFields), std::move(planId), std::move(passId), std::move(expiry)});
            // accept_ is read when the renewal runs, so changing it between two confirm() calls
            // changes the next answer.
            co_return accept_;
        };
    }
    void TearDown() override
    {
        // The window goes first, while the services, clock and counters its dialog refers to are
        // still alive as members. Draining then lets pending deletions and coroutines finish
        // before the globals are reset.
        delete window_;
        test::drainEvents(2);
        setMerovinToastTiming({});
        DateFormatter::setDeviceLocaleForTesting(QString());
        LocalZone::setCurrent(LocalZone::system());
    }

    RenewPassDialog* open(Map pass)
    {
        // Takes self and the map as parameters instead of captures. Parameters are kept in the
        // coroutine's own frame, while captures live in the lambda, which is gone once open()
        // returns with the dialog still showing.
        const auto opening = [](RenewPassDialogTest* self, Map shown) -> QCoro::Task<> {
            co_await RenewPassDialog::open(
                self->scope_->child(), std::move(shown), [self] { ++self->renewed_; }, self->services_, false);
            // Reached only after the dialog has closed, which is how a test tells closed from
            // still open.
            self->closed_ = true;
        };
        detach(opening(this, std::move(pass)), window_);
        test::drainEvents(6);
        return window_->findChild<RenewPassDialog*>();
    }
    void confirm()
    {
        // ASSERT leaves only this helper, so a missing button is reported but the calling test
        // carries on.
        auto* button = window_->findChild<MerovinButton*>(QStringLiteral("renew-pass-confirm"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        test::drainEvents(4);
    }

    FakeClock clock_{kNow};
    // Must stay declared after clock_, which it refers to: members are built in order and
    // destroyed in reverse.
    ScopedClockOverride clockOverride_{clock_};
    RenewPassServices services_;
    std::vector<SentRenewal> sent_;
    bool accept_ = true;
    int renewed_ = 0;
    bool closed_ = false;
    QWidget* window_ = nullptr;
    MerovinDesktopScope* scope_ = nullptr;
};

TEST_F(RenewPassDialogTest, ARefusedRenewalStaysOpenWithTheErrorAndTheNextOneCloses)
{
    Map pass{{"id", "pass-1"},
             {"templateId", "gym"},
             {"customFields", Map{{"validUntil", "2025-01-15T23:59:59.999+01:00"}, {"membershipType", "Winter"}}}};
    RenewPassDialog* dialog = open(pass);
    ASSERT_NE(dialog, nullptr);
    // The stored time of 23:59:59.999 is dropped; the current expiry is the start of that day.
    EXPECT_EQ(dialog->currentExpiry(), LocalZone::current().at(QDate(2025, 1, 15), QTime(0, 0)));
    // No plans for the template: the selector stays empty and the one-month default applies.
    ASSERT_FALSE(dialog->selector()->isLoading());
    EXPECT_TRUE(dialog->selector()->plans().empty());

    accept_ = false;
    confirm();
    ASSERT_EQ(sent_.size(), 1u);
    const SentRenewal& refused = sent_[0];
    EXPECT_EQ(refused.passId, QStringLiteral("pass-1"));
    EXPECT_FALSE(refused.planId.has_value());
    // The month is counted from the clock's 31 January, not from the expired 15 January. 31
    // February does not exist, and with 28 days in February 2025 it rolls over by three days to 3
    // March.
    EXPECT_EQ(refused.expiry, LocalZone::current().at(QDate(2025, 3, 3), QTime(0, 0)));
    // The key stays in the map with a null value; were it left out, find would have nothing to
    // return.
    EXPECT_TRUE(refused.customFields.find("membershipType")->isNull()) << "the stale plan name is cleared";
    EXPECT_EQ(refused.customFields.find("validUntil")->asString(), "2025-03-03T00:00:00.000+01:00");
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Failed to renew pass: Exception: Failed to renew pass"));
    auto* notice = window_->findChild<MerovinNotice*>(QStringLiteral("renew-pass-error"));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(dialog->isRenewing());
    EXPECT_FALSE(closed_);
    EXPECT_EQ(renewed_, 0);

    accept_ = true;
    confirm();
    EXPECT_EQ(sent_.size(), 2u);
    EXPECT_EQ(renewed_, 1);
    EXPECT_TRUE(closed_);
}

TEST_F(RenewPassDialogTest, ARenewalEndingBeforeTheCurrentExpiryIsRefusedWithItsReason)
{
    // Valid until June; the one-month default would end it on 3 March.
    RenewPassDialog* dialog =
        open(Map{{"id", "pass-2"}, {"customFields", Map{{"validUntil", "2025-06-30T23:59:59.999+02:00"}}}});
    ASSERT_NE(dialog, nullptr);
    auto* notice = window_->findChild<MerovinNotice*>(QStringLiteral("renew-pass-shortens"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisibleTo(window_));
    EXPECT_FALSE(window_->findChild<MerovinButton*>(QStringLiteral("renew-pass-confirm"))->hasOnPressed());
    // Clicks the disabled button anyway, to show that nothing is sent.
    confirm();
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(renewed_, 0);
    EXPECT_FALSE(closed_);
}

TEST_F(RenewPassDialogTest, APassWithoutIdNeverReachesThePassApi)
{
    RenewPassDialog* dialog = open(Map{{"customFields", Map{{"validUntil", "-"}}}});
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->currentExpiry().has_value()) << "a staff dash has no current expiry";
    // With no current expiry there is nothing the renewal could shorten, so the button works and
    // the missing id is what stops it.
    confirm();
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Failed to renew pass: Exception: Pass ID is missing"));
    EXPECT_FALSE(closed_);
}

} // namespace
