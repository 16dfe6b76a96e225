/*
 * Drives the campaigns page against the sandbox backend: the list, the create wizard, the detail
 * sheet, the rights of the signed-in person and, in the last test, the campaign API without the
 * screen. The fixture signs in, opens the page and waits for a loaded list, so a test body can
 * start from screen_ at once. Tests then click or type through widgets found by object name and
 * wait for the event loop to bring the result, reading it from the widgets, the wizard's draft or
 * the screen's list.
 */
#include "demo_root_fixture.h"

#include "app/design/widgets/merovin_number_field.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/main/campaign_screens.h"
#include "app/providers/templates_provider.h"
#include "app/screens/campaigns/campaign_components.h"
#include "app/screens/campaigns/campaign_detail_dialog.h"
#include "app/screens/campaigns/campaigns_screen.h"
#include "app/screens/campaigns/wizard/audience_step.h"
#include "app/screens/campaigns/wizard/campaign_wizard_dialog.h"
#include "app/services/campaigns/campaign_api.h"
#include "app/services/campaigns/campaign_api_error.h"
#include "platform/async/local_zone.h"
#include "platform/http/http_client.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace merovin::test {
namespace {

// Builds the record that goes with a template id when a test selects a template by hand. The owner
// is fixed to the demo business, so it suits only templates of that account.
firestore::Map templateRecord(const char* id, const char* type, const char* name)
{
    return firestore::Map{{"id", id}, {"type", type}, {"name", name}, {"userId", "demo-owner"}};
}

// The signed-in person with the campaign permissions taken away.
class WithoutCampaignRights final : public SignInState {
public:
    // Borrows the real session and passes the reads on to it, so that session has to outlive this
    // object.
    explicit WithoutCampaignRights(SignInState* real) : real_(real) {}
    bool signedIn() const override { return real_->signedIn(); }
    QString userId() const override { return real_->userId(); }
    std::optional<QString> displayName() const override { return real_->displayName(); }
    std::optional<QString> email() const override { return real_->email(); }
    SessionKind sessionKind() const override { return real_->sessionKind(); }
    std::optional<QString> effectiveAccountId() const override { return real_->effectiveAccountId(); }
    std::optional<QString> accountName() const override { return real_->accountName(); }
    std::optional<Json> userDocument() const override { return real_->userDocument(); }
    // Answers from the name alone and does not ask the real session: whatever starts with
    // "campaigns." is refused and every other permission is granted, even one the real person
    // lacks.
    bool hasMembershipPermission(const QString& permission) const override
    {
        return !permission.startsWith(QStringLiteral("campaigns."));
    }
    std::optional<AuthedHttp> authedHttp() const override { return real_->authedHttp(); }
    bool isLoading() const override { return real_->isLoading(); }
    bool hasStartedLoading() const override { return real_->hasStartedLoading(); }
    std::optional<QString> loadError() const override { return real_->loadError(); }
    // Loading, clearing, signing out and refreshing the token do nothing here, so a screen given
    // this user cannot disturb the real session that the page underneath still uses.
    void loadUserData() override {}
    void clear() override {}
    QCoro::Task<bool> needsOnboarding() override { co_return false; }
    QCoro::Task<std::optional<QString>> resolveActingAccountId() override { co_return real_->effectiveAccountId(); }
    QCoro::Task<> signOut() override { co_return; }
    QCoro::Task<> refreshIdToken() override { co_return; }

private:
    SignInState* real_;
};

// The campaigns page of the program over the demo business, signed in as its owner.
class CampaignsPage : public DemoRootFixture {
protected:
    // The order matters: the template is chosen before the program starts, and the route changes
    // only after sign-in has landed on the members page. A failed ASSERT here makes GoogleTest
    // skip the test body, so tests may use screen_ without checking it.
    void SetUp() override
    {
        DemoRootFixture::SetUp();
        chooseDemoMembershipTemplate();
        start();
        signInAsOwner();
        ASSERT_TRUE(waitForLocation("/members"));
        context_->router->go(QStringLiteral("/campaigns"));
        // The assignment inside the condition keeps the screen that the last poll found, so
        // screen_ is set as soon as the route has built the page.
        ASSERT_TRUE(waitFor([&] { return (screen_ = top_->findChild<CampaignsScreen*>()) != nullptr; }));
        ASSERT_TRUE(waitFor([&] { return !screen_->loading() && !screen_->campaigns().empty(); }));
    }

