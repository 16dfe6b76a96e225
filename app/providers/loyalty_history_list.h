#pragma once

#include "app/models/scan_event.h"
#include "app/providers/account_live_list.h"

namespace merovin {

// The live activity of one desk: the account's scan, stamp, balance and redeem events that carry the
// desk's device id, newest first, at most the newest 200 read before the type filter.
class LoyaltyHistoryList : public AccountLiveListOf<ScanEvent> {
    Q_OBJECT
public:
    LoyaltyHistoryList(QString deviceId, firestore::Firestore* db, QObject* parent = nullptr);

    const std::vector<ScanEvent>& events() const { return items(); }

private:
    firestore::Query query(const QString& accountId) override;
    std::optional<ScanEvent> read(const firestore::DocumentSnapshot& document) override;
    QString accountUnavailableText(const QString& holderError) const override;
    QString setupErrorText(const std::exception& error) const override;
    void takeListenError(const firestore::FirestoreError& error) override;

    QString deviceId_;
};

} // namespace merovin
