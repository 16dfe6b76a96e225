/*
 * Converts carts and their lines between structs and Firestore maps, and names a user's active
 * cart document. Reading goes through DocumentFields, with defaults for absent keys; Cart::fromMap
 * hands each entry of `items` to CartItem::fromMap, and toFirestore mirrors this with toMap. Dates
 * are held as epoch milliseconds and written as timestamps. The document id travels apart from the
 * map, so callers pass it to fromMap themselves.
 */
#include "app/models/cart.h"

#include "app/models/document_fields.h"

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

constexpr const char* kCollection = "carts";

// A timestamp, else an epoch-milliseconds number under `legacy`; none otherwise.
std::optional<qint64> dateOf(const DocumentFields& fields, const char* key, const char* legacy)
{
    // A value of another kind under `key` does not throw; the lookup moves on to `legacy`.
    if (const Value* value = fields.present(key); value != nullptr && value->isTimestamp()) {
        return value->asTimestamp().toMillis();
    }
    if (const Value* value = fields.present(legacy); value != nullptr && value->isNumber()) {
        return qint64(value->asNumber());
    }
    return std::nullopt;
}

Value dateValue(const std::optional<qint64>& ms)
{
    // An undated cart gets an explicit null, so the key is still written.
    return ms ? Value(firestore::Timestamp::fromMillis(*ms)) : Value();
}

} // namespace

QString cartStatusName(CartStatus status)
{
    // These names are the stored form and must match cartStatusFromName, or a saved status would
    // read back as active.
    switch (status) {
    case CartStatus::checkedOut:
        return QStringLiteral("checkedOut");
    case CartStatus::abandoned:
        return QStringLiteral("abandoned");
    case CartStatus::active:
        break;
    }
    return QStringLiteral("active");
}

CartStatus cartStatusFromName(const QString& name)
{
    if (name == QLatin1String("checkedOut")) {
        return CartStatus::checkedOut;
    }
    if (name == QLatin1String("abandoned")) {
        return CartStatus::abandoned;
    }
    return CartStatus::active;
}

CartItem CartItem::fromMap(const Map& data)
{
    const DocumentFields fields(kCollection, data, "items[]");
    CartItem item;
    item.productId = fields.text("productId").value_or(QString());
    item.productName = fields.text("productName").value_or(QString());
    item.productImageUrl = fields.text("productImageUrl");
    item.priceAtAdd = fields.number("priceAtAdd").value_or(0);
    item.currency = fields.text("currency").value_or(QStringLiteral("USD"));
    item.quantity = fields.integer("quantity").value_or(1);
    // The subtotal is taken as stored, not worked out from price and quantity.
    item.subtotal = fields.number("subtotal").value_or(0);
    return item;
}

Map CartItem::toMap() const
{
    Map map;
    map.set("productId", productId.toStdString());
    map.set("productName", productName.toStdString());
    // No image is written as null rather than by leaving the key out.
    map.set("productImageUrl", productImageUrl ? Value(productImageUrl->toStdString()) : Value());
    map.set("priceAtAdd", priceAtAdd);
    map.set("currency", currency.toStdString());
    // qint64 and int64_t can be distinct types of equal width, so the cast names the exact one.
    map.set("quantity", int64_t(quantity));
    map.set("subtotal", subtotal);
    return map;
}

QString Cart::activeIdOf(const QString& uid)
{
    // The id follows from the user alone, "u42" giving "u42_active", so a user has one active cart
    // document and no query is needed to find it.
    return uid + QStringLiteral("_active");
}

Cart Cart::emptyFor(const QString& uid, qint64 nowMs)
{
    Cart cart;
    cart.id = activeIdOf(uid);
    cart.userId = uid;
    cart.createdAtMs = nowMs;
    cart.updatedAtMs = nowMs;
    return cart;
}

Cart Cart::fromMap(const Map& data, const QString& id)
{
    const DocumentFields fields(kCollection, data);
    Cart cart;
    cart.id = id;
    cart.userId = fields.text("userId").value_or(QString());
    // Without an `items` array the cart simply has no lines; otherwise they keep their stored
    // order.
    if (const firestore::Array* items = fields.array("items")) {
        for (const Value& line : *items) {
            if (!line.isMap()) {
                // Reported before asMap is called on a value that is not a map.
                fields.wrongKind("items[]", line);
            }
            cart.items.push_back(CartItem::fromMap(line.asMap()));
        }
    }
    cart.createdAtMs = dateOf(fields, "createdAt", "created");
    cart.updatedAtMs = dateOf(fields, "updatedAt", "updated");
    // Read leniently, unlike the text fields: a missing or non-text status leaves the cart active.
    if (const Value* status = fields.present("status"); status != nullptr && status->isString()) {
        cart.status = cartStatusFromName(QString::fromStdString(status->asString()));
    }
    cart.invoiceId = fields.text("invoiceId");
    return cart;
}

Map Cart::toFirestore() const
{
    firestore::Array lines;
    for (const CartItem& item : items) {
        lines.push_back(Value(item.toMap()));
    }
    Map map;
    map.set("userId", userId.toStdString());
    map.set("items", Value(std::move(lines)));
    // Only the current keys are written, so a cart read from `created` and `updated` is saved with
    // timestamps under the new names.
    map.set("createdAt", dateValue(createdAtMs));
    map.set("updatedAt", dateValue(updatedAtMs));
    map.set("status", cartStatusName(status).toStdString());
    map.set("invoiceId", invoiceId ? Value(invoiceId->toStdString()) : Value());
    return map;
}

} // namespace merovin
