/*
 * Drives the membership plans page and its dialogs inside the running program, and judges a save
 * by what the plans provider then holds. Set-up chooses a template, starts the program, signs in,
 * waits for the plans to load and only then routes to the page, so a test body begins with
 * `screen_` filled. A test opens a dialog, fills it, saves it and waits for the provider to carry
 * the result. Price counts and refusals go to the sandbox service over HTTP, beside the program's
 * own calls. The staff fixture replaces the sign-in and inherits the remaining order.
 */
#include "demo_root_fixture.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/membership_plans_provider.h"
#include "app/screens/membership_plans/membership_plan_dialog.h"
#include "app/screens/membership_plans/membership_plans_screen.h"
#include "platform/http/http_client.h"

#include <QScrollArea>
#include <QScrollBar>

namespace merovin::test {
namespace {

// The plans page of the program over the demo business: what a sheet saves reaches the page through the
// live store.
class MembershipPlansPage : public DemoRootFixture {
protected:
    // The steps depend on each other: the location wait proves that the sign-in took hold, and the
    // loading wait keeps the tests from reading an empty provider. A failed ASSERT here ends the
    // set-up, and GoogleTest then skips the test body.
    void SetUp() override
    {
        DemoRootFixture::SetUp();
        chooseDemoMembershipTemplate();
        start();
        signInUser();
        ASSERT_TRUE(waitForLocation("/members"));
        ASSERT_TRUE(waitFor([&] { return !context_->membershipPlans()->isLoading(); }));
        context_->router->go(QStringLiteral("/membership-plans"));
        // The page may appear some time after `go` returns, so the lookup is repeated, and the
        // pointer found last stays in `screen_`.
        ASSERT_TRUE(waitFor([&] { return (screen_ = top_->findChild<MembershipPlansScreen*>()) != nullptr; }));
    }

    // Called from SetUp, after construction, so an override in a derived fixture is the one that
    // runs.
    virtual void signInUser() { signInAsOwner(); }

