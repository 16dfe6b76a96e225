/*
 * Checks how the wizard ends: what follows a publish, and how logging out proceeds. A publisher
 * runs against a fake clock and a publish callback that answers at once, while the places it
 * navigates to are collected in a list. The sign-up method decides whether the created record
 * stays on view until leave() or the members list follows by itself. Logout is checked through the
 * order in which its steps leave their names.
 */
#include "app/screens/mobile/template_wizard/wizard_logout.h"
#include "app/screens/mobile/template_wizard/wizard_publisher.h"

#include "platform/async/completion.h"
#include "platform/async/fakes/fake_clock.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace merovin;

namespace {

// A publisher whose publish answers at once with `outcome`, on a fake clock.
struct End {
    FakeClock clock;
    std::vector<QString> visited;
    PublishOutcome outcome;
    int publishes = 0;
    // Declared last because it takes the clock's address and callbacks that use the other members.
    // Members are built in this order and destroyed in reverse, so the publisher never outlives
    // what it points to.
    WizardPublisher publisher{WizardPublishInputs{
        [this](TemplateDraft, std::function<void()> started) -> QCoro::Task<std::optional<PublishOutcome>> {
            ++publishes;
            // The publisher's started callback is called before the outcome is returned, as a real
            // publish would report its start first.
            started();
            co_return std::optional<PublishOutcome>(outcome);
        },
        [this](const QString& location) { visited.push_back(location); }, &clock}};

    End()
    {
        outcome.succeeded = true;
        outcome.createdId = QStringLiteral("tpl-1");
        TemplateRecord record;
        record.set("id", std::string("tpl-1"));
        // The record has no enrollForm of its own; the form travels separately in enrollFormJson.
        // A test can thus see that the publisher puts it into the created record.
        outcome.record = record;
        outcome.enrollFormJson = QStringLiteral("{\"title\":\"Join\"}");
    }

    void create(std::optional<EnrollMethod> method)
    {
        TemplateDraft draft;
        draft.name = QStringLiteral("Gold");
        draft.enrollMethod = method;
        publisher.create(draft);
        // The publish runs as a coroutine, so its outcome is only applied once the pending events
        // have run.
        test::drainEvents();
    }
};

} // namespace

TEST(WizardEnd, AQrSignUpKeepsTheLiveViewUntilDone)
{
    for (const EnrollMethod method : {EnrollMethod::qrCode, EnrollMethod::both}) {
        End end;
        end.create(method);
        EXPECT_EQ(end.publisher.status(), WizardCreateStatus::success);
        ASSERT_TRUE(end.publisher.createdRecord());
        EXPECT_EQ(templateText(*end.publisher.createdRecord(), "enrollForm"), QStringLiteral("{\"title\":\"Join\"}"));
        // A whole minute passes to show that no timer is running in this case: neither the
        // navigation nor the exit button may appear.
        end.clock.advance(60'000);
        EXPECT_TRUE(end.visited.empty());
        EXPECT_FALSE(end.publisher.showExit());
        end.publisher.leave();
        EXPECT_EQ(end.visited, std::vector<QString>{QStringLiteral("/members")});
    }
}

TEST(WizardEnd, OtherwiseTheMembersListFollowsAfter900MsAndContinueThreeSecondsLater)
{
    for (const std::optional<EnrollMethod> method :
         {std::optional<EnrollMethod>(), std::optional<EnrollMethod>(EnrollMethod::emailOrMessage)}) {
        End end;
        end.create(method);
        EXPECT_EQ(end.publisher.status(), WizardCreateStatus::success);
        EXPECT_FALSE(end.publisher.createdRecord());
        // One millisecond short of 900 nothing may have happened; the next one triggers the
        // navigation. The clock is moved in two steps to pin the limit exactly.
        end.clock.advance(899);
        EXPECT_TRUE(end.visited.empty());
        end.clock.advance(1);
        test::drainEvents();
        EXPECT_EQ(end.visited.size(), 1u);
        // The three seconds start at the navigation, not at the publish, so the exit shows at 900
        // + 3000 = 3900 ms in total.
        end.clock.advance(2999);
        EXPECT_FALSE(end.publisher.showExit());
        end.clock.advance(1);
        EXPECT_TRUE(end.publisher.showExit());
    }
}

TEST(WizardEnd, AFailureShowsItsTextAndRetryPublishesAgain)
{
    End end;
    // The failed outcome still carries a created id, yet the status must be error: success depends
    // on the flag and not on the id.
    end.outcome = PublishOutcome{false, QStringLiteral("Something went wrong on our end."), QStringLiteral("tpl-1")};
    end.create(std::nullopt);
    EXPECT_EQ(end.publisher.status(), WizardCreateStatus::error);
    EXPECT_EQ(end.publisher.errorText(), QStringLiteral("Something went wrong on our end."));
    end.outcome.succeeded = true;
    // The same publisher is used again, so the earlier error must not block a second publish.
    end.create(std::nullopt);
    EXPECT_EQ(end.publishes, 2);
    EXPECT_EQ(end.publisher.status(), WizardCreateStatus::success);
}

TEST(WizardLogout, TakesTheRouterFirstAndRunsEveryStepWhenOneFails)
{
    std::vector<QString> order;
    WizardLogoutSteps steps;
    steps.takeRouter = [&order] {
        // The router is taken before anything is cleared, and the function it returns is kept for
        // the final move to the login page. Each call records its target in the same list as the
        // steps.
        order.push_back(QStringLiteral("router"));
        return std::function<void(const QString&)>([&order](const QString& to) { order.push_back(to); });
    };
    steps.clears = {[&order] { order.push_back(QStringLiteral("selection")); },
                    [&order] {
                        order.push_back(QStringLiteral("templates"));
                        // Thrown from the middle step, so the following "user" entry shows that
                        // one failing clear does not stop the rest.
                        throw std::runtime_error("list busy");
                    },
                    [&order] { order.push_back(QStringLiteral("user")); }};
    steps.signOut = [&order]() -> QCoro::Task<> {
        order.push_back(QStringLiteral("signOut"));
        throw std::runtime_error("offline");
        // Not reached, but the keyword makes the lambda a coroutine. Without it the function would
        // have no task to return, and the exception would not be carried by one.
        co_return;
    };
    test::runTask(runWizardLogout(steps));
    const std::vector<QString> expected{QStringLiteral("router"),    QStringLiteral("selection"),
                                        QStringLiteral("templates"), QStringLiteral("user"),
                                        QStringLiteral("signOut"),   QStringLiteral("/login")};
    EXPECT_EQ(order, expected);
}
