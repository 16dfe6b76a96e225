/*
 * Drives the scan result dialog over the demo business and checks what its actions leave in
 * Firestore. A payload given to the shell's dispatch opens a ScanResultDialog under top_; the
 * tests find its buttons by object name, click them, and read passes and sessions back from the
 * server. SetUp has to bring up the members page, the dispatch, the account and the plans before
 * the first read is sent. Clicks can return before their work is done, so the tests wait for a
 * visible effect before they look at stored data.
 */
#include "demo_root_fixture.h"

#include "app/providers/locations_provider.h"

#include "app/design/widgets/merovin_text.h"
#include "app/main/dialog_scan_answer_presenter.h"
#include "app/main/shell_scan_dispatch.h"
#include "app/models/membership_expiration.h"
#include "app/providers/membership_plans_provider.h"
#include "app/services/scan/card_read_dispatch.h"
#include "app/utils/date_formatter.h"
#include "app/widgets/expiration_selector/dynamic_expiration_selector.h"
#include "app/widgets/renew_pass/renew_pass_dialog.h"
#include "app/widgets/scan_result/scan_result_dialog.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"

#include <algorithm>

namespace merovin::test {
namespace {

// A reader that reads nothing by itself and answers the dispatch like a quiet physical reader.
class QuietReader final : public ReaderHook, public ScanReaderFeedback {
public:
    void setContext(QWidget*) override {}
    // The callback is dropped, so this reader delivers no card; reads enter through
    // ScanActions::read() instead.
    void startReadLoop(CardReadCallback) override {}
    bool isConnected() const override { return true; }
    void noteWindowRaisedByApp() override {}
    void onWindowFocused() override {}
    void onWindowBlurred() override {}
    // The reader is its own feedback object, so the pointer is good for as long as the reader
    // lives.
    ScanReaderFeedback* scanFeedback() override { return this; }

    std::optional<QString> lastWalletType() const override { return std::nullopt; }
    bool physicalReadIsPhone(const QString&) const override { return false; }
    void markCardProcessingComplete() override {}
    QCoro::Task<> playBeepForScanResult(bool) override { co_return; }
    QCoro::Task<> playRepeatConfirmation(bool) override { co_return; }
};

// The program's result dialog with its real actions over the demo business: reads go straight to the
// shell's dispatch, the sessions and passes are read back from the sandbox.
class ScanActions : public DemoRootFixture {
protected:
    // The reader factory is set before the base SetUp, and the presenter goes into context_ after
    // it. The template is chosen before start(), so it is in place by the time the login is
    // expected to reach /members.
    void SetUp() override
    {
        readerFactory_ = [] { return new QuietReader(); };
        DemoRootFixture::SetUp();
        context_->scanAnswerPresenter = makeDialogScanAnswerPresenter();
        chooseDemoMembershipTemplate();
        start();
        signIn();
        ASSERT_TRUE(waitForLocation("/members"));
        // read() dereferences the shell and its dispatch without a check, so both must exist
        // before a test body runs.
        ASSERT_TRUE(waitFor([&] { return root_->mainShell() && root_->mainShell()->scanDispatch(); }));
        ASSERT_TRUE(waitFor([&] { return context_->signIn()->effectiveAccountId().has_value(); }));
        ASSERT_TRUE(waitFor([&] { return !context_->membershipPlans()->isLoading(); }));
    }

    // SetUp calls this through virtual dispatch, so a derived fixture can change the login and
    // keep the rest. The login used must still reach /members and have an effective account, or
    // SetUp fails.
    virtual void signIn() { signInAsOwner(); }
    void read(const QString& payload) { root_->mainShell()->scanDispatch()->handleRead(payload); }
    // The names of the dialog's action buttons, in the row's order.
    QStringList actionsShown() const
    {
        // With no dialog open the list stays empty, which looks the same as a dialog without
        // actions, so callers wait for the dialog first.
        QStringList shown;
        ScanResultDialog* open = dialog();
        for (auto* button : open ? open->findChildren<MerovinButton*>() : QList<MerovinButton*>()) {
            if (button->objectName().startsWith(QStringLiteral("scan-action-")) && button->isVisibleTo(open)) {
                shown << button->objectName();
            }
        }
        return shown;
    }

