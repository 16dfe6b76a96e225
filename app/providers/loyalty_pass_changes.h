#pragma once

#include "app/models/stamp_apply_result.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace merovin {

struct StampAccount;

// The changes one loyalty dialog or sheet sends for a pass, as the account: a stamp count set, a tier claimed,
// the points balance changed. Each request starts from the pass as the last successful one left it. Shared by
// the dialog's callbacks and its opener, which reads pass() and changed() once the dialog closed.
class LoyaltyPassChanges : public std::enable_shared_from_this<LoyaltyPassChanges> {
public:
    // `design`: the pass design the stamps are counted against; `locationId`: where a stamp is recorded.
    LoyaltyPassChanges(const StampAccount& account, std::optional<QString> locationId, firestore::Map pass,
                       firestore::Map design, firestore::Map templateRecord);
    ~LoyaltyPassChanges();

    const firestore::Map& pass() const { return pass_; }
    const firestore::Map& design() const { return design_; }
    // Whether a request succeeded.
    bool changed() const { return changed_; }
    // The pass after a change, none when nothing was changed.
    std::optional<firestore::Map> changedPass() const;

    // Sets the stored count ("set", count); throws on failure.
    QCoro::Task<StampApplyResult> setStamps(QString operation, int count);
    // Claims a reached tier; throws on failure.
    QCoro::Task<StampApplyResult> claimTier(int threshold);
    // Adds, subtracts or sets the points balance; answers the new balance, throws on failure.
    QCoro::Task<double> changePoints(QString mode, double amount);

private:
    static QCoro::Task<StampApplyResult> sendStamps(std::shared_ptr<LoyaltyPassChanges> self, QString operation,
                                                    int count);
    static QCoro::Task<StampApplyResult> sendClaim(std::shared_ptr<LoyaltyPassChanges> self, int threshold);
    static QCoro::Task<double> sendPoints(std::shared_ptr<LoyaltyPassChanges> self, QString mode, double amount);
    void took(firestore::Map pass);

    std::unique_ptr<StampAccount> account_;
    std::optional<QString> locationId_;
    firestore::Map pass_;
    firestore::Map design_;
    firestore::Map templateRecord_;
    bool changed_ = false;
};

} // namespace merovin