    // Looks the widget up afresh on each poll, because a step that rebuilds its content replaces
    // its widgets and an old pointer would dangle. It waits for a visible widget with a non-empty
    // area, as a click needs a laid-out target. The result is null when the last lookup found no
    // child of that type and name.
    template <typename T>
    T* waitForShown(const QString& name)
    {
        T* found = nullptr;
        waitFor([&] {
            found = top_->findChild<T*>(name);
            return found && found->isVisible() && !found->rect().isEmpty();
        });
        return found;
    }
    // Drains the event loop before the click so that pending rebuilds settle, and after it so that
    // queued reactions run before the caller reads any state. A target that is not found gives
    // false instead of a crash, which is why callers wrap it in ASSERT_TRUE.
    bool click(const QString& name)
    {
        drainEvents(2);
        auto* target = waitForShown<QWidget>(name);
        if (!target) {
            return false;
        }
        QTest::mouseClick(target, Qt::LeftButton);
        drainEvents(2);
        return true;
    }
    // Asks the screen directly instead of clicking its create button, so the wizard tests do not
    // depend on the header.
    CampaignWizardDialog* openWizard()
    {
        screen_->openWizard();
        return waitForShown<CampaignWizardDialog>(QStringLiteral("campaign-wizard"));
    }
    QString stepText(CampaignWizardDialog* wizard) const
    {
        return wizard->findChild<MerovinText*>(QStringLiteral("campaign-wizard-step"))->text();
    }
    // Reads whether the next button has a press handler; the wizard tests take its absence to mean
    // that the current step is still incomplete.
    bool canGoOn(CampaignWizardDialog* wizard) const
    {
        return wizard->findChild<MerovinButton*>(QStringLiteral("campaign-wizard-next"))->hasOnPressed();
    }
    // Scheduled, once, tomorrow at 10:00: the trigger step filled in.
    void scheduleOnceTomorrow(CampaignWizardDialog* wizard)
    {
        ASSERT_TRUE(click(QStringLiteral("campaign-type-scheduled")));
        ASSERT_TRUE(click(QStringLiteral("campaign-kind-once")));
        // Waits until the choice of "once" has brought up its start controls before the draft is
        // replaced, so the click's own change is not still on its way.
        ASSERT_NE(waitForShown<QWidget>(QStringLiteral("campaign-start-none")), nullptr);
        const LocalZone& zone = LocalZone::current();
        // Tomorrow is counted from the program's clock in the program's zone, not from the system
        // date, so the test and the page agree on the day even near midnight.
        const QDate tomorrow = zone.calendarDay(Clock::instance().nowMs()).addDays(1);
        // Sets the date through the draft, which spares the test the date picker. The instant and
        // the local time text describe the same 10:00 and have to be changed together.
        wizard->setDraft(wizard->draft().copyWith(
            {.sendAt = zone.at(tomorrow, QTime(10, 0)), .sendTimeLocal = QStringLiteral("10:00")}));
        ASSERT_TRUE(canGoOn(wizard));
    }
    // Sends real key presses to the inner editor, so the field's own change handling runs and
    // fills the draft. Text already in the field is not cleared first. The method returns void
    // because ASSERT macros need that.
    void typeInto(const QString& field, const QString& text)
    {
        auto* edit = waitForShown<MerovinTextField>(field);
        ASSERT_NE(edit, nullptr) << field.toStdString();
        QWidget* editor = edit->editorWidget();
        editor->setFocus();
        QTest::keyClicks(editor, text);
        drainEvents(2);
    }
    // Returns a count and not a yes or no, so that a test can tell one campaign from an accidental
    // second one. A campaign without a name is compared as an empty string.
    int campaignsTitled(const QString& name) const
    {
        int found = 0;
        for (const CampaignItem& item : screen_->campaigns()) {
            found += item.data.value("name", std::string()) == name.toStdString() ? 1 : 0;
        }
        return found;
    }
    // Tells the sandbox, through its admin endpoint, to refuse a request to the campaigns path.
    // The status check proves that the order was accepted; without it a create that simply
    // succeeded would be hard to explain. The retry test relies on the refusal not lasting beyond
    // the first create.
    static void refuseNextCreate()
    {
        HttpClient http;
        HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const HttpResponse answer =
            runTask(http.postJson(QUrl(sandbox_->serviceUrl(BackendService::api) + "/sandbox/v1/apiFault"),
                                  Json{{"path", "/api/campaigns"}, {"action", "refuse"}}, headers));
        ASSERT_EQ(answer.status, 200);
    }