    // Looks up by type and object name until the widget is visible and has a size. After a timeout
    // the last lookup is returned as it stands: null when nothing matched, but not null for a
    // widget that exists and stayed hidden.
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
    bool click(const QString& name)
    {
        // Pending events run before the lookup, since a rebuild still in the queue could delete a
        // widget found earlier. The second drain lets the click take effect before the caller goes
        // on.
        drainEvents(2);
        auto* target = waitForShown<QWidget>(name);
        if (!target) {
            return false;
        }
        QTest::mouseClick(target, Qt::LeftButton);
        drainEvents(2);
        return true;
    }
    // Puts the text in through the controller, without key events. The ASSERT leaves this helper
    // only: a missing field marks the test as failed, but the calling test runs on.
    void type(MembershipPlanDialog* dialog, const char* field, const QString& text)
    {
        auto* edit = dialog->findChild<MerovinTextField*>(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->controller()->setText(text);
    }
    // Compares the full name and returns a copy, so a result kept by a test stays the same when
    // the provider's list changes later.
    std::optional<MembershipPlan> planNamed(const QString& name) const
    {
        for (const MembershipPlan& plan : context_->membershipPlans()->plans()) {
            if (plan.name == name) {
                return plan;
            }
        }
        return std::nullopt;
    }

    // The payment stand-in's prices of the demo account.
    static std::vector<Json> prices()
    {
        // Asks the sandbox directly, so a test can compare the number of prices before and after a
        // save without relying on what the dialog reports.
        HttpClient http;
        HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const HttpResponse answer = runTask(http.postJson(
            QUrl(sandbox_->serviceUrl(BackendService::api) + "/sandbox/v1/stripePrices"), Json::object(), headers));
        const Json all = answer.jsonBody().value_or(Json::object());
        std::vector<Json> listed;
        for (const Json& price : all["prices"]) {
            listed.push_back(price);
        }
        return listed;
    }
    // Has to be called before the action it should hit. The status check matters because, with no
    // fault registered, the save would go through and a test of its failure would have nothing to
    // look at.
    static void refuseNext(const char* path)
    {
        HttpClient http;
        HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const HttpResponse answer =
            runTask(http.postJson(QUrl(sandbox_->serviceUrl(BackendService::api) + "/sandbox/v1/apiFault"),
                                  Json{{"path", path}, {"action", "refuse"}}, headers));
        ASSERT_EQ(answer.status, 200);
    }

    // Not owned: the page belongs to the widget tree under `top_`.
    MembershipPlansScreen* screen_ = nullptr;
};

TEST_F(MembershipPlansPage, APlanIsAddedEditedAndArchivedThroughTheLiveStore)
{
    ASSERT_TRUE(click(QStringLiteral("membership-plans-add")));
    auto* add = waitForShown<MembershipPlanDialog>(QStringLiteral("add-membership-plan-dialog"));
    ASSERT_NE(add, nullptr);
    // The companies arrive asynchronously; the sync switch and the selected connections are read
    // once that has ended.
    ASSERT_TRUE(waitFor([&] { return !add->loadingCompanies(); }));
    EXPECT_TRUE(add->syncOn()) << "the demo's companies have connected accounts";
    EXPECT_EQ(add->selection().size(), add->connections().size()) << "every connection starts selected";
    type(add, "membership-plan-name", QStringLiteral("Probe plan"));
    type(add, "membership-plan-name-en", QStringLiteral("Probe pass"));
    type(add, "membership-plan-price", QStringLiteral("19.50"));
    add->save();
    ASSERT_TRUE(waitFor([&] { return planNamed(QStringLiteral("Probe plan")).has_value(); }));
    // Kept as the baseline for the edit below, where the price ids and the creation time must come
    // through unchanged.
    const MembershipPlan added = *planNamed(QStringLiteral("Probe plan"));
    EXPECT_EQ(added.templateId, "demo-membership");
    EXPECT_EQ(added.userId, "demo-owner");
    ASSERT_TRUE(added.localizedNames);
    EXPECT_EQ(added.localizedNames->at(QStringLiteral("en")), "Probe pass");
    ASSERT_TRUE(added.stripePriceIds);
    EXPECT_EQ(added.stripePriceIds->size(), 4u) << "two accounts in two modes, the shared one priced once";

    screen_->openEditDialog(added.id);
    auto* edit = waitForShown<MembershipPlanDialog>(QStringLiteral("edit-membership-plan-dialog"));
    ASSERT_NE(edit, nullptr);
    type(edit, "membership-plan-name", QStringLiteral("Probe plan renamed"));
    edit->save();
    ASSERT_TRUE(waitFor([&] { return planNamed(QStringLiteral("Probe plan renamed")).has_value(); }));
    const MembershipPlan renamed = *planNamed(QStringLiteral("Probe plan renamed"));
    EXPECT_EQ(renamed.stripePriceIds, added.stripePriceIds) << "a new name makes no new price";
    EXPECT_EQ(renamed.createdMs, added.createdMs);

    // Archiving asks first, so the same call is made twice: once answered with cancel, once with
    // confirm.
    screen_->archivePlan(renamed.id);
    ASSERT_TRUE(click(QStringLiteral("merovin-confirm-cancel")));
    // A plan that stays gives no event to wait for. The drain gives a mistaken archive the chance
    // to show itself before the check.
    drainEvents(5);
    EXPECT_TRUE(context_->membershipPlans()->getPlanById(renamed.id)) << "cancelling archives nothing";
    screen_->archivePlan(renamed.id);
    ASSERT_TRUE(click(QStringLiteral("membership-plan-delete-confirm")));
    ASSERT_TRUE(waitFor([&] { return !context_->membershipPlans()->getPlanById(renamed.id); }));
}

TEST_F(MembershipPlansPage, ARetriedStoreReusesItsPricesAndARecreatedPriceOutlivesUpdatePlan)
{
    ASSERT_TRUE(click(QStringLiteral("membership-plans-add")));
    auto* add = waitForShown<MembershipPlanDialog>(QStringLiteral("add-membership-plan-dialog"));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(waitFor([&] { return !add->loadingCompanies(); }));
    type(add, "membership-plan-name", QStringLiteral("Retried plan"));
    type(add, "membership-plan-price", QStringLiteral("12.50"));
    // The refusal is aimed at storing the plan, not at making prices. The first save therefore
    // gets as far as creating its prices and then fails, which is the state a retry has to cope
    // with.
    refuseNext("/api/membership/plans");
    // The account may already hold prices, so counts are compared with this one: with 10 before,
    // the failed save leaves 14 and the retry must still leave 14.
    const std::size_t before = prices().size();
    add->save();
    // `saving()` ends on failure as well, so this wait says nothing about success; the notice
    // below does.
    ASSERT_TRUE(waitFor([&] { return !add->saving(); }));
    ASSERT_TRUE(top_->findChild<QWidget*>(QStringLiteral("membership-plan-notice"))) << "the failed store is shown";
    const std::size_t made = prices().size();
    EXPECT_EQ(made, before + 4);
    // The same dialog is saved again with its fields untouched, as a user would do after reading
    // the notice.
    add->save();
    ASSERT_TRUE(waitFor([&] { return planNamed(QStringLiteral("Retried plan")).has_value(); }));
    EXPECT_EQ(prices().size(), made) << "the retry makes no second price";

    // A copy from before the change; the waits and checks below tell the new price id from the old
    // one by it.
    const MembershipPlan monthly = *context_->membershipPlans()->getPlanById(QStringLiteral("demo-monthly"));
    screen_->openEditDialog(monthly.id);
    auto* edit = waitForShown<MembershipPlanDialog>(QStringLiteral("edit-membership-plan-dialog"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(waitFor([&] { return !edit->loadingCompanies() && edit->syncOn(); }));
    edit->recreate(QStringLiteral("demo-company:test"));
    // The dialog's own plan must carry the new id before the save, otherwise the save would be
    // tried with the old one.
    ASSERT_TRUE(waitFor([&] { return edit->plan() && edit->plan()->stripeTestPriceId != monthly.stripeTestPriceId; }));
    const QString fresh = *edit->plan()->stripeTestPriceId;
    edit->save();
    // Waits until no plan dialog is left at all, the add dialog of the first half included.
    ASSERT_TRUE(waitFor([&] { return !top_->findChild<MembershipPlanDialog*>(); }));
    drainEvents(4);
    const MembershipPlan stored = *context_->membershipPlans()->getPlanById(monthly.id);
    EXPECT_EQ(stored.stripeTestPriceId, fresh) << "Update Plan works from the plan with the new price";
    // The test price id stands in two places, the plan's single field and the map by account and
    // mode, and both have to name the new price.
    EXPECT_EQ(stored.stripePriceIds->at(QStringLiteral("acct_demo_fitness_test")).at(QStringLiteral("test")), fresh);
}

TEST_F(MembershipPlansPage, TheListFollowsTheSelectedTemplate)
{
    // Without this wait an empty list would pass the loop below with nothing checked.
    ASSERT_TRUE(waitFor([&] { return !screen_->shownPlans().empty(); }));
    for (const MembershipPlan& plan : screen_->shownPlans()) {
        EXPECT_EQ(plan.templateId, "demo-membership");
    }
    TemplateRecord loyalty{{"id", "demo-loyalty"}, {"type", "loyalty"}};
    context_->templateSelection()->selectTemplate(QStringLiteral("demo-loyalty"), loyalty);
    // Right after the switch the list may still hold the former template's plans, so the wait
    // looks at the first plan's template and not just at the list being filled. The loop further
    // down checks the others.
    ASSERT_TRUE(waitFor([&] {
        const std::vector<MembershipPlan> plans = screen_->shownPlans();
        return !plans.empty() && plans.front().templateId == "demo-loyalty";
    }));
    const std::vector<MembershipPlan> shown = screen_->shownPlans();
    ASSERT_FALSE(shown.empty());
    for (const MembershipPlan& plan : shown) {
        EXPECT_EQ(plan.templateId, "demo-loyalty");
    }
    EXPECT_TRUE(waitFor([&] { return top_->findChild<QWidget*>(QStringLiteral("membership-plan-demo-coffee-club")); }));
}

// The type is chosen after scrolling to it: the name typed before stays, and so do the scroll and the focus.
TEST_F(MembershipPlansPage, ChoosingAPlanTypeHighlightsItInPlaceAndKeepsTheNameTheScrollAndTheFocus)
{
    ASSERT_TRUE(click(QStringLiteral("membership-plans-add")));
    auto* add = waitForShown<MembershipPlanDialog>(QStringLiteral("add-membership-plan-dialog"));
    ASSERT_NE(add, nullptr);
    auto* name = add->findChild<MerovinTextField*>(QStringLiteral("membership-plan-name"));
    ASSERT_NE(name, nullptr);
    // Real focus and key events are used here, unlike in `type`, because the test is about where
    // the focus goes.
    name->editorWidget()->setFocus();
    QTest::keyClicks(name->editorWidget(), QStringLiteral("Walk Plan"));
    // A QPointer becomes null when its widget is deleted, so a control that was rebuilt is noticed
    // in the loop instead of being used after its end.
    const QPointer<MerovinSegmentedBase> kind =
        waitForShown<MerovinSegmentedBase>(QStringLiteral("membership-plan-type"));
    ASSERT_NE(kind, nullptr);
    QScrollArea* scroll = nullptr;
    // Climbs from the control to the nearest enclosing scroll area and stops there, or at the top
    // when there is none.
    for (QWidget* up = kind->parentWidget(); up && !scroll; up = up->parentWidget()) {
        scroll = qobject_cast<QScrollArea*>(up);
    }
    ASSERT_NE(scroll, nullptr);
    // Moves the dialog to where the user would be when choosing. A view resting at 0 could not
    // reveal a jump back to the top.
    scroll->ensureWidgetVisible(kind);
    drainEvents(2);
    const int scrolled = scroll->verticalScrollBar()->value();
    // Returns the indexes of all highlighted segments, so both none and too many are caught: an
    // empty list and {0, 1} each differ from {0}.
    const auto highlighted = [&] {
        QList<int> selected;
        const QList<MerovinTapTarget*> segments = kind ? kind->segmentViews() : QList<MerovinTapTarget*>();
        for (int i = 0; i < segments.size(); ++i) {
            if (segments[i]->property("merovinSelected").toBool()) {
                selected << i;
            }
        }
        return selected;
    };
    EXPECT_EQ(highlighted(), QList<int>{0});
    // The order covers going forward, returning to the first segment and choosing one again that
    // was left before. The segment views are fetched anew for each click.
    for (const int index : {1, 2, 0, 1}) {
        ASSERT_TRUE(kind && kind->isVisible()) << "the control stays in place";
        QTest::mouseClick(kind->segmentViews()[index], Qt::LeftButton);
        drainEvents(2);
        EXPECT_EQ(highlighted(), QList<int>{index});
        EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
        EXPECT_FALSE(name->editorWidget()->hasFocus());
    }
    // Types into whatever holds the focus now. Had the name field taken it back, the name would
    // read "Walk Plan12". With no focused widget nothing is typed, and the name is compared all
    // the same.
    if (QWidget* focused = QApplication::focusWidget()) {
        QTest::keyClicks(focused, QStringLiteral("12"));
    }
    EXPECT_EQ(name->text(), QStringLiteral("Walk Plan"));
}

// The payment switches and accounts change in place: the switch a keyboard user turned keeps the focus, and the
// sections around it stay.
TEST_F(MembershipPlansPage, TurningThePaymentSwitchesKeepsTheirSectionsAndTheFocusInPlace)
{
    ASSERT_TRUE(click(QStringLiteral("membership-plans-add")));
    auto* add = waitForShown<MembershipPlanDialog>(QStringLiteral("add-membership-plan-dialog"));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(waitFor([&] { return !add->loadingCompanies() && add->syncOn(); }));
    // These pointers become null if a row is deleted, which is how the test tells a switch changed
    // in place from a section built again.
    const QPointer<QWidget> sync = waitForShown<QWidget>(QStringLiteral("membership-plan-sync"));
    const QPointer<QWidget> shared = waitForShown<QWidget>(QStringLiteral("membership-plan-public"));
    ASSERT_NE(sync, nullptr);
    ASSERT_NE(shared, nullptr);
    ASSERT_FALSE(add->connections().empty());
    const QString key = add->connections().front().key();
    const QPointer<QWidget> account = waitForShown<QWidget>(QStringLiteral("stripe-connection-") + key);
    ASSERT_NE(account, nullptr);

    // The switch's own focusable control.
    QPointer<QWidget> control = shared->focusPolicy() != Qt::NoFocus ? shared.data() : nullptr;
    // Matters when the switch itself takes no focus: the first focusable child is kept, as
    // `!control` keeps later ones from replacing it.
    for (QWidget* child : shared->findChildren<QWidget*>()) {
        if (!control && child->focusPolicy() != Qt::NoFocus) {
            control = child;
        }
    }
    ASSERT_NE(control, nullptr);
    // Qt reports a focus widget only for an active window, so the window is activated before the
    // focus is set and compared.
    add->window()->activateWindow();
    drainEvents(2);
    control->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), control.data());
    // Both values are set, with a drain after each, so at least one of the calls is a real change
    // and a rebuild it caused would have happened by the checks.
    add->setPublic(true);
    drainEvents(2);
    add->setPublic(false);
    drainEvents(2);
    EXPECT_TRUE(shared && shared->isVisible()) << "the switch is flipped, not rebuilt";
    EXPECT_EQ(QApplication::focusWidget(), control.data());
    EXPECT_TRUE(sync && account) << "the other rows stay";

    // The starting state is read rather than assumed: a selected account must end up unselected,
    // and the other way round.
    const bool chosen = add->selection().count(key) > 0;
    add->toggleConnection(key);
    drainEvents(2);
    EXPECT_EQ(add->selection().count(key) > 0, !chosen);
    EXPECT_EQ(QApplication::focusWidget(), control.data()) << "a changed account row leaves the focus where it was";
    EXPECT_TRUE(sync);
}

// The demo's team member with only members.view and scanning.validate sees the plans but no way to change them.
class MembershipPlansPageAsStaff : public MembershipPlansPage {
protected:
    // The inherited set-up still waits for the members page and the loaded plans after this
    // returns.
    void signInUser() override
    {
        runTask(AuthService::signInWithPassword(context_->clients, QStringLiteral("staff@demo.merovin.test"),
                                                QStringLiteral("demo-staff-pass")));
    }
};

TEST_F(MembershipPlansPageAsStaff, PlansAreListedWithoutAddEditOrDelete)
{
    ASSERT_TRUE(waitFor([&] { return screen_->findChild<QWidget*>(QStringLiteral("membership-plans-list")); }));
    drainEvents(4);
    int rows = 0;
    // Edit controls are searched for whether visible or not. They exist for the listed plans even
    // when hidden, so they also serve as the row count.
    for (QWidget* widget : top_->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name.startsWith(QStringLiteral("membership-plan-edit-")) ||
            name.startsWith(QStringLiteral("membership-plan-delete-")) ||
            name == QLatin1String("membership-plans-add")) {
            // `isVisibleTo` asks whether the widget would show if `top_` did, so the answer does
            // not hang on the state of the window itself.
            EXPECT_FALSE(widget->isVisibleTo(top_)) << name.toStdString();
        }
        rows += name.startsWith(QStringLiteral("membership-plan-edit-")) ? 1 : 0;
    }
    // Guards the loop above: with no rows found, its checks would have passed without looking at a
    // plan.
    EXPECT_GT(rows, 0) << "the demo's plans are listed";
}

} // namespace
} // namespace merovin::test
