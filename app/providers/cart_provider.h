#pragma once

#include "app/models/cart.h"
#include "app/providers/account_live_list.h"

#include <QSet>
#include <optional>

namespace merovin {

// The signed-in user's active cart, carts/<uid>_active, mirrored while the program runs and following the
// signed-in session. A missing cart is created only once the server has confirmed the absence, with a
// must-not-exist condition, so a cached "missing" never replaces a stored cart. UI thread, whole run.
class CartProvider : public AccountLiveListOf<Cart> {
    Q_OBJECT
public:
    // `db`: the document store client (the loads fail without one).
    explicit CartProvider(firestore::Firestore* db = nullptr, QObject* parent = nullptr);

    // The cart; none before it has loaded.
    std::optional<Cart> cart() const;

private:
    std::optional<QString> uid() const;
    QCoro::Task<> createCart(Cart cart);
    firestore::Query query(const QString& accountId) override;
    std::optional<Cart> read(const firestore::DocumentSnapshot& document) override;
    void deliverItems(std::vector<Cart> items, bool fromCache) override;
    QString accountUnavailableText(const QString& holderError) const override;
    QString setupErrorText(const std::exception& error) const override;
    void takeListenError(const firestore::FirestoreError& error) override;

    QSet<QString> creating_; // users whose cart is being created
};

} // namespace merovin
