/*
 * Opens the desktop stamp and points dialogs in a sheet and hands back the pass change once the
 * sheet is done. The changes object is shared between the coroutine and the dialog's callbacks:
 * the dialog sends through it, and after the wait the same object is asked for the outcome. The
 * value the sheet itself returns is dropped.
 */
#include "app/widgets/loyalty/loyalty_dialog_openers.h"

#include "app/design/widgets/merovin_sheet.h"
#include "app/providers/loyalty_pass_changes.h"
#include "app/widgets/loyalty/desktop_points_dialog.h"
#include "app/widgets/loyalty/desktop_stamp_dialog.h"
#include "app/widgets/loyalty/loyalty_dialog_metrics.h"

namespace merovin {

QCoro::Task<std::optional<firestore::Map>>
showDesktopStampDialog(QWidget* context, std::shared_ptr<LoyaltyPassChanges> changes, StampImageFetch fetchImage)
{
    StampDialogInputs inputs;
    inputs.pass = changes->pass();
    inputs.design = changes->design();
    // The callbacks capture the shared_ptr by value, so the changes object lives as long as any
    // copy of them does, whatever happens to this coroutine.
    inputs.onApply = [changes](QString operation, int count) {
        return changes->setStamps(std::move(operation), count);
    };
    inputs.onClaim = [changes](int threshold) { return changes->claimTier(threshold); };
    inputs.fetchImage = std::move(fetchImage);
    MerovinSheetOptions options;
    options.maxWidth = kLoyaltyDialogMetrics.stampSheetWidth;
    // Captures a copy of the inputs, so the builder does not depend on this frame's locals.
    auto build = [inputs]() -> QWidget* { return new DesktopStampDialog(inputs); };
    QCoro::Task<std::any> showing = showMerovinSheetAny(context, std::move(build), options);
    co_await std::move(showing);
    // Has to come after the wait: asked earlier, it could not reflect what was done in the dialog.
    const std::optional<firestore::Map> updated = changes->changedPass();
    co_return updated;
}

QCoro::Task<std::optional<firestore::Map>> showDesktopPointsDialog(QWidget* context,
                                                                   std::shared_ptr<LoyaltyPassChanges> changes)
{
    auto onApply = [changes](QString mode, double amount) { return changes->changePoints(std::move(mode), amount); };
    MerovinSheetOptions options;
    options.maxWidth = kLoyaltyDialogMetrics.pointsSheetWidth;
    auto build = [pass = changes->pass(), onApply]() -> QWidget* { return new DesktopPointsDialog(pass, onApply); };
    QCoro::Task<std::any> showing = showMerovinSheetAny(context, std::move(build), options);
    co_await std::move(showing);
    const std::optional<firestore::Map> updated = changes->changedPass();
    co_return updated;
}

} // namespace merovin
