/*
 * Drives the scan result dialog through its presenter in a real widget window, with a fake clock,
 * in-memory preferences and stubbed service hooks, and checks the texts, buttons and focus it ends
 * up with. A typical test shapes a validation result and hands it to open(), which pumps the
 * presenter's task until the dialog is up, then reads rows and buttons back by object name. Where
 * a test needs hooks, it sets them in services_ first and then builds a new presenter from them.
 * Delays run on clock_, so a test advances it and then drains events before it looks.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/models/loyalty_figures.h"
#include "app/utils/date_formatter.h"
#include "app/widgets/scan_result/repeat_pulse.h"
#include "app/widgets/scan_result/scan_detail_lines.h"
#include "app/widgets/scan_result/scan_result_dialog.h"
#include "app/widgets/scan_result/scan_result_presenter.h"
#include "platform/async/completion.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/local_zone.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/event_pump.h"
#include "tests/support/tab_focus.h"

#include <QDir>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;

namespace {

// Lies between the two expiry dates used below: 31 May 2025 for the refused pass is past, 31 July
// 2025 for the valid one is still to come. Moving it across either date would contradict the
// results built here.
constexpr qint64 kNow = 1'750'000'000'000; // 15 June 2025

// Gives each test a fresh window, scope, clock, preferences and presenter. The widgets are raw
// pointers freed through window_, while the presenter is owned apart from them. The locale, time
// zone, clock and toast timing are process-wide, so TearDown puts them back, or they would leak
// into tests that run later.
class ScanResultDialogTest : public ::testing::Test {
protected:
    // The process-wide settings come first, so that the widgets and the presenter built below
    // already see the fixed locale, zone and clock. The window is shown and its events drained
    // before the presenter gets the scope's child.
    void SetUp() override
    {
        DateFormatter::setDeviceLocaleForTesting(QStringLiteral("en_US"));
        // Zagreb is two hours ahead of UTC in summer, so kNow is 17:06 on 15 June there, and an
        // expiry at midnight UTC is 02:00 on the same calendar day.
        LocalZone::setCurrent(LocalZone::fromId("Europe/Zagreb"));
        Clock::setInstance(&clock_);
        setMerovinToastTiming({0});
        window_ = new QWidget;
        window_->resize(900, 760);
        scope_ = new MerovinDesktopScope(new QWidget, window_);
        scope_->setGeometry(window_->rect());
        window_->show();
        test::drainEvents(1);
        services_.preferences = preferences_;
        services_.clock = &clock_;
        // The first hook records the payloads the presenter asks to forget; the second is left
        // empty.
        presenter_ = std::make_unique<ScanResultPresenter>(
            scope_->child(), services_,
            ScanResultPresenter::Hooks{[this](const QString& payload) { forgotten_ << payload; }, {}});
    }
    // Order matters: the presenter goes while the scope it was built on still stands, then the
    // window, then two rounds of events let deferred work finish while the fake clock is still
    // installed. Only then is the global clock cleared, because clock_ dies with the fixture.
    void TearDown() override
    {
        presenter_.reset();
        delete window_;
        test::drainEvents(2);
        Clock::setInstance(nullptr);
        setMerovinToastTiming({});
        DateFormatter::setDeviceLocaleForTesting(QString());
        LocalZone::setCurrent(LocalZone::system());
    }

    // The name also goes into passId and memberId, so results for different names differ in
    // identity and not just in the text shown.
    static PassValidationResult validResult(const QString& name)
    {
        PassValidationResult result;
        result.isValid = true;
        result.passId = QStringLiteral("pass-") + name;
        result.memberId = QStringLiteral("member-") + name;
        result.templateRecord = Map{{"id", "gym"}};
        result.passData = Map{{"customFields", Map{{"validFrom", "2025-01-01"}}}};
        DetailRow until{{"label", "Valid Until"}, {"value", "2025-07-31"}, {"fieldKey", "validUntil"}};
        // Midnight UTC at the start of 31 July 2025 in milliseconds, the same day as the value
        // text.
        until.set("timestamp", int64_t(1'753'920'000'000));
        DetailRow arrivals{{"label", "Arrivals"}, {"value", "8 / 10"}, {"fieldKey", "membershipArrivals"}};
        arrivals.set("shouldIncrementArrivals", true);
        result.details = {DetailRow{{"label", "Name"}, {"value", name.toStdString()}, {"fieldKey", "name"}},
                          DetailRow{{"label", "Membership"}, {"value", "Monthly Gym"}, {"fieldKey", "membershipType"}},
                          until, arrivals};
        return result;
    }
    // An expired pass with no passData and no arrivals row. The renew test relies on the first:
    // the expiry date it expects can then only come from the Valid Until row.
    static PassValidationResult refusedResult()
    {
        PassValidationResult result;
        result.isValid = false;
        result.rejectionReason = PassRejectionReason::passExpired;
        result.passId = QStringLiteral("pass-old");
        result.memberId = QStringLiteral("member-old");
        result.templateRecord = Map{{"id", "gym"}};
        DetailRow until{{"label", "Valid Until"}, {"value", "2025-05-31"}, {"fieldKey", "validUntil"}};
        until.set("timestamp", int64_t(1'748'649'600'000));
        result.details = {DetailRow{{"label", "Name"}, {"value", "Marko Kovač"}, {"fieldKey", "name"}},
                          DetailRow{{"label", "Membership"}, {"value", "Monthly Gym"}, {"fieldKey", "membershipType"}},
                          until};
        return result;
    }

    // Each turn moves the clock by 1 ms and pumps events until the presenter's task is ready, at
    // most 60 times, so an opening may shift the fake time by up to 60 ms. A task that is still
    // not ready doesn't fail here; callers notice through topDialog() or routes().
    void open(const QString& payload, PassValidationResult result, bool stack = false)
    {
        auto task = presenter_->showScanResultDialog(payload, std::move(result), stack);
        for (int i = 0; i < 60 && !task.isReady(); ++i) {
            clock_.advance(1);
            test::drainEvents(1);
        }
        test::drainEvents(2);
    }
    // Runs from the bottom sheet to the top one. The layer is only looked up, so with no layer in
    // the window the list is empty.
    QList<MerovinSheetRoute*> routes() const
    {
        auto* layer = MerovinOverlayLayer::existingOf(window_);
        return layer ? layer->routes() : QList<MerovinSheetRoute*>();
    }
    // Searches the topmost route alone, so the result is null both when nothing is open and when
    // some other sheet stands above a scan dialog.
    ScanResultDialog* topDialog() const
    {
        const auto all = routes();
        return all.isEmpty() ? nullptr : all.last()->findChild<ScanResultDialog*>();
    }
    // A missing text gives an empty string, just like one that is there but empty, so a test for
    // absence uses findChild instead.
    static QString textOf(QWidget* root, const QString& name)
    {
        auto* text = root->findChild<MerovinText*>(name);
        return text ? text->text() : QString();
    }
    // Collects the texts of one row in child order: label, value, then a note if there is one, as
    // in Arrivals, 9 / 10, Near arrival limit. A row that isn't there gives an empty list, on
    // which value(1) yields an empty string where [1] would be out of range. The dialog must not
    // be null.
    static QStringList lineTexts(QWidget* dialog, const QString& row)
    {
        QStringList texts;
        if (auto* line = dialog->findChild<QWidget*>(QStringLiteral("scan-detail-") + row)) {
            for (auto* text : line->findChildren<MerovinText*>()) {
                texts << text->text();
            }
        }
        return texts;
    }
    // Renders the window into a renders folder under the working directory. The picture is for
    // looking at; no expectation reads it back.
    void save(const QString& name)
    {
        const QString dir = QDir::current().absoluteFilePath(QStringLiteral("renders"));
        QDir().mkpath(dir);
        window_->grab().save(dir + QLatin1Char('/') + name);
    }

    // services_.clock and the global clock both point at this member, so it has to outlive the
    // presenter and the widgets.
    FakeClock clock_{kNow};
    std::shared_ptr<MemoryPreferences> preferences_ = std::make_shared<MemoryPreferences>();
    ScanResultServices services_;
    QWidget* window_ = nullptr;
    MerovinDesktopScope* scope_ = nullptr;
    std::unique_ptr<ScanResultPresenter> presenter_;
    QStringList forgotten_;
};

} // namespace

TEST_F(ScanResultDialogTest, AValidPassShowsTheMemberPlanAndDatesWithTheVisitCounted)
{
    open(QStringLiteral("A"), validResult(QStringLiteral("Ana Horvat")));
    ScanResultDialog* dialog = topDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(textOf(dialog, "scan-result-title"), QStringLiteral("Pass Valid"));
    EXPECT_EQ(dialog->findChild<QWidget*>("scan-result-reason"), nullptr);
    EXPECT_EQ(lineTexts(dialog, "name"), QStringList({"Name", "Ana Horvat"}));
    EXPECT_EQ(lineTexts(dialog, "membershipType"), QStringList({"Membership", "Monthly Gym"}));
    const QStringList until = lineTexts(dialog, "validUntil");
    // An ASSERT, because until[1] below would be out of range on a shorter list. The third text is
    // only counted, its wording is not pinned.
    ASSERT_GE(until.size(), 3);
    EXPECT_EQ(until[1], QStringLiteral("Jul 31, 2025"));
    // Until the delay has passed the figure is the one scanned. Only label and value are compared,
    // so a note in the row would not matter yet.
    EXPECT_EQ(lineTexts(dialog, "membershipArrivals").mid(0, 2), QStringList({"Arrivals", "8 / 10"}));
    // The visit is counted once this delay is over: 8 + 1 gives 9 of 10, which also brings up the
    // warning about the limit.
    clock_.advance(ScanResultDialog::kArrivalsDelayMs);
    test::drainEvents(2);
    EXPECT_EQ(lineTexts(topDialog(), "membershipArrivals"), QStringList({"Arrivals", "9 / 10", "Near arrival limit"}));
    EXPECT_NE(topDialog()->findChild<MerovinButton*>("scan-action-member"), nullptr);
    EXPECT_NE(topDialog()->findChild<MerovinButton*>("scan-action-renew"), nullptr);
    save(QStringLiteral("scan_result_valid.png"));
}

// Opens the dialog directly, without the presenter, so that its state can be checked before any
// queued event runs. The QPointers to the title and the action turn null if the dialog rebuilds
// its contents, which makes a second build visible.
TEST_F(ScanResultDialogTest, EachKindOfResultIsBuiltOnceAsItOpensAndKeepsItsFrame)
{
    PassValidationResult staff = validResult(QStringLiteral("Ivo Staff"));
    // A staff pass is a valid one whose custom fields carry isEmployeePass as the string "true".
    // Replacing passData also drops validFrom.
    staff.passData = Map{{"customFields", Map{{"isEmployeePass", "true"}}}};
    const struct {
        const char* name;
        PassValidationResult result;
        const char* action;
    } cases[] = {{"valid", validResult(QStringLiteral("Ana Horvat")), "scan-action-renew"},
                 {"refused", refusedResult(), "scan-action-renew"},
                 {"staff", staff, "scan-action-staff"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ScanResultDialogInputs inputs;
        inputs.result = each.result;
        QPointer<ScanResultDialog> dialog = ScanResultDialog::open(scope_->child(), std::move(inputs), services_, {});
        ASSERT_FALSE(dialog.isNull());
        const QPointer<QWidget> title = dialog->findChild<QWidget*>(QStringLiteral("scan-result-title"));
        const QPointer<QWidget> action = dialog->findChild<QWidget*>(QString::fromLatin1(each.action));
        ASSERT_FALSE(title.isNull());
        ASSERT_FALSE(action.isNull()) << "the first build has the result's own actions";
        // Work queued during the opening runs here; if it rebuilt the frame, the pointers taken
        // above would be null.
        test::drainEvents(3);
        EXPECT_FALSE(title.isNull()) << "the title built with the dialog is the one shown";
        EXPECT_FALSE(action.isNull());
        EXPECT_EQ(dialog->findChildren<QWidget*>(QStringLiteral("scan-result-title")).size(), 1);
        // Opened at its full height: the details show as far as the dialog's most height allows.
        const auto* scroll = dialog->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // The smaller of what the details want and what the dialog grants: details wanting 300
        // under a maximum of 500 need at least 300, details wanting 800 need at least 500.
        EXPECT_GE(scroll->height(), std::min(scroll->widget()->sizeHint().height(), scroll->maximumHeight()));
        // A later change (the visit counted) replaces the details in the same frame.
        clock_.advance(ScanResultDialog::kArrivalsDelayMs);
        // The refused pass has no arrivals row to count, so for it this step only shows that
        // passing time leaves the frame alone.
        test::drainEvents(2);
        EXPECT_FALSE(title.isNull()) << "the frame and its title stay across an update";
        dialog->closeDialog();
        test::drainEvents(2);
    }
}

TEST_F(ScanResultDialogTest, AHugeOrDirectionOverridingValueStaysInsideItsOwnRow)
{
    PassValidationResult result = validResult(QStringLiteral("Ana Horvat"));
    const std::string huge(100 * 1024, 'x');
    result.details.push_back(DetailRow{{"label", "Notes"}, {"value", huge}, {"fieldKey", "notes"}});
    result.details.push_back(DetailRow{{"label", "Company"}, {"value", "\u202E Gym Ltd"}, {"fieldKey", "company"}});
    open(QStringLiteral("A"), std::move(result));
    ScanResultDialog* dialog = topDialog();
    ASSERT_NE(dialog, nullptr);
    const QStringList notes = lineTexts(dialog, "notes");
    ASSERT_EQ(notes.size(), 2);
    // The 102,400 characters are cut to the limit, and the ellipsis counts towards it: the shown
    // text is kMaxShownDetailChars long in all, not one more.
    EXPECT_EQ(notes[1].size(), kMaxShownDetailChars);
    EXPECT_TRUE(notes[1].endsWith(QStringLiteral("…")));
    // The value starts with U+202E, which overrides the direction of the text after it. The row
    // wraps the value in the isolate pair U+2068 and U+2069, so the override ends with the value.
    // The plain name below gets no such marks.
    EXPECT_EQ(lineTexts(dialog, "company"),
              QStringList({"Company", QChar(0x2068) + QStringLiteral("\u202E Gym Ltd") + QChar(0x2069)}));
    EXPECT_EQ(lineTexts(dialog, "name"), QStringList({"Name", "Ana Horvat"}));
}

TEST_F(ScanResultDialogTest, ARefusedPassShowsTheReasonAndNeverClosesByItself)
{
    // Switched on so that the dialog has a reason to close; with the setting off this test would
    // prove nothing about refused results.
    preferences_->setNow(QStringLiteral("autoCloseValidDialogs"), PreferenceValue(true));
    open(QStringLiteral("B"), refusedResult());
    ScanResultDialog* dialog = topDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(textOf(dialog, "scan-result-title"), QStringLiteral("Invalid Pass"));
    EXPECT_EQ(textOf(dialog, "scan-result-reason"), QStringLiteral("Pass expired"));
    save(QStringLiteral("scan_result_refused.png"));
    // Well past the 2 s after which a valid dialog closes itself under this setting.
    clock_.advance(5000);
    test::drainEvents(2);
    EXPECT_EQ(routes().size(), 1);
}

TEST_F(ScanResultDialogTest, ASecondResultInSingleModeReplacesTheTrackedDialog)
{
    open(QStringLiteral("A"), validResult(QStringLiteral("Ana")));
    // Turns null when the dialog is destroyed, which tells a replacement from a dialog merely
    // refilled with the new result.
    QPointer<ScanResultDialog> first = topDialog();
    open(QStringLiteral("B"), validResult(QStringLiteral("Ivo")));
    ASSERT_EQ(routes().size(), 1);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(lineTexts(topDialog(), "name").value(1), QStringLiteral("Ivo"));
    EXPECT_TRUE(presenter_->isDialogShowing());
    EXPECT_EQ(presenter_->activeDialogId(), 2);

    // A sheet standing above the tracked dialog stays; the dialog beneath it is the one replaced.
    auto* other = new QWidget;
    other->setObjectName(QStringLiteral("other-sheet"));
    openMerovinSheet(
        topDialog(), [other] { return other; }, {}, [](std::any) {});
    test::drainEvents(2);
    open(QStringLiteral("C"), validResult(QStringLiteral("Eva")));
    // Still two sheets: B's dialog is gone from under the other sheet, which now comes first, and
    // C's dialog has opened on top.
    ASSERT_EQ(routes().size(), 2);
    EXPECT_NE(routes().first()->findChild<QWidget*>("other-sheet"), nullptr);
    EXPECT_EQ(lineTexts(topDialog(), "name").value(1), QStringLiteral("Eva"));

    // Return closes C's dialog, the tracked one, so nothing is showing for the presenter even
    // though the other sheet was never closed.
    QTest::keyClick(topDialog(), Qt::Key_Return);
    test::drainEvents(2);
    EXPECT_FALSE(presenter_->isDialogShowing());
}

TEST_F(ScanResultDialogTest, ADialogMadeReadyOpensForItsOwnResultOnlyAndClosesAsAnyOther)
{
    // A dialog made ready has no parent yet, so it is found among the application's top-level
    // widgets. Once opened it sits inside the window and drops out of this list.
    const auto unplaced = [] {
        QList<QPointer<ScanResultDialog>> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<ScanResultDialog*>(widget)) {
                found << dialog;
            }
        }
        return found;
    };
    open(QStringLiteral("A"), validResult(QStringLiteral("Ana")));
    ASSERT_NE(topDialog(), nullptr);
    // Kept as the measure for the prepared dialog, which has the same content and so must end up
    // with the same geometry.
    const QRect bornHere = topDialog()->geometry();
    QTest::keyClick(topDialog(), Qt::Key_Return);
    test::drainEvents(2);
    ASSERT_TRUE(routes().isEmpty());

    presenter_->prepareScanResultDialog(QStringLiteral("A"), validResult(QStringLiteral("Ana")));
    test::drainEvents(2);
    const QList<QPointer<ScanResultDialog>> ready = unplaced();
    ASSERT_EQ(ready.size(), 1);
    EXPECT_FALSE(ready.first()->isVisible());
    EXPECT_TRUE(routes().isEmpty());

    open(QStringLiteral("A"), validResult(QStringLiteral("Ana")));
    ASSERT_EQ(routes().size(), 1);
    // The very object built beforehand is opened, not a second one like it.
    EXPECT_EQ(topDialog(), ready.first().data());
    EXPECT_EQ(topDialog()->geometry(), bornHere) << "laid out as a dialog built at its opening";
    EXPECT_TRUE(topDialog()->isVisible());
    EXPECT_EQ(lineTexts(topDialog(), "name").value(1), QStringLiteral("Ana"));
    // Preparing took no number: the first opening was 1 and this one is 2.
    EXPECT_EQ(presenter_->activeDialogId(), 2);
    QTest::keyClick(topDialog(), Qt::Key_Return);
    test::drainEvents(2);
    EXPECT_FALSE(presenter_->isDialogShowing());
    EXPECT_TRUE(routes().isEmpty());

    // A commit judged again answers otherwise: the dialog made ready goes, the answer given opens.
    presenter_->prepareScanResultDialog(QStringLiteral("B"), validResult(QStringLiteral("Ivo")));
    const QList<QPointer<ScanResultDialog>> stale = unplaced();
    ASSERT_EQ(stale.size(), 1);
    // Same payload, different result. Matching on the payload alone would show the valid dialog
    // for a refused pass.
    open(QStringLiteral("B"), refusedResult());
    EXPECT_TRUE(stale.first().isNull());
    EXPECT_TRUE(unplaced().isEmpty());
    ASSERT_EQ(routes().size(), 1);
    EXPECT_EQ(textOf(topDialog(), QStringLiteral("scan-result-title")), QStringLiteral("Invalid Pass"));
}

TEST_F(ScanResultDialogTest, AFreshDialogHasTheKeyboardAndClosesOnReturnOrSpaceWithoutAClick)
{
    // QApplication::focusWidget() gives null while no window of the application is active, so this
    // wait has to come first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        open(QStringLiteral("A"), validResult(QStringLiteral("Ana")));
        ASSERT_TRUE(presenter_->isDialogShowing());
        // The key goes to whatever holds the focus, not straight to the dialog, so the test fails
        // if an opening leaves the focus elsewhere.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused, topDialog());
        QTest::keyClick(focused, key);
        test::drainEvents(2);
        EXPECT_FALSE(presenter_->isDialogShowing());
    }
}

TEST_F(ScanResultDialogTest, StackModePulsesAndAutoClosesOnlyTheTopValidDialog)
{
    preferences_->setNow(QStringLiteral("autoCloseValidDialogs"), PreferenceValue(true));
    // A opens at about 0 ms and B at about 1000. At about 2000 A is due but covered; at about 3000
    // B is due and on top, so B closes and A is left.
    open(QStringLiteral("A"), validResult(QStringLiteral("Ana")), true);
    clock_.advance(1000);
    open(QStringLiteral("B"), validResult(QStringLiteral("Ivo")), true);
    EXPECT_EQ(routes().size(), 2);
    // Stacked dialogs are not tracked, so this is false even with two of them open.
    EXPECT_FALSE(presenter_->isDialogShowing());

    // B is already on screen, so the repeat makes its dialog pulse and tell of the scan 7.4 s ago
    // instead of opening a third.
    presenter_->showRepeatedResult(QStringLiteral("B"), validResult(QStringLiteral("Ivo")), 7'400, true);
    test::drainEvents(2);
    EXPECT_EQ(routes().size(), 2);
    EXPECT_TRUE(topDialog()->isPulsing());
    EXPECT_EQ(topDialog()->repeatAgoMs(), 7'400);
    EXPECT_NE(topDialog()->findChild<QWidget*>("scan-result-repeat"), nullptr);

    clock_.advance(1000); // the first dialog's 2 s are up, but it is not on top
    test::drainEvents(2);
    EXPECT_EQ(routes().size(), 2);
    clock_.advance(1000);
    test::drainEvents(2);
    EXPECT_EQ(routes().size(), 1);
    EXPECT_FALSE(presenter_->hasPulse(QStringLiteral("B")));
}

// An update arriving while a control of the dialog has the keyboard keeps that control, and the focus on it.
TEST_F(ScanResultDialogTest, AnUpdateArrivingKeepsTheFocusedControlAndItsFocus)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    // Stays unanswered until complete() is called, so the staff dialog can open and give a button
    // the focus before the answer arrives.
    Completion<bool> sessionAnswer;
    services_.hasActiveStaffSession = [&](QString) { return sessionAnswer.wait(); };
    presenter_ = std::make_unique<ScanResultPresenter>(scope_->child(), services_, ScanResultPresenter::Hooks{});
    PassValidationResult staff = validResult(QStringLiteral("Ivo Staff"));
    staff.passData = Map{{"customFields", Map{{"isEmployeePass", "true"}}}};
    const auto arrivals = [](ScanResultDialog* dialog) { return lineTexts(dialog, "membershipArrivals").value(1); };
    const auto staffLabel = [](ScanResultDialog* dialog) {
        auto* button = dialog->findChild<MerovinButton*>(QStringLiteral("scan-action-staff"));
        return button ? button->label() : QString();
    };
    // Each case pairs something that changes the dialog with the text that proves the change
    // arrived. Without that proof, an update that got lost would pass as a focus that was kept.
    const struct {
        const char* name;
        PassValidationResult result;
        std::function<void()> update;
        std::function<QString(ScanResultDialog*)> shown;
        QString shownAfter;
    } cases[] = {
        {"the visit counted", validResult(QStringLiteral("Ana Horvat")),
         [this] { clock_.advance(ScanResultDialog::kArrivalsDelayMs); }, arrivals, QStringLiteral("9 / 10")},
        {"the staff session answered", staff, [&sessionAnswer] { sessionAnswer.complete(true); }, staffLabel,
         QStringLiteral("Check Out")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        open(QStringLiteral("A"), each.result);
        ASSERT_NE(topDialog(), nullptr);
        ASSERT_TRUE(test::tabTo(topDialog(), QStringLiteral("scan-action-member")));
        // Null after the update means the control was destroyed, and then even a new one with the
        // same object name would not count as kept.
        const QPointer<QWidget> focused = QApplication::focusWidget();
        each.update();
        test::drainEvents(3);
        EXPECT_EQ(each.shown(topDialog()), each.shownAfter);
        ASSERT_FALSE(focused.isNull()) << "the focused control stays";
        EXPECT_EQ(QApplication::focusWidget(), focused.data());
        QTest::keyClick(topDialog(), Qt::Key_Escape);
        test::drainEvents(2);
        ASSERT_TRUE(routes().isEmpty());
    }
}

TEST_F(ScanResultDialogTest, RenewRunsTheRenewDialogForgetsTheAnswerAndCloses)
{
    firestore::Map renewedWith;
    // Plays a renewal that succeeds at once: it keeps the pass it was handed and reports success
    // before it ends. The co_return is what makes the lambda a coroutine, as its Task return type
    // needs.
    services_.openRenewDialog = [&](QWidget*, firestore::Map pass, std::function<void()> onRenewed) -> QCoro::Task<> {
        renewedWith = std::move(pass);
        onRenewed();
        co_return;
    };
    presenter_ = std::make_unique<ScanResultPresenter>(
        scope_->child(), services_,
        ScanResultPresenter::Hooks{[this](const QString& payload) { forgotten_ << payload; }, {}});
    open(QStringLiteral("A"), refusedResult());
    auto* renew = topDialog()->findChild<MerovinButton*>("scan-action-renew");
    ASSERT_NE(renew, nullptr);
    QTest::mouseClick(renew, Qt::LeftButton);
    test::drainEvents(3);
    EXPECT_EQ(renewedWith.find("id")->asString(), "pass-old");
    // The Valid Until row's timestamp, 1'748'649'600'000 ms, is exactly this instant.
    EXPECT_EQ(renewedWith.find("customFields")->asMap().find("validUntil")->asString(), "2025-05-31T00:00:00.000Z");
    EXPECT_EQ(forgotten_, QStringList({"A"}));
    EXPECT_TRUE(routes().isEmpty());
}

TEST_F(ScanResultDialogTest, ASessionAnswerArrivingAfterACheckInDoesNotUndoIt)
{
    Completion<bool> sessionAnswer;
    int checkIns = 0;
    // The question about an open session stays pending through the click below.
    services_.hasActiveStaffSession = [&](QString) { return sessionAnswer.wait(); };
    services_.recordStaffCheckIn = [&](std::optional<StaffLocation>, QString) -> QCoro::Task<> {
        ++checkIns;
        co_return;
    };
    presenter_ = std::make_unique<ScanResultPresenter>(scope_->child(), services_, ScanResultPresenter::Hooks{});
    PassValidationResult staff = validResult(QStringLiteral("Ana"));
    staff.passData = Map{{"customFields", Map{{"isEmployeePass", "true"}}}};
    open(QStringLiteral("S"), staff);
    auto* checkIn = topDialog()->findChild<MerovinButton*>("scan-action-staff");
    ASSERT_NE(checkIn, nullptr);
    QTest::mouseClick(checkIn, Qt::LeftButton);
    test::drainEvents(3);
    // Makes sure the check-in has really run before the older answer is let through.
    ASSERT_EQ(checkIns, 1);

    sessionAnswer.complete(false); // asked for before the check-in
    test::drainEvents(3);
    // Had the late false been applied, the button would offer a check-in again and
    // hasActiveSession() would be false.
    auto* button = topDialog()->findChild<MerovinButton*>("scan-action-staff");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label(), QStringLiteral("Check Out"));
    EXPECT_TRUE(topDialog()->hasActiveSession());
}

// After a points change the dialog shows one figure, the new balance, never the balance read at the scan.
TEST_F(ScanResultDialogTest, APointsChangeLeavesOnlyTheNewBalanceShown)
{
    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const AppLocalizations* catalogue = texts.get();
    // The first flag offers stamps and the second points, so this pass gets the points button.
    services_.loyaltyOffer = [](bool, const std::optional<Map>&, const Map&) { return ScanLoyaltyOffer{false, true}; };
    services_.loyaltyRows = [catalogue](const std::optional<Map>& pass, const Map& design) {
        return loyalty_figures::loyaltyDetailRows(*catalogue, pass ? &*pass : nullptr, &design);
    };
    // Zero is the telling balance: it must show as 0 and not fall back to the scanned 120 as if no
    // balance were known.
    services_.openPoints = [](QWidget*, Map pass, PassValidationResult) -> QCoro::Task<std::optional<Map>> {
        co_return loyalty_figures::passWithBalance(pass, 0);
    };
    presenter_ = std::make_unique<ScanResultPresenter>(scope_->child(), services_, ScanResultPresenter::Hooks{});
    PassValidationResult result = validResult(QStringLiteral("Josip Jurić"));
    result.inActiveTemplateSet = true;
    // The header field and the detail row added below share the key balance, so the figure reaches
    // the dialog twice: through the computed loyalty rows and as a row read at the scan.
    result.passTemplate = Map{{"header", Map{{"id", "balance"}, {"label", "Balance"}}}};
    result.passData = Map{{"templateFields", Map{{"balance", int64_t(120)}}}};
    result.details.push_back(DetailRow{{"label", "Balance"}, {"value", "120"}, {"fieldKey", "balance"}});
    open(QStringLiteral("A"), result);
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(lineTexts(topDialog(), "loyaltyPoints"), QStringList({"Points", "120"}));

    auto* points = topDialog()->findChild<MerovinButton*>("scan-action-points");
    ASSERT_NE(points, nullptr);
    QTest::mouseClick(points, Qt::LeftButton);
    test::drainEvents(3);
    EXPECT_EQ(lineTexts(topDialog(), "loyaltyPoints"), QStringList({"Points", "0"}));
    // A row left over from the scan would still say 120 beside the new 0.
    EXPECT_TRUE(lineTexts(topDialog(), "balance").isEmpty());
}

// Renew and unfreeze are offered only to a role that may edit passes, stamps and points only to one that may
// change them.
TEST_F(ScanResultDialogTest, AnActionIsOfferedOnlyToARoleThatMayPerformIt)
{
    // shown lists the expected buttons in the order findChildren() returns them, and the
    // comparison depends on that order.
    struct Case {
        const char* name;
        bool frozen;
        ScanLoyaltyOffer offer;
        ScanActionRights rights;
        QStringList shown;
    };
    // Default rights allow both editing passes and changing loyalty.
    const ScanActionRights everything;
    const ScanActionRights readOnly{.editPass = false, .changeLoyalty = false};
    const ScanActionRights loyaltyOnly{.editPass = false, .changeLoyalty = true};
    // A permitted loyalty action takes the place of Renew, so stamps with all rights expects no
    // renew button. Where the rights don't cover the action, the member button alone is left.
    const Case cases[] = {
        {"renew, all rights", false, {}, everything, {"scan-action-member", "scan-action-renew"}},
        {"renew, read only", false, {}, readOnly, {"scan-action-member"}},
        {"unfreeze, all rights", true, {}, everything, {"scan-action-member", "scan-action-unfreeze"}},
        {"unfreeze, loyalty only", true, {}, loyaltyOnly, {"scan-action-member"}},
        {"stamps, all rights", false, {true, false}, everything, {"scan-action-member", "scan-action-stamps"}},
        {"stamps, read only", false, {true, false}, readOnly, {"scan-action-member"}},
        {"points, loyalty only", false, {false, true}, loyaltyOnly, {"scan-action-member", "scan-action-points"}},
        {"points, read only", false, {false, true}, readOnly, {"scan-action-member"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScanLoyaltyOffer offer = c.offer;
        const ScanActionRights rights = c.rights;
        services_.loyaltyOffer = [offer](bool, const std::optional<Map>&, const Map&) { return offer; };
        services_.rights = [rights] { return rights; };
        presenter_ = std::make_unique<ScanResultPresenter>(scope_->child(), services_, ScanResultPresenter::Hooks{});
        PassValidationResult result = validResult(QStringLiteral("Ana"));
        result.inActiveTemplateSet = true;
        result.passTemplate = Map{{"stampCount", int64_t(10)}};
        // The clock stands in June 2025, so a pass valid from December has not begun and counts as
        // frozen: Unfreeze is offered instead of Renew.
        if (c.frozen) {
            result.passData = Map{{"customFields", Map{{"validFrom", "2025-12-01"}}}};
        }
        open(QStringLiteral("A"), result);
        ScanResultDialog* dialog = topDialog();
        ASSERT_NE(dialog, nullptr);
        QStringList shown;
        for (auto* button : dialog->findChildren<MerovinButton*>()) {
            // isVisibleTo(dialog) tells whether the button is hidden within the dialog, regardless
            // of whether the dialog itself is on screen.
            if (button->objectName().startsWith(QStringLiteral("scan-action-")) && button->isVisibleTo(dialog)) {
                shown << button->objectName();
            }
        }
        EXPECT_EQ(shown, c.shown);
        dialog->closeDialog();
        test::drainEvents(3);
    }
}

// A refusal of the role reads as one, not as the store's raw answer.
TEST_F(ScanResultDialogTest, ARefusedUnfreezeSaysTheRoleMayNotDoIt)
{
    // The exception reaches whoever awaits the task. The co_return after the throw never runs, but
    // it makes the lambda a coroutine; without it the exception would leave at the call itself.
    services_.unfreezePass = [](QString) -> QCoro::Task<std::optional<QString>> {
        throw firestore::FirestoreError("permission-denied", "Missing or insufficient permissions.");
        co_return std::nullopt;
    };
    presenter_ = std::make_unique<ScanResultPresenter>(scope_->child(), services_, ScanResultPresenter::Hooks{});
    PassValidationResult frozen = validResult(QStringLiteral("Ana"));
    frozen.inActiveTemplateSet = true;
    frozen.passData = Map{{"customFields", Map{{"validFrom", "2025-12-01"}}}};
    open(QStringLiteral("A"), frozen);
    auto* unfreeze = topDialog()->findChild<MerovinButton*>("scan-action-unfreeze");
    ASSERT_NE(unfreeze, nullptr);
    QTest::mouseClick(unfreeze, Qt::LeftButton);
    test::drainEvents(3);
    // Unfreeze brings up a confirmation, looked up from the window so that it is found wherever it
    // sits.
    auto* confirm = window_->findChild<MerovinButton*>("unfreeze-confirm");
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm, Qt::LeftButton);
    test::drainEvents(4);
    auto* toast = window_->findChild<MerovinToastView*>("merovin-toast");
    ASSERT_NE(toast, nullptr);
    // The permission-denied code is turned into the sentence about the role, and the message
    // thrown with it doesn't show through.
    EXPECT_EQ(toast->accessibleDescription(), QStringLiteral("Failed to unfreeze pass: Your role doesn't allow this."));
    ASSERT_NE(topDialog(), nullptr) << "the dialog stays open";
    auto* again = topDialog()->findChild<MerovinButton*>("scan-action-unfreeze");
    ASSERT_NE(again, nullptr);
    // The button still has its handler after the failure, so unfreezing can be tried again.
    EXPECT_TRUE(again->hasOnPressed());
}
