#include "app/providers/cart_provider.h"

#include "app/log/log_categories.h"
#include "app/models/document_fields.h"
#include "app/utils/friendly_error.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/firebase/firestore/write_builder.h"

#include <QPointer>
#include <QScopeGuard>

namespace merovin {

CartProvider::CartProvider(firestore::Firestore* db, QObject* parent)
    : AccountLiveListOf<Cart>({"CartProvider", false}, db, parent)
{
}

std::optional<Cart> CartProvider::cart() const
{
    if (items_.empty()) {
        return std::nullopt;
    }
    return items_.front();
}

std::optional<QString> CartProvider::uid() const
{
    return account() ? account()->signedInUserId() : std::nullopt;
}

firestore::Query CartProvider::query(const QString&)
{
    // The cart belongs to the signed-in person, not to the account worked on.
    return db().collection("carts").where("userId", "==", uid().value_or(QString()).toStdString());
}

std::optional<Cart> CartProvider::read(const firestore::DocumentSnapshot& document)
{
    const std::optional<QString> user = uid();
    const QString id = QString::fromStdString(document.id());
    if (!user || id != Cart::activeIdOf(*user)) {
        return std::nullopt;
    }
    try {
        return Cart::fromMap(document.data(), id);
    } catch (const DocumentFormatError& error) {
        qCWarning(lcError) << "CartProvider: unreadable cart" << error.what();
        setError(friendlyErrorMessage(error));
        return std::nullopt;
    }
}

void CartProvider::deliverItems(std::vector<Cart> items, bool fromCache)
{
    const std::optional<QString> user = uid();
    // Only the server's word that the cart is missing creates it; a cached absence may be stale.
    if (items.empty() && !fromCache && user) {
        // Held at once; the snapshot after the write brings the stored one.
        const Cart fresh = Cart::emptyFor(*user, Clock::instance().nowMs());
        if (!creating_.contains(*user)) {
            creating_.insert(*user);
            detach(createCart(fresh), this);
        }
        items.push_back(fresh);
    }
    AccountLiveListOf<Cart>::deliverItems(std::move(items), fromCache);
}

QCoro::Task<> CartProvider::createCart(Cart cart)
{
    // The user's mark goes however the create ends, also when the task that asked for it is cancelled: the
    // provider outlives it and a kept mark would stop every later create.
    const auto unmark = qScopeGuard([self = QPointer(this), user = cart.userId] {
        if (self) {
            self->creating_.remove(user);
        }
    });
    firestore::Firestore* store = &db();
    auto work = [store, cart]() -> QCoro::Task<> {
        firestore::Write create =
            firestore::makeSetWrite(store->collection("carts").doc(cart.id.toStdString()).name(), cart.toFirestore());
        create.currentDocument.exists = false;
        std::vector<firestore::Write> writes;
        writes.push_back(std::move(create));
        QCoro::Task<> committing = store->commit(std::move(writes));
        co_await std::move(committing);
    };
    try {
        QCoro::Task<> writing = write(std::move(work), QStringLiteral("CartProvider: creating the cart failed"));
        co_await std::move(writing);
    } catch (const firestore::FirestoreError& error) {
        // Stored meanwhile (elsewhere, or by an earlier run): the snapshot brings it.
        if (error.errorCode() != firestore::FirestoreErrorCode::failedPrecondition &&
            error.code() != "already-exists") {
            setError(friendlyErrorMessage(error), failureKind(error) == FailureKind::permissionDenied);
            emit changed();
        }
    } catch (const std::exception&) {
        setError(friendlyErrorMessage(std::current_exception()));
        emit changed();
    }
}

QString CartProvider::accountUnavailableText(const QString& holderError) const
{
    return holderError;
}

QString CartProvider::setupErrorText(const std::exception& error) const
{
    return friendlyErrorMessage(error);
}

void CartProvider::takeListenError(const firestore::FirestoreError& error)
{
    setError(friendlyErrorMessage(error), failureKind(error) == FailureKind::permissionDenied);
}

} // namespace merovin