    ScanResultDialog* dialog() const
    {
        // findChildren also returns dialogs that exist but are not shown, so isShown() decides;
        // null means no dialog is open.
        const auto all = top_->findChildren<ScanResultDialog*>();
        for (ScanResultDialog* found : all) {
            if (found->isShown()) {
                return found;
            }
        }
        return nullptr;
    }
    // Waits for an open dialog with the title.
    ScanResultDialog* waitForDialog(const QString& title)
    {
        ScanResultDialog* found = nullptr;
        waitFor([&] {
            found = dialog();
            auto* text = found ? found->findChild<MerovinText*>(QStringLiteral("scan-result-title")) : nullptr;
            return text && text->text() == title;
        });
        return found;
    }
    // Searches from top_ and not from the scan dialog, so the renewal dialog and the confirm
    // buttons of the unfreeze and check-out steps are found the same way.
    template <typename T = MerovinButton>
    T* waitForChild(const QString& name)
    {
        T* found = nullptr;
        // Laid out too: a rebuilt action row has no height until its layout has run, and a click then misses.
        waitFor([&] {
            return (found = top_->findChild<T*>(name)) != nullptr && found->isVisible() && !found->rect().isEmpty();
        });
        return found;
    }
    // True means the click was sent, not that its action has finished; callers wait for the effect
    // themselves.
    bool click(const QString& name)
    {
        // Found after the events are drained: the dialog may rebuild its action row while they run.
        drainEvents(2);
        auto* button = waitForChild(name);
        if (!button) {
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents(2);
        return true;
    }
    static firestore::Map passFields(const char* passId)
    {
        // The server source bypasses the local cache, so the test sees what was really stored. The
        // map is returned by value and outlives the snapshot, which lets a test keep a copy from
        // before an action.
        const auto pass = runTask(
            FirebaseApp::instance().firestore().collection("passes").doc(passId).get(firestore::Source::server));
        return pass.data();
    }
    static std::string customText(const firestore::Map& pass, const char* key)
    {
        // The pass must have a customFields map. A missing key, or a value that is not a string,
        // comes back as an empty string.
        const firestore::Value* value = pass.find("customFields")->asMap().find(key);
        return value && value->isString() ? value->asString() : std::string();
    }
    static std::vector<firestore::DocumentSnapshot> sessionsOf(const char* memberId)
    {
        // Filters by member alone, so open and closed sessions both count; that lets the staff
        // test tell an updated session from a second one.
        return runTask(FirebaseApp::instance()
                           .firestore()
                           .collection("employee_sessions")
                           .where("memberId", "==", std::string(memberId))
                           .get(firestore::Source::server))
            .docs;
    }
    void render(const QString& name)
    {
        const QString dir = QDir::current().absoluteFilePath(QStringLiteral("renders"));
        QDir().mkpath(dir);
        // Queued layout and paint work runs first, so the grab shows the settled state. No check
        // compares the picture.
        drainEvents(4);
        top_->grab().save(dir + QLatin1Char('/') + name);
    }
};

TEST_F(ScanActions, RenewFromAnExpiredScanExtendsThePassAndTheNextTapShowsTheNewDate)
{
    const std::string before = customText(passFields("demo-pass-36"), "validUntil");
    read(QStringLiteral("04A1B2C3000024"));
    ScanResultDialog* refused = waitForDialog(QStringLiteral("Invalid Pass"));
    ASSERT_NE(refused, nullptr);
    ASSERT_NE(waitForChild(QStringLiteral("scan-action-renew")), nullptr);
    EXPECT_EQ(refused->findChild<MerovinButton*>(QStringLiteral("scan-action-unfreeze")), nullptr);
    EXPECT_NE(refused->findChild<MerovinButton*>(QStringLiteral("scan-action-member")), nullptr);
    render(QStringLiteral("scan_actions_expired.png"));

    ASSERT_TRUE(click(QStringLiteral("scan-action-renew")));
    RenewPassDialog* renew = waitForChild<RenewPassDialog>(QStringLiteral("renew-pass-dialog"));
    ASSERT_NE(renew, nullptr);
    ASSERT_TRUE(renew->currentExpiry().has_value()) << "the renewal input carries the shown expiry";
    // The template's active plans are offered; picking one reports its key and expiry to the dialog.
    DynamicExpirationSelector* selector = renew->selector();
    // The plans arrive asynchronously; before that the list may be empty, and the loop below would
    // have nothing to check.
    ASSERT_TRUE(waitFor([&] { return !selector->isLoading(); }));
    ASSERT_FALSE(selector->plans().empty());
    for (const MembershipPlan& offered : selector->plans()) {
        EXPECT_TRUE(offered.isActive && offered.templateId == QStringLiteral("demo-membership"))
            << offered.id.toStdString();
    }
    const auto offers = [selector](const char* id) {
        return std::any_of(selector->plans().begin(), selector->plans().end(),
                           [id](const MembershipPlan& plan) { return plan.id == QLatin1String(id); });
    };
    EXPECT_TRUE(offers("demo-monthly") && offers("demo-yearly") && offers("demo-ten-visits") && offers("demo-staff"));
    EXPECT_FALSE(offers("demo-archived"));
    const auto monthly = context_->membershipPlans()->getPlanById(QStringLiteral("demo-monthly"));
    ASSERT_TRUE(monthly.has_value());
    // Plays the user's choice of a plan. The dialog then reports the key as "membership_" plus the
    // plan id, and the plan itself is waited for separately.
    selector->pickPlan(monthly);
    ASSERT_TRUE(waitFor([&] { return renew->expirationOption() == QStringLiteral("membership_demo-monthly"); }));
    ASSERT_TRUE(waitFor([&] { return renew->plan().has_value(); }));
    render(QStringLiteral("renew_pass_dialog.png"));

    // Renew is offered once the plan's expiry has arrived.
    ASSERT_TRUE(waitFor([&] {
        auto* confirm = top_->findChild<MerovinButton*>(QStringLiteral("renew-pass-confirm"));
        return confirm && confirm->isActive();
    }));
    ASSERT_TRUE(click(QStringLiteral("renew-pass-confirm")));
    ASSERT_TRUE(waitFor([&] { return dialog() == nullptr; })) << "the scan dialog closes after the renewal";
    const firestore::Map renewed = passFields("demo-pass-36");
    const LocalZone& zone = LocalZone::current();
    const QDate today = zone.calendarDay(Clock::instance().nowMs());
    // Adding one to the month can name a date that does not exist: 15 December gives month 13, and
    // 31 January gives 31 February. A plain QDate of those parts would be invalid, so they go
    // through normalizedDate.
    const QDate expected = normalizedDate(today.year(), today.month() + 1, today.day());
    const QString until = QString::fromStdString(customText(renewed, "validUntil"));
    EXPECT_NE(until.toStdString(), before);
    // The pass has to last to the end of the local day. A renewal on 2025-03-10 expects a text
    // that starts with 2025-04-10T23:59:59.999; whatever follows the milliseconds is left open.
    EXPECT_TRUE(until.startsWith(expected.toString(Qt::ISODate) + QStringLiteral("T23:59:59.999")))
        << until.toStdString();
    EXPECT_EQ(customText(renewed, "membershipType"), "Monthly");
    EXPECT_EQ(renewed.find("membershipPlanId")->asString(), "demo-monthly");

    // Within the repeat window, the renewed pass is validated afresh and shows its new date.
    read(QStringLiteral("04A1B2C3000024"));
    ScanResultDialog* valid = waitForDialog(QStringLiteral("Pass Valid"));
    ASSERT_NE(valid, nullptr);
    auto* line = valid->findChild<QWidget*>(QStringLiteral("scan-detail-validUntil"));
    ASSERT_NE(line, nullptr);
    auto* value = line->findChild<MerovinText*>(QStringLiteral("value"));
    // The pass holds the end of the day and the test formats its start; with the time left out,
    // both name the same date.
    EXPECT_EQ(value->text(), DateFormatter::formatDateOnly(zone.startOfDay(expected)));
    render(QStringLiteral("scan_actions_renewed.png"));
}

TEST_F(ScanActions, TheResultDialogOpensAsTheAnswerArrivesWithoutWaitingForTheMembersName)
{
    // A pass that names no one: its member's record would name them, but the dialog does not show that name.
    PassValidationResult result;
    result.isValid = true;
    result.passId = QStringLiteral("demo-pass-12");
    result.passData = passFields("demo-pass-12");
    result.memberId = QStringLiteral("demo-member-12");
    result.inActiveTemplateSet = true;
    // A QCoro task starts running as soon as it is called, so the dialog must be open by the first
    // point where the coroutine suspends. The task is not awaited, and no events are drained
    // before the check below.
    QCoro::Task<> showing =
        root_->mainShell()->scanDispatch()->showScanResultDialog(QStringLiteral("04A1B2C300000C"), result, false);
    EXPECT_NE(dialog(), nullptr) << "the dialog is open before the event loop turns again";
    ASSERT_NE(waitForDialog(QStringLiteral("Pass Valid")), nullptr);
}

TEST_F(ScanActions, UnfreezeFromAFrozenScanStartsThePassToday)
{
    read(QStringLiteral("04A1B2C300001E"));
    ASSERT_NE(waitForDialog(QStringLiteral("Invalid Pass")), nullptr);
    ASSERT_NE(waitForChild(QStringLiteral("scan-action-unfreeze")), nullptr);
    EXPECT_EQ(dialog()->findChild<MerovinButton*>(QStringLiteral("scan-action-renew")), nullptr);
    render(QStringLiteral("scan_actions_frozen.png"));

    // Cancel changes nothing.
    const std::string frozenFrom = customText(passFields("demo-pass-30"), "validFrom");
    // A missing field would read as an empty string both before and after, and the cancel check
    // would then pass without proving anything.
    ASSERT_FALSE(frozenFrom.empty());
    ASSERT_TRUE(click(QStringLiteral("scan-action-unfreeze")));
    ASSERT_TRUE(click(QStringLiteral("unfreeze-cancel")));
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(customText(passFields("demo-pass-30"), "validFrom"), frozenFrom);

    ASSERT_TRUE(click(QStringLiteral("scan-action-unfreeze")));
    ASSERT_TRUE(click(QStringLiteral("unfreeze-confirm")));
    ASSERT_TRUE(waitFor([&] { return dialog() == nullptr; }));
    const firestore::Map pass = passFields("demo-pass-30");
    const QDate today = LocalZone::current().calendarDay(Clock::instance().nowMs());
    EXPECT_TRUE(QString::fromStdString(customText(pass, "validFrom"))
                    .startsWith(today.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000")));
    // The days the freeze still had are taken off the expiry: it now ends before the frozen start.
    EXPECT_LT(customText(pass, "validUntil"), frozenFrom.substr(0, 10));
}

// The button's label is the signal that storage can be read. The session count must stay at one,
// which shows that checking out updates the document made by checking in.
TEST_F(ScanActions, StaffCheckInThenCheckOutWritesOneClosedSession)
{
    // runTask waits for the write to end, so the pass already carries this redemption value when
    // it is read below.
    runTask(FirebaseApp::instance()
                .firestore()
                .collection("passes")
                .doc("demo-pass-25")
                .update(firestore::Map{{"redemptionValue", "STAFF-25"}}));
    read(QStringLiteral("STAFF-25"));
    ASSERT_NE(waitForDialog(QStringLiteral("Pass Valid")), nullptr);
    MerovinButton* staff = waitForChild(QStringLiteral("scan-action-staff"));
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->label(), QStringLiteral("Check In"));
    for (const char* absent : {"scan-action-renew", "scan-action-unfreeze", "scan-action-stamps"}) {
        EXPECT_EQ(dialog()->findChild<MerovinButton*>(QString::fromLatin1(absent)), nullptr) << absent;
    }
    render(QStringLiteral("scan_actions_staff.png"));

    ASSERT_TRUE(click(QStringLiteral("scan-action-staff")));
    ASSERT_TRUE(waitFor([&] {
        auto* button = top_->findChild<MerovinButton*>(QStringLiteral("scan-action-staff"));
        return button && button->label() == QStringLiteral("Check Out");
    }));
    std::vector<firestore::DocumentSnapshot> sessions = sessionsOf("demo-member-25");
    ASSERT_EQ(sessions.size(), 1u);
    // Refers into sessions, so it must not be used once sessions is assigned again after the
    // check-out.
    const firestore::Map& open = sessions[0].data();
    EXPECT_TRUE(open.find("isActive")->asBool());
    // No desk location chosen: the first of the account's locations as the locations holder lists them.
    const auto* locations = context_->holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"));
    ASSERT_TRUE(locations != nullptr && !locations->locations().empty());
    const Location& first = locations->locations().front();
    EXPECT_EQ(open.find("locationId")->asString(), first.id.toStdString());
    EXPECT_EQ(open.find("locationName")->asString(), first.name.toStdString());
    EXPECT_EQ(open.find("created")->asInteger(), open.find("loginTime")->asInteger());

    ASSERT_TRUE(click(QStringLiteral("scan-action-staff")));
    ASSERT_TRUE(click(QStringLiteral("staff-checkout-confirm")));
    ASSERT_TRUE(waitFor([&] {
        auto* button = top_->findChild<MerovinButton*>(QStringLiteral("scan-action-staff"));
        return button && button->label() == QStringLiteral("Check In");
    }));
    sessions = sessionsOf("demo-member-25");
    ASSERT_EQ(sessions.size(), 1u);
    const firestore::Map& closed = sessions[0].data();
    EXPECT_FALSE(closed.find("isActive")->asBool());
    // The duration must agree with the two stored times: a login at 1,000 and a logout at 61,000
    // give 60,000.
    EXPECT_EQ(closed.find("durationMs")->asInteger(),
              closed.find("logoutTime")->asInteger() - closed.find("loginTime")->asInteger());
}

// The team login whose role may only view members and validate scans.
class ScanActionsAsViewOnlyLogin : public ScanActions {
protected:
    void signIn() override
    {
        runTask(AuthService::signInWithPassword(context_->clients, QStringLiteral("staff@demo.merovin.test"),
                                                QStringLiteral("demo-staff-pass")));
    }
};

// Renew and unfreeze are not offered to a role that may not edit passes, and a stamp card is not stamped on tap
// for a role that may not change stamps: nothing is offered or tried that the role would be refused.
TEST_F(ScanActionsAsViewOnlyLogin, OffersAndTriesNothingTheRoleMayNotDo)
{
    read(QStringLiteral("04A1B2C3000024"));
    ASSERT_NE(waitForDialog(QStringLiteral("Invalid Pass")), nullptr);
    ASSERT_NE(waitForChild(QStringLiteral("scan-action-member")), nullptr);
    EXPECT_EQ(actionsShown(), QStringList({"scan-action-member"})) << "an expired pass, no renewal";
    render(QStringLiteral("scan_actions_view_only_expired.png"));
    // The next pass opens a dialog with the same title, so this one must be gone first or
    // waitForDialog would accept it.
    dialog()->closeDialog();
    ASSERT_TRUE(waitFor([&] { return dialog() == nullptr; }));

    read(QStringLiteral("04A1B2C300001E"));
    ASSERT_NE(waitForDialog(QStringLiteral("Invalid Pass")), nullptr);
    ASSERT_NE(waitForChild(QStringLiteral("scan-action-member")), nullptr);
    EXPECT_EQ(actionsShown(), QStringList({"scan-action-member"})) << "a frozen pass, no unfreeze";
    dialog()->closeDialog();
    ASSERT_TRUE(waitFor([&] { return dialog() == nullptr; }));

    // With stamping on tap switched on, the missing stamp below can be put down to the role and
    // not to the preference.
    preferences_->setBool(QStringLiteral("stamp_on_every_tap"), true);
    const firestore::Map before = passFields("demo-pass-06");
    read(QStringLiteral("04A1B2C3000006"));
    ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
    // Gives a stamp attempt time to show itself before its absence is checked.
    drainEvents(4);
    EXPECT_EQ(dialog()->findChild<QWidget*>(QStringLiteral("loyalty-tap-panel")), nullptr)
        << "no stamp was tried, so none failed";
    EXPECT_EQ(passFields("demo-pass-06").find("collectedStamps")->asInteger(),
              before.find("collectedStamps")->asInteger());
    render(QStringLiteral("scan_actions_view_only_stamp_card.png"));
}

} // namespace
} // namespace merovin::test
