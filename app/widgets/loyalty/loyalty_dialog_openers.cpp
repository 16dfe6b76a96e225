#include "app/widgets/loyalty/loyalty_dialog_openers.h"

#include "app/design/widgets/merovin_sheet.h"
#include "app/models/loyalty_figures.h"
#include "app/widgets/loyalty/desktop_points_dialog.h"
#include "app/widgets/loyalty/desktop_stamp_dialog.h"
#include "app/widgets/loyalty/loyalty_dialog_metrics.h"

#include <memory>

namespace merovin {

namespace {

// The pass as the last successful request left it; shared by the dialog's callbacks and the opener.
struct LatestPass {
    firestore::Map pass;
    bool changed = false;
};

QCoro::Task<StampApplyResult> applyStamps(std::shared_ptr<LatestPass> latest, StampAccount account,
                                          std::optional<QString> locationId, firestore::Map design,
                                          firestore::Map templateRecord, QString operation, int count)
{
    QCoro::Task<StampApplyResult> sending =
        StampService::applyStampOperation(std::move(account), latest->pass, std::move(templateRecord),
                                          std::move(design), std::move(operation), count, false, std::move(locationId));
    StampApplyResult result = co_await std::move(sending);
    latest->pass = result.pass;
    latest->changed = true;
    co_return result;
}

QCoro::Task<StampApplyResult> claimStampTier(std::shared_ptr<LatestPass> latest, StampAccount account,
                                             firestore::Map design, firestore::Map templateRecord, int threshold)
{
    QCoro::Task<StampApplyResult> sending = StampService::claimTier(std::move(account), latest->pass, std::move(design),
                                                                    std::move(templateRecord), threshold);
    StampApplyResult result = co_await std::move(sending);
    latest->pass = result.pass;
    latest->changed = true;
    co_return result;
}

QCoro::Task<double> applyPoints(std::shared_ptr<LatestPass> latest, StampAccount account, firestore::Map templateRecord,
                                QString mode, double amount)
{
    QCoro::Task<double> sending = StampService::applyBalanceOperation(std::move(account), amount, std::move(mode),
                                                                      latest->pass, std::move(templateRecord));
    const double balance = co_await std::move(sending);
    latest->pass = loyalty_figures::passWithBalance(latest->pass, balance);
    latest->changed = true;
    co_return balance;
}

} // namespace

QCoro::Task<std::optional<firestore::Map>>
showDesktopStampDialog(QWidget* context, StampAccount account, std::optional<QString> locationId, firestore::Map pass,
                       firestore::Map design, firestore::Map templateRecord, StampImageFetch fetchImage)
{
    const auto latest = std::make_shared<LatestPass>(LatestPass{pass, false});
    StampDialogInputs inputs;
    inputs.pass = pass;
    inputs.design = design;
    inputs.onApply = [latest, account, locationId, design, templateRecord](QString operation, int count) {
        return applyStamps(latest, account, locationId, design, templateRecord, std::move(operation), count);
    };
    inputs.onClaim = [latest, account, design, templateRecord](int threshold) {
        return claimStampTier(latest, account, design, templateRecord, threshold);
    };
    inputs.fetchImage = std::move(fetchImage);
    MerovinSheetOptions options;
    options.maxWidth = kLoyaltyDialogMetrics.stampSheetWidth;
    auto build = [inputs]() -> QWidget* { return new DesktopStampDialog(inputs); };
    QCoro::Task<std::any> showing = showMerovinSheetAny(context, std::move(build), options);
    co_await std::move(showing);
    if (!latest->changed) {
        co_return std::nullopt;
    }
    co_return latest->pass;
}

QCoro::Task<std::optional<firestore::Map>> showDesktopPointsDialog(QWidget* context, StampAccount account,
                                                                   firestore::Map pass, firestore::Map templateRecord)
{
    const auto latest = std::make_shared<LatestPass>(LatestPass{pass, false});
    auto onApply = [latest, account, templateRecord](QString mode, double amount) {
        return applyPoints(latest, account, templateRecord, std::move(mode), amount);
    };
    MerovinSheetOptions options;
    options.maxWidth = kLoyaltyDialogMetrics.pointsSheetWidth;
    auto build = [pass, onApply]() -> QWidget* { return new DesktopPointsDialog(pass, onApply); };
    QCoro::Task<std::any> showing = showMerovinSheetAny(context, std::move(build), options);
    co_await std::move(showing);
    if (!latest->changed) {
        co_return std::nullopt;
    }
    co_return latest->pass;
}

} // namespace merovin
