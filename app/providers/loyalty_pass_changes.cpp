/*
 * Sends stamp, tier and balance changes for one pass and keeps the pass as the last successful
 * request left it. Each public method hands a shared pointer to itself to a static coroutine,
 * which awaits StampService and then stores the outcome through took(). A request that throws
 * never reaches took(), so the pass and the changed flag stay as they were.
 */
#include "app/providers/loyalty_pass_changes.h"

#include "app/models/loyalty_figures.h"
#include "app/services/loyalty/stamp_service.h"

namespace merovin {

LoyaltyPassChanges::LoyaltyPassChanges(const StampAccount& account, std::optional<QString> locationId,
                                       firestore::Map pass, firestore::Map design, firestore::Map templateRecord)
    : account_(std::make_unique<StampAccount>(account)), locationId_(std::move(locationId)), pass_(std::move(pass)),
      design_(std::move(design)), templateRecord_(std::move(templateRecord))
{
}

// Defined here because the header only declares StampAccount, and the unique_ptr needs the
// complete type to delete it.
LoyaltyPassChanges::~LoyaltyPassChanges() = default;

std::optional<firestore::Map> LoyaltyPassChanges::changedPass() const
{
    if (!changed_) {
        return std::nullopt;
    }
    return pass_;
}

void LoyaltyPassChanges::took(firestore::Map pass)
{
    pass_ = std::move(pass);
    changed_ = true;
}

QCoro::Task<StampApplyResult> LoyaltyPassChanges::setStamps(QString operation, int count)
{
    // The object must already be owned by a shared_ptr, otherwise shared_from_this() throws
    // std::bad_weak_ptr. The coroutine keeps this pointer in its frame, so a dialog that closes
    // and lets go of its own pointer does not destroy the object in mid-request.
    return sendStamps(shared_from_this(), std::move(operation), count);
}

QCoro::Task<StampApplyResult> LoyaltyPassChanges::claimTier(int threshold)
{
    return sendClaim(shared_from_this(), threshold);
}

QCoro::Task<double> LoyaltyPassChanges::changePoints(QString mode, double amount)
{
    return sendPoints(shared_from_this(), std::move(mode), amount);
}

QCoro::Task<StampApplyResult> LoyaltyPassChanges::sendStamps(std::shared_ptr<LoyaltyPassChanges> self,
                                                             QString operation, int count)
{
    // The request takes pass_ as it stands now, so a change builds on an earlier one only if that
    // one has completed.
    QCoro::Task<StampApplyResult> sending =
        StampService::applyStampOperation(*self->account_, self->pass_, self->templateRecord_, self->design_,
                                          std::move(operation), count, false, self->locationId_);
    StampApplyResult result = co_await std::move(sending);
    self->took(result.pass);
    co_return result;
}

QCoro::Task<StampApplyResult> LoyaltyPassChanges::sendClaim(std::shared_ptr<LoyaltyPassChanges> self, int threshold)
{
    QCoro::Task<StampApplyResult> sending =
        StampService::claimTier(*self->account_, self->pass_, self->design_, self->templateRecord_, threshold);
    StampApplyResult result = co_await std::move(sending);
    self->took(result.pass);
    co_return result;
}

QCoro::Task<double> LoyaltyPassChanges::sendPoints(std::shared_ptr<LoyaltyPassChanges> self, QString mode,
                                                   double amount)
{
    QCoro::Task<double> sending = StampService::applyBalanceOperation(*self->account_, amount, std::move(mode),
                                                                      self->pass_, self->templateRecord_);
    const double balance = co_await std::move(sending);
    // The balance operation answers a number and no pass, so the new pass is made from the held
    // one and that balance.
    self->took(loyalty_figures::passWithBalance(self->pass_, balance));
    co_return balance;
}

} // namespace merovin