    // Found in the widget tree by SetUp and not owned here; GoogleTest builds a new fixture object
    // for each test, so it starts as null every time.
    CampaignsScreen* screen_ = nullptr;
};

TEST_F(CampaignsPage, ListsTheSeededCampaignsWithTheirSummaries)
{
    ASSERT_NE(waitForShown<QWidget>(QStringLiteral("campaign-row-demo-campaign-monday")), nullptr);
    QWidget* row = top_->findChild<QWidget*>(QStringLiteral("campaign-row-demo-campaign-monday"));
    QStringList shown;
    for (MerovinText* text : row->findChildren<MerovinText*>()) {
        shown << text->text();
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("Monday motivation")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Every Monday at 07:00")));
    EXPECT_TRUE(shown.contains(QStringLiteral("All members")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Active")));
    EXPECT_TRUE(shown.contains(QStringLiteral("312 sent · 4 failed")));
    // The list has to hold only campaigns of the template chosen in SetUp; one from another
    // template would mean the filter leaked.
    for (const CampaignItem& item : screen_->campaigns()) {
        EXPECT_EQ(item.data.value("templateId", std::string()), "demo-membership");
    }
}

// The number of steps follows the trigger: 4 before a choice, 3 for the event trigger, and 4 again
// once the birthday anchor is picked. The event trigger comes with "pass_created" already filled
// in, so the wizard can go on at once, while the untouched first step cannot.
TEST_F(CampaignsPage, TheWizardCountsItsStepsFromTheTrigger)
{
    CampaignWizardDialog* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(stepText(wizard), QStringLiteral("Step 1 of 4"));
    EXPECT_FALSE(canGoOn(wizard));
    EXPECT_EQ(wizard->findChild<MerovinButton*>(QStringLiteral("campaign-wizard-back"))->label(),
              QStringLiteral("Cancel"));
    ASSERT_TRUE(click(QStringLiteral("campaign-type-triggered")));
    EXPECT_EQ(stepText(wizard), QStringLiteral("Step 1 of 3"));
    EXPECT_EQ(wizard->draft().eventKind, QStringLiteral("pass_created"));
    EXPECT_TRUE(canGoOn(wizard));
    ASSERT_TRUE(click(QStringLiteral("campaign-anchor-birthday")));
    EXPECT_EQ(stepText(wizard), QStringLiteral("Step 1 of 4"));
    // On the first step the back button is labelled Cancel and closes the wizard, which the test
    // sees by the dialog leaving the widget tree.
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-back")));
    EXPECT_TRUE(waitFor([&] { return top_->findChild<CampaignWizardDialog*>() == nullptr; }));
}

TEST_F(CampaignsPage, AOneTimeCampaignCreatedActiveShowsInTheTable)
{
    CampaignWizardDialog* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    scheduleOnceTomorrow(wizard);
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    EXPECT_EQ(stepText(wizard), QStringLiteral("Step 2 of 4"));
    // The audience step is passed without a change, so its starting rules are already complete;
    // the content step after it is blocked until title and body are typed.
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    EXPECT_FALSE(canGoOn(wizard));
    typeInto(QStringLiteral("campaign-content-title"), QStringLiteral("Open day"));
    typeInto(QStringLiteral("campaign-content-body"), QStringLiteral("Come and try a class."));
    ASSERT_TRUE(canGoOn(wizard));
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    EXPECT_FALSE(canGoOn(wizard)) << "no way to finish is chosen yet";
    ASSERT_TRUE(click(QStringLiteral("campaign-review-activate")));
    ASSERT_TRUE(canGoOn(wizard));
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    // Two waits, because the dialog closing and the list showing the new campaign are separate
    // events, and the row is looked up only after both. The title typed in the wizard comes back
    // as the campaign's name.
    ASSERT_TRUE(waitFor([&] { return top_->findChild<CampaignWizardDialog*>() == nullptr; }));
    ASSERT_TRUE(waitFor([&] { return campaignsTitled(QStringLiteral("Open day")) == 1; }));
    for (const CampaignItem& item : screen_->campaigns()) {
        if (item.data.value("name", std::string()) == "Open day") {
            EXPECT_EQ(item.data["status"], "active");
            ASSERT_NE(waitForShown<QWidget>(QStringLiteral("campaign-row-") + item.id), nullptr);
            QStringList shown;
            for (MerovinText* text :
                 top_->findChild<QWidget*>(QStringLiteral("campaign-row-") + item.id)->findChildren<MerovinText*>()) {
                shown << text->text();
            }
            // The expected text is built from the same clock and zone as the draft: if today is
            // March 3, it reads "Once, Mar 4 10:00". The locale is fixed to English so that the
            // month name does not follow the machine's language.
            EXPECT_TRUE(
                shown.contains(QStringLiteral("Once, ") +
                               QLocale(QLocale::English)
                                   .toString(LocalZone::current().calendarDay(Clock::instance().nowMs()).addDays(1),
                                             QStringLiteral("MMM d")) +
                               QStringLiteral(" 10:00")))
                << shown.join(QLatin1Char('|')).toStdString();
        }
    }
    EXPECT_FALSE(top_->findChildren<MerovinToastView*>().isEmpty());
}

TEST_F(CampaignsPage, TheAudienceCountsPointsAboveFiftyAndOnlyWhenTheRulesChange)
{
    CampaignWizardDialog* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(click(QStringLiteral("campaign-type-scheduled")));
    ASSERT_TRUE(click(QStringLiteral("campaign-kind-recurring")));
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    auto* step = waitForShown<DesktopAudienceStep>(QStringLiteral("campaign-audience-step"));
    ASSERT_NE(step, nullptr);
    // Lets the count started by opening the step finish first, so that it cannot be mistaken for
    // the count of the rule set next.
    ASSERT_TRUE(waitFor([&] { return !step->countPending(); }));
    // The limit of 50 is chosen to tell "more than" from "at least": the first gives 21 people,
    // the second would give 21 + 9 = 30.
    wizard->setDraft(wizard->draft().copyWith(
        {.audienceClauses = AudienceClauses{Json{{"type", "points"}, {"op", "gt"}, {"value", 50}}}}));
    ASSERT_TRUE(waitFor([&] { return !step->countPending(); }));
    // 21 valid passes of the gym template hold more than 50 points; 9 more hold exactly 50.
    EXPECT_EQ(top_->findChild<MerovinText*>(QStringLiteral("campaign-audience-summary-text"))->text(),
              QStringLiteral("Points more than 50 · ~21 people"));

    // Going back to all members empties the custom rules, so the rule added next is number 0, the
    // index used in the widget name and in the draft.
    wizard->setDraft(wizard->draft().copyWith({.audienceClauses = allMembersAudience()}));
    ASSERT_TRUE(click(QStringLiteral("campaign-audience-add")));
    auto* value = waitForShown<MerovinNumberField>(QStringLiteral("campaign-rule-0-value"));
    ASSERT_NE(value, nullptr);
    QLineEdit* edit = value->textField()->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("5"));
    drainEvents(2);
    // Taken after the first "5" has reached the draft, so the counts it caused are already
    // included and only later ones show as a difference.
    const int started = step->countsStarted();
    EXPECT_EQ(wizard->draft().audienceClauses[0]["value"], 5);
    // With everything selected, the key replaces "5" by "5". The rules end up equal to the old
    // ones, and no new count may start.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("5"));
    drainEvents(2);
    EXPECT_EQ(step->countsStarted(), started) << "the same digits leave the rules as they were";
    // Nothing is selected now, so the "0" is added behind the "5" and the value becomes 50. That
    // is a real change of the rules and must start exactly one count.
    QTest::keyClicks(edit, QStringLiteral("0"));
    drainEvents(2);
    EXPECT_EQ(step->countsStarted(), started + 1);
    ASSERT_TRUE(waitFor([&] { return !step->countPending(); }));
    EXPECT_EQ(top_->findChild<MerovinText*>(QStringLiteral("campaign-audience-summary-text"))->text(),
              QStringLiteral("Points at least 50 · size not estimated for custom rules"));
}

TEST_F(CampaignsPage, AnotherConditionKeepsTheValueTypedIntoItsRule)
{
    CampaignWizardDialog* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(click(QStringLiteral("campaign-type-scheduled")));
    ASSERT_TRUE(click(QStringLiteral("campaign-kind-recurring")));
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    ASSERT_NE(waitForShown<DesktopAudienceStep>(QStringLiteral("campaign-audience-step")), nullptr);
    ASSERT_TRUE(click(QStringLiteral("campaign-audience-add")));
    auto* value = waitForShown<MerovinNumberField>(QStringLiteral("campaign-rule-0-value"));
    ASSERT_NE(value, nullptr);
    QLineEdit* edit = value->textField()->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("70"));
    drainEvents(2);
    ASSERT_EQ(wizard->draft().audienceClauses[0]["value"], 70);
    // A copy and not a reference, because the draft is replaced when the condition changes and the
    // old value is needed for the comparison.
    const Json op = wizard->draft().audienceClauses[0]["op"];

    auto* condition = waitForShown<MerovinDropdownField<QString>>(QStringLiteral("campaign-rule-0-op"));
    ASSERT_NE(condition, nullptr);
    QTest::mouseClick(condition->box(), Qt::LeftButton);
    QWidget* other = nullptr;
    // All choice rows share one object name, so the test takes the first visible row that is not
    // marked as selected; clicking the selected one would change nothing. The search starts from
    // the top widget, so it does not matter where the list is attached.
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* choice : top_->findChildren<QWidget*>(QStringLiteral("merovin-choice-row"))) {
            if (choice->isVisible() && !choice->rect().isEmpty() && !choice->property("merovinSelected").toBool()) {
                other = choice;
                return true;
            }
        }
        return false;
    }));
    QTest::mouseClick(other, Qt::LeftButton);
    // Waits for the condition to change before looking at the value. Checked earlier, 70 would
    // still be there simply because the rule had not been touched yet.
    ASSERT_TRUE(waitFor([&] { return wizard->draft().audienceClauses[0]["op"] != op; }));
    EXPECT_EQ(wizard->draft().audienceClauses[0]["value"], 70) << "the typed value was lost";
}

