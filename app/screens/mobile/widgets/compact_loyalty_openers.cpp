#include "app/screens/mobile/widgets/compact_loyalty_openers.h"

#include "app/design/widgets/merovin_sheet.h"
#include "app/models/loyalty_figures.h"
#include "app/screens/mobile/widgets/loyalty_points_sheet.h"
#include "app/screens/mobile/widgets/loyalty_stamp_sheet.h"

#include <memory>

namespace merovin {

namespace {

// The pass as the last successful request left it; shared by the sheet's callbacks and the opener.
struct LatestPass {
    firestore::Map pass;
    bool changed = false;
};

QCoro::Task<int> setStamps(std::shared_ptr<LatestPass> latest, StampAccount account, std::optional<QString> locationId,
                           firestore::Map design, firestore::Map templateRecord, QString operation, int count)
{
    QCoro::Task<StampApplyResult> sending =
        StampService::applyStampOperation(std::move(account), latest->pass, std::move(templateRecord),
                                          std::move(design), std::move(operation), count, false, std::move(locationId));
    const StampApplyResult result = co_await std::move(sending);
    latest->pass = result.pass;
    latest->changed = true;
    co_return result.countersKnown ? result.collected : count;
}

QCoro::Task<> claim(std::shared_ptr<LatestPass> latest, StampAccount account, firestore::Map design,
                    firestore::Map templateRecord, int threshold)
{
    QCoro::Task<StampApplyResult> sending = StampService::claimTier(std::move(account), latest->pass, std::move(design),
                                                                    std::move(templateRecord), threshold);
    const StampApplyResult result = co_await std::move(sending);
    latest->pass = result.pass;
    latest->changed = true;
}

QCoro::Task<> changePoints(std::shared_ptr<LatestPass> latest, StampAccount account, firestore::Map templateRecord,
                           QString mode, double amount)
{
    QCoro::Task<double> sending = StampService::applyBalanceOperation(std::move(account), amount, std::move(mode),
                                                                      latest->pass, std::move(templateRecord));
    const double balance = co_await std::move(sending);
    latest->pass = loyalty_figures::passWithBalance(latest->pass, balance);
    latest->changed = true;
}

} // namespace

QCoro::Task<std::optional<firestore::Map>> showCompactStampSheet(QWidget* context, StampAccount account,
                                                                 std::optional<QString> locationId, firestore::Map pass,
                                                                 firestore::Map design, firestore::Map templateRecord,
                                                                 StampImageFetch fetchImage)
{
    const auto latest = std::make_shared<LatestPass>(LatestPass{pass, false});
    auto onApply = [latest, account, locationId, design, templateRecord](QString operation, int count) {
        return setStamps(latest, account, locationId, design, templateRecord, std::move(operation), count);
    };
    auto onClaim = [latest, account, design, templateRecord](int threshold) {
        return claim(latest, account, design, templateRecord, threshold);
    };
    auto build = [pass, design, onApply, onClaim, fetchImage]() -> QWidget* {
        return new LoyaltyStampSheet(pass, design, onApply, onClaim, fetchImage);
    };
    QCoro::Task<std::any> showing = showMerovinSheetAny(context, std::move(build));
    co_await std::move(showing);
    if (!latest->changed) {
        co_return std::nullopt;
    }
    co_return latest->pass;
}

QCoro::Task<std::optional<firestore::Map>> showCompactPointsSheet(QWidget* context, StampAccount account,
                                                                  firestore::Map pass, firestore::Map templateRecord)
{
    const auto latest = std::make_shared<LatestPass>(LatestPass{pass, false});
    auto onApply = [latest, account, templateRecord](QString mode, double amount) {
        return changePoints(latest, account, templateRecord, std::move(mode), amount);
    };
    auto build = [pass, onApply]() -> QWidget* { return new LoyaltyPointsSheet(pass, onApply); };
    QCoro::Task<std::any> showing = showMerovinSheetAny(context, std::move(build));
    co_await std::move(showing);
    if (!latest->changed) {
        co_return std::nullopt;
    }
    co_return latest->pass;
}

} // namespace merovin
