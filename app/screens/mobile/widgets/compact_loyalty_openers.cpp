/*
 * Opens the compact loyalty sheets and turns what is chosen in them into calls on a shared
 * LoyaltyPassChanges. Each opener takes the pass from it, hands the sheet callbacks that send
 * through it, waits until the sheet closes, and then asks it for the changed pass. The callbacks
 * hold their own reference to the changes, so a send does not depend on the opener still running.
 */
#include "app/screens/mobile/widgets/compact_loyalty_openers.h"

#include "app/design/widgets/merovin_sheet.h"
#include "app/providers/loyalty_pass_changes.h"
#include "app/screens/mobile/widgets/loyalty_points_sheet.h"
#include "app/screens/mobile/widgets/loyalty_stamp_sheet.h"

namespace merovin {

namespace {

QCoro::Task<int> setStamps(std::shared_ptr<LoyaltyPassChanges> changes, QString operation, int count)
{
    QCoro::Task<StampApplyResult> sending = changes->setStamps(std::move(operation), count);
    const StampApplyResult result = co_await std::move(sending);
    // Without known counters the requested count stands in for the stored total: a request for 5
    // then answers 5.
    co_return result.countersKnown ? result.collected : count;
}

QCoro::Task<> claim(std::shared_ptr<LoyaltyPassChanges> changes, int threshold)
{
    QCoro::Task<StampApplyResult> sending = changes->claimTier(threshold);
    co_await std::move(sending);
}

QCoro::Task<> changePoints(std::shared_ptr<LoyaltyPassChanges> changes, QString mode, double amount)
{
    QCoro::Task<double> sending = changes->changePoints(std::move(mode), amount);
    co_await std::move(sending);
}

} // namespace

QCoro::Task<std::optional<firestore::Map>>
showCompactStampSheet(QWidget* context, std::shared_ptr<LoyaltyPassChanges> changes, StampImageFetch fetchImage)
{
    // Plain lambdas that call the coroutines above: changes goes in by value, so its reference
    // lives in the coroutine's frame, not in the callback.
    auto onApply = [changes](QString operation, int count) { return setStamps(changes, std::move(operation), count); };
    auto onClaim = [changes](int threshold) { return claim(changes, threshold); };
    auto build = [pass = changes->pass(), design = changes->design(), onApply, onClaim, fetchImage]() -> QWidget* {
        return new LoyaltyStampSheet(pass, design, onApply, onClaim, fetchImage);
    };
    QCoro::Task<std::any> showing = showMerovinSheetAny(context, std::move(build));
    co_await std::move(showing);
    // Asked for only after the wait; before it, nothing from this sheet could have been sent.
    const std::optional<firestore::Map> updated = changes->changedPass();
    co_return updated;
}

QCoro::Task<std::optional<firestore::Map>> showCompactPointsSheet(QWidget* context,
                                                                  std::shared_ptr<LoyaltyPassChanges> changes)
{
    auto onApply = [changes](QString mode, double amount) { return changePoints(changes, std::move(mode), amount); };
    auto build = [pass = changes->pass(), onApply]() -> QWidget* { return new LoyaltyPointsSheet(pass, onApply); };
    QCoro::Task<std::any> showing = showMerovinSheetAny(context, std::move(build));
    co_await std::move(showing);
    const std::optional<firestore::Map> updated = changes->changedPass();
    co_return updated;
}

} // namespace merovin