// A paste that does not fit is refused whole and not cut to length: 600 characters leave both the
// editor and the draft empty. Exactly 500 is still accepted, so the limit is inclusive and the
// counter reads "500 / 500".
TEST_F(CampaignsPage, TheBodyRefusesAPasteOverFiveHundredCharacters)
{
    CampaignWizardDialog* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    scheduleOnceTomorrow(wizard);
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    auto* body = waitForShown<MerovinTextField>(QStringLiteral("campaign-content-body"));
    ASSERT_NE(body, nullptr);
    QPlainTextEdit* edit = body->plainTextEdit();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QApplication::clipboard()->setText(QString(600, QLatin1Char('x')));
    edit->paste();
    drainEvents(2);
    EXPECT_EQ(edit->toPlainText(), QString());
    EXPECT_EQ(wizard->draft().body, QString());
    QApplication::clipboard()->setText(QString(500, QLatin1Char('y')));
    edit->paste();
    drainEvents(2);
    EXPECT_EQ(wizard->draft().body.size(), 500);
    EXPECT_EQ(top_->findChild<MerovinText*>(QStringLiteral("campaign-content-body-count"))->text(),
              QStringLiteral("500 / 500"));
}

TEST_F(CampaignsPage, AFailedCreateKeepsItsNoticeAndTheRetryMakesOneCampaign)
{
    CampaignWizardDialog* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    scheduleOnceTomorrow(wizard);
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    typeInto(QStringLiteral("campaign-content-title"), QStringLiteral("Retry probe"));
    typeInto(QStringLiteral("campaign-content-body"), QStringLiteral("Once only."));
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    ASSERT_TRUE(click(QStringLiteral("campaign-review-draft")));
    // Armed just before the create is sent, so that no earlier request can use up the refusal.
    refuseNextCreate();
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    ASSERT_NE(waitForShown<QWidget>(QStringLiteral("campaign-wizard-failure")), nullptr);
    // The index counts from zero, so 3 is the fourth and last step: the failure leaves the wizard
    // on the review step with its draft intact, and the same button serves as the retry.
    EXPECT_EQ(wizard->stepIndex(), 3);
    EXPECT_EQ(wizard->failure()->text,
              QStringLiteral("We couldn't create the campaign. Check your connection and try again."));
    ASSERT_TRUE(wizard->failure()->detail);
    ASSERT_TRUE(click(QStringLiteral("campaign-wizard-next")));
    ASSERT_TRUE(waitFor([&] { return top_->findChild<CampaignWizardDialog*>() == nullptr; }));
    // Waits for more than zero and not for exactly one, then drains further turns, so that a
    // second campaign arriving late is still caught by the final count.
    ASSERT_TRUE(waitFor([&] { return campaignsTitled(QStringLiteral("Retry probe")) > 0; }));
    drainEvents(6);
    EXPECT_EQ(campaignsTitled(QStringLiteral("Retry probe")), 1);
}

