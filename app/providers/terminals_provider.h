#pragma once

#include "app/models/terminal.h"
#include "app/providers/account_live_list.h"

#include <vector>

namespace merovin {

// The live list of the account's door terminals, ordered by label ignoring case, following the signed-in
// session (an account change empties it at once). Read only: terminals are written by the back end. UI
// thread, whole run; every change emits changed().
class TerminalsProvider : public AccountLiveListOf<Terminal> {
    Q_OBJECT
public:
    // `db`: the document store client (the loads fail without one).
    explicit TerminalsProvider(firestore::Firestore* db = nullptr, QObject* parent = nullptr);

    const std::vector<Terminal>& terminals() const { return items(); }
    // The terminals whose locationId is exactly `locationId`.
    std::vector<Terminal> forLocation(const QString& locationId) const;

private:
    firestore::Query query(const QString& accountId) override;
    std::optional<Terminal> read(const firestore::DocumentSnapshot& document) override;
    void deliverItems(std::vector<Terminal> items, bool fromCache) override;
    QString accountUnavailableText(const QString& holderError) const override;
    QString setupErrorText(const std::exception& error) const override;
    void takeListenError(const firestore::FirestoreError& error) override;
};

} // namespace merovin
