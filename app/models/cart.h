#pragma once

#ifndef Q_MOC_RUN // moc cannot parse the value type's constraints
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

enum class CartStatus { active, checkedOut, abandoned };

QString cartStatusName(CartStatus status);
// Any text other than the three names reads as active.
CartStatus cartStatusFromName(const QString& name);

// One line of a cart: a product with the unit price it was added at.
struct CartItem {
    QString productId;
    QString productName;
    std::optional<QString> productImageUrl;
    double priceAtAdd = 0;
    QString currency = QStringLiteral("USD");
    qint64 quantity = 1;
    double subtotal = 0;

    // Throws DocumentFormatError for a present value of another kind.
    static CartItem fromMap(const firestore::Map& data);
    firestore::Map toMap() const;
    bool operator==(const CartItem&) const = default;
};

// A user's active cart, the document carts/<uid>_active.
struct Cart {
    QString id;
    QString userId;
    std::vector<CartItem> items;
    // createdAt (else the epoch milliseconds of `created`), none when undated; updatedAt likewise.
    std::optional<qint64> createdAtMs;
    std::optional<qint64> updatedAtMs;
    CartStatus status = CartStatus::active;
    std::optional<QString> invoiceId;

    // The cart document id of a user.
    static QString activeIdOf(const QString& uid);
    // A new empty active cart of the user, dated `nowMs`.
    static Cart emptyFor(const QString& uid, qint64 nowMs);
    // Throws DocumentFormatError for a present value of another kind (the dates and status excepted).
    static Cart fromMap(const firestore::Map& data, const QString& id);
    // Every key, the dates as timestamps (null when undated), the status by name.
    firestore::Map toFirestore() const;
    bool operator==(const Cart&) const = default;
};

} // namespace merovin