// Takes one campaign through Draft, Active and paused to archived, and checks that the button
// always offers the next move: Activate, then Pause, then Resume.
TEST_F(CampaignsPage, TheDetailSheetActivatesPausesAndArchives)
{
    screen_->openCampaign(QStringLiteral("demo-campaign-vip"));
    auto* detail = waitForShown<CampaignDetailDialog>(QStringLiteral("campaign-detail"));
    ASSERT_NE(detail, nullptr);
    // Both helpers look their widget up on every call, since the sheet may replace its widgets
    // when the status changes. They capture the sheet's pointer by reference and must not be
    // called after it has closed.
    auto pill = [&] {
        return detail->findChild<CampaignStatusPill*>(QStringLiteral("campaign-detail-status"))->label();
    };
    auto primary = [&] { return detail->findChild<MerovinButton*>(QStringLiteral("campaign-toggle-status"))->label(); };
    EXPECT_EQ(pill(), QStringLiteral("Draft"));
    EXPECT_EQ(primary(), QStringLiteral("Activate"));
    const QWidget* audience = detail->findChild<QWidget*>(QStringLiteral("campaign-detail-audience"));
    QStringList lines;
    for (MerovinText* text : audience->findChildren<MerovinText*>()) {
        lines << text->text();
    }
    // The rule lines may be in text widgets or in plain labels, and one label can hold several
    // lines, so label texts are split before a whole line is compared.
    for (QLabel* text : audience->findChildren<QLabel*>()) {
        lines << text->text().split(QLatin1Char('\n'));
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("Points at least 100"))) << lines.join('|').toStdString();
    ASSERT_TRUE(click(QStringLiteral("campaign-toggle-status")));
    ASSERT_TRUE(waitFor([&] { return !detail->busy() && pill() == QStringLiteral("Active"); }));
    EXPECT_EQ(primary(), QStringLiteral("Pause"));
    ASSERT_TRUE(click(QStringLiteral("campaign-toggle-status")));
    ASSERT_TRUE(waitFor([&] { return !detail->busy() && primary() == QStringLiteral("Resume"); }));
    EXPECT_TRUE(detail->changed());
    ASSERT_TRUE(click(QStringLiteral("campaign-archive")));
    ASSERT_TRUE(click(QStringLiteral("campaign-archive-confirm-button")));
    ASSERT_TRUE(waitFor([&] { return top_->findChild<CampaignDetailDialog*>() == nullptr; }));
    // Archiving keeps the campaign in the list with a new status, so the test looks for the id
    // with "archived" and not for a missing row.
    ASSERT_TRUE(waitFor([&] {
        for (const CampaignItem& item : screen_->campaigns()) {
            if (item.id == QLatin1String("demo-campaign-vip")) {
                return item.data.value("status", std::string()) == "archived";
            }
        }
        return false;
    }));
    screen_->openCampaign(QStringLiteral("demo-campaign-vip"));
    // The first sheet is gone, so the pointer has to be fetched again. An archived campaign offers
    // neither button, which is why both lookups must give null.
    detail = waitForShown<CampaignDetailDialog>(QStringLiteral("campaign-detail"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->findChild<QWidget*>(QStringLiteral("campaign-archive")), nullptr);
    EXPECT_EQ(detail->findChild<QWidget*>(QStringLiteral("campaign-toggle-status")), nullptr);
    ASSERT_TRUE(click(QStringLiteral("campaign-detail-close")));
}

