/*
 * Checks that an onboarding decision still waiting for its document ends as cancelled when its
 * owner goes away, and gives no answer. Each gate is started in a task scope with a read that
 * sleeps on a fake clock, and the scope is destroyed before the read is done. What the task
 * recorded on its way out is then compared.
 */
#include "app/services/onboarding/onboarding_gate.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"
#include "platform/json/document_value.h"

#include <functional>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// How a gate's task ended when its owner went while the document was read.
struct Ending {
    bool answered = false;
    bool cancelled = false;
};

// Starts `gate` (its read takes a second) in an owner's scope, and lets the owner go half way through the read.
Ending endingWhenTheOwnerGoesMidRead(const std::function<QCoro::Task<>(OnboardingReader)>& gate)
{
    FakeClock clock;
    const ScopedClockOverride useClock(clock);
    OnboardingReader slowRead = [&clock]() -> QCoro::Task<std::optional<firestore::Map>> {
        co_await clock.sleep(1000);
        co_return firestore::Map();
    };
    // Lives outside the scope's block, because the task still writes to it while the scope is
    // being destroyed.
    Ending ending;
    {
        TaskScope owner(QStringLiteral("OnboardingOwner"));
        auto run = [&gate, &ending, slowRead]() -> QCoro::Task<> {
            try {
                QCoro::Task<> gating = gate(slowRead);
                co_await std::move(gating);
                ending.answered = true;
            } catch (...) {
                ending.cancelled = isCancellation(std::current_exception());
                // Passed on after being recorded, so that the scope sees the task end by
                // cancellation and not as a normal finish.
                throw;
            }
        };
        owner.start(run);
        // Leaves the read at 500 of its 1000 ms; the scope ends right after this, in the middle of
        // the wait.
        clock.advance(500);
    }
    // Goes well past the time the read would have ended, so a task that was wrongly left alive
    // would resume and set answered.
    clock.advance(5000);
    return ending;
}

TEST(OnboardingGate, AReadWhoseOwnerWentAnswersNothingAndUnwinds)
{
    const OnboardingAccountSource oauthAccount = [] { return OnboardingAccount{true, std::nullopt}; };
    const struct {
        const char* name;
        std::function<QCoro::Task<>(OnboardingReader)> gate;
    } cases[] = {
        {"needs onboarding",
         [oauthAccount](OnboardingReader read) -> QCoro::Task<> {
             QCoro::Task<bool> resolving = resolveNeedsOnboarding(read, oauthAccount);
             co_await std::move(resolving);
         }},
        {"prefill",
         [](OnboardingReader read) -> QCoro::Task<> {
             QCoro::Task<OnboardingPrefill> resolving = resolveOnboardingPrefill(read);
             co_await std::move(resolving);
         }},
    };
    for (const auto& row : cases) {
        const Ending ending = endingWhenTheOwnerGoesMidRead(row.gate);
        // A gate that caught the cancellation like an ordinary read error would return a fallback
        // value, and answered would be true.
        EXPECT_FALSE(ending.answered) << row.name << ": a cancelled read is no failed read";
        EXPECT_TRUE(ending.cancelled) << row.name;
    }
}

} // namespace
} // namespace merovin