TEST_F(CampaignsPage, TheDetailSheetKeepsTheKeyboardFocusOnItsStatusActionAcrossTheUpdate)
{
    screen_->openCampaign(QStringLiteral("demo-campaign-spring"));
    auto* detail = waitForShown<CampaignDetailDialog>(QStringLiteral("campaign-detail"));
    ASSERT_NE(detail, nullptr);
    // Qt reports a focus widget only while a window of the program is active, so the key presses
    // below need the activation to have happened first.
    detail->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(detail->window()));
    const auto focusName = [] {
        return (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing"))
            .toStdString();
    };
    // Compares the object name and not the pointer, so the check also holds when the update builds
    // a new button, as long as that one receives the focus.
    const auto focused = [] {
        QWidget* widget = QApplication::focusWidget();
        return widget != nullptr && widget->objectName() == QLatin1String("campaign-toggle-status") &&
               widget->isVisible();
    };
    waitForShown<QWidget>(QStringLiteral("campaign-detail-close"))->setFocus();
    // Walks there with Tab, as a keyboard user would; the limit of 10 ends the loop if the button
    // cannot be reached.
    for (int step = 0; step < 10 && !focused(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        drainEvents(1);
    }
    ASSERT_TRUE(focused()) << focusName();
    const auto status = [&] {
        auto* pill = waitForShown<CampaignStatusPill>(QStringLiteral("campaign-detail-status"));
        return pill != nullptr ? pill->label() : QString();
    };
    // The campaign starts as active, so the first Space pauses it and the second activates it
    // again. The second press goes to whatever has the focus, so it works only if the first update
    // kept the focus in place.
    for (const QString& next : {QStringLiteral("Paused"), QStringLiteral("Active")}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return !detail->busy() && status() == next; })) << next.toStdString();
        // Extra turns after the status has changed, so that a late rebuild which takes the focus
        // away is noticed.
        drainEvents(3);
        ASSERT_TRUE(focused()) << next.toStdString() << ": focus went to " << focusName();
    }
    ASSERT_TRUE(click(QStringLiteral("campaign-detail-close")));
}

TEST_F(CampaignsPage, TheTriggerStepKeepsTheKeyboardFocusOnTheControlItChanges)
{
    CampaignWizardDialog* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    scheduleOnceTomorrow(wizard);
    wizard->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard->window()));
    const auto focusName = [] {
        return (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing"))
            .toStdString();
    };
    // Whether the focus is on the shown control named `name` or inside it.
    const auto focusedIn = [wizard](const QString& name) {
        QWidget* focus = QApplication::focusWidget();
        // Several widgets may carry the name, for instance an old one that is hidden, so any
        // visible match counts. The focus may also sit on an inner part of a compound control.
        for (QWidget* control : wizard->findChildren<QWidget*>(name)) {
            if (control->isVisible() && focus != nullptr && (focus == control || control->isAncestorOf(focus))) {
                return true;
            }
        }
        return false;
    };
    const auto tabTo = [&](const QString& name) {
        for (int step = 0; step < 30 && !focusedIn(name); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            drainEvents(1);
        }
        return focusedIn(name);
    };
    waitForShown<QWidget>(QStringLiteral("campaign-type-scheduled"))->setFocus();

    ASSERT_TRUE(tabTo(QStringLiteral("campaign-end-indefinite"))) << focusName();
    // Remembers the very widget that was pressed. The end date appears next to it, and the pointer
    // comparison below demands that the toggle itself survives, not only that a control of the
    // same name has the focus.
    QWidget* toggle = QApplication::focusWidget();
    QTest::keyClick(toggle, Qt::Key_Space);
    drainEvents(3);
    EXPECT_FALSE(wizard->draft().displayIndefinite);
    EXPECT_NE(waitForShown<QWidget>(QStringLiteral("campaign-end-date")), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), toggle) << "focus went to " << focusName();

    waitForShown<QWidget>(QStringLiteral("campaign-type-scheduled"))->setFocus();
    ASSERT_TRUE(tabTo(QStringLiteral("campaign-kind-recurring"))) << focusName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    drainEvents(3);
    EXPECT_EQ(wizard->draft().scheduleKind, QStringLiteral("recurring"));
    EXPECT_NE(waitForShown<QWidget>(QStringLiteral("campaign-freq-daily")), nullptr);
    // Here the name is enough: the switch from once to recurring may rebuild the choice, provided
    // the focus ends up on it again.
    EXPECT_TRUE(focusedIn(QStringLiteral("campaign-kind-recurring"))) << "focus went to " << focusName();
}

TEST_F(CampaignsPage, WithoutTheRightsTheCreateButtonIsDisabledWithItsTooltip)
{
    // Placed on the stack and handed to the services by address, so the screen built below must be
    // destroyed before this test returns.
    WithoutCampaignRights user(context_->signIn());
    CampaignsScreenServices services;
    services.selection = context_->templateSelection();
    services.templates = context_->templates();
    services.user = &user;
    services.campaigns = campaignsHolderFor(&user);
    // Selects a template whose list is empty, because the test needs the empty state to check that
    // its create button is left out altogether, while the header button stays visible but
    // disabled.
    context_->templateSelection()->selectTemplate(QStringLiteral("demo-event"),
                                                  templateRecord("demo-event", "eventTicket", "Spring open day"));
    // A second screen laid over the real page, since the page that the program built uses the
    // owner's full rights.
    auto* screen = new CampaignsScreen(std::move(services), top_);
    screen->setGeometry(top_->rect());
    screen->show();
    screen->raise();
    // The page may show its loader on the next turn: wait for the empty state itself.
    ASSERT_TRUE(waitFor([&] {
        return !screen->loading() && screen->findChild<QWidget*>(QStringLiteral("campaigns-empty")) != nullptr;
    }));
    auto* add = screen->findChild<HeaderAddButton*>(QStringLiteral("campaigns-new"));
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(add->toolTip(), QStringLiteral("Your role doesn't allow this."));
    ASSERT_NE(screen->findChild<QWidget*>(QStringLiteral("campaigns-empty")), nullptr);
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("campaigns-empty-create")), nullptr);
    // Deleted by hand while the user object is still alive; left to its parent, the screen would
    // outlast the session it points to.
    delete screen;
}

TEST_F(CampaignsPage, SwitchingTemplateMidRequestShowsOnlyTheNewList)
{
    GlobalTemplateProvider* selection = context_->templateSelection();
    // The two selections follow each other without a turn of the event loop, so the second comes
    // before any answer to the first can be handled.
    selection->selectTemplate(QStringLiteral("demo-event"),
                              templateRecord("demo-event", "eventTicket", "Spring open day"));
    selection->selectTemplate(QStringLiteral("demo-loyalty"),
                              templateRecord("demo-loyalty", "loyalty", "Coffee stamps"));
    ASSERT_TRUE(waitFor([&] { return !screen_->loading() && !screen_->campaigns().empty(); }));
    // Gives a late answer for the first template time to arrive; if the screen took it, the list
    // would hold campaigns of the wrong template.
    drainEvents(10);
    for (const CampaignItem& item : screen_->campaigns()) {
        EXPECT_EQ(item.data.value("templateId", std::string()), "demo-loyalty") << item.id.toStdString();
    }
    EXPECT_NE(waitForShown<QWidget>(QStringLiteral("campaign-row-demo-campaign-welcome")), nullptr);
}

TEST_F(CampaignsPage, TheCampaignResourceHonoursKeysRightsAndTransitions)
{
    const CampaignApi owner(AuthedHttp::owner(QStringLiteral("sandbox-demo-pass-api-key")));
    CampaignDraft draft = CampaignDraft::forTemplate(QStringLiteral("demo-membership"))
                              .copyWith({.status = QStringLiteral("draft"),
                                         .triggerKind = CampaignTriggerKind::birthday,
                                         .title = QStringLiteral("Key probe"),
                                         .body = QStringLiteral("Sent once.")});
    const std::optional<QString> key = QStringLiteral("probe-key-1");
    const QString first = runTask(owner.createCampaign(draft.buildCreateBody(), key));
    // Sends the same body with the same key again. Getting the first id back shows that the key,
    // and not the content, makes a repeated create harmless.
    const QString again = runTask(owner.createCampaign(draft.buildCreateBody(), key));
    EXPECT_EQ(again, first) << "a retried create with the same key makes no second campaign";

    // Runs a task and turns the API's refusal into a value, so a test can look at status and
    // reason. An empty result means the call went through; exceptions of other types are not
    // caught and fail the test.
    const auto refusal = [](auto work) -> std::optional<CampaignApiException> {
        try {
            runTask(std::move(work));
        } catch (const CampaignApiException& refused) {
            return refused;
        }
        return std::nullopt;
    };
    // The order of calls walks the allowed moves: a draft cannot be paused and answers 409, it can
    // be activated, and once archived it cannot become active again.
    const std::optional<CampaignApiException> paused = refusal(owner.setStatus(first, QStringLiteral("paused")));
    ASSERT_TRUE(paused) << "a draft cannot be paused";
    EXPECT_EQ(paused->status(), 409);
    EXPECT_EQ(runTask(owner.setStatus(first, QStringLiteral("active")))["status"], "active");
    runTask(owner.archiveCampaign(first));
    EXPECT_TRUE(refusal(owner.setStatus(first, QStringLiteral("active")))) << "archived is final";

    HttpClient http;
    const HttpResponse signIn = runTask(http.postJson(
        QUrl(sandbox_->serviceUrl(BackendService::auth) +
             "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=" + sandbox_->apiKey()),
        Json{{"email", "staff@demo.merovin.test"}, {"password", "demo-staff-pass"}, {"returnSecureToken", true}}));
    ASSERT_EQ(signIn.status, 200);
    const QString token = QString::fromStdString(signIn.jsonBody()->value("idToken", std::string()));
    // Staff sign in with their own token but act on the owner's account, so the backend has to
    // judge them by their membership rights.
    const CampaignApi staff(AuthedHttp::collaborator(QStringLiteral("demo-owner"), AuthedHttp::fixedToken(token)));
    // Reading succeeds first, which proves that the token and the account are accepted. The 403
    // that follows is therefore about the missing right to create, as its reason says, and not
    // about the sign-in.
    EXPECT_FALSE(runTask(staff.listCampaigns(QStringLiteral("demo-membership"))).empty());
    const std::optional<CampaignApiException> denied = refusal(staff.createCampaign(draft.buildCreateBody()));
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->status(), 403);
    EXPECT_EQ(denied->reason(), QStringLiteral("missing_permission"));
}

} // namespace
} // namespace merovin::test
