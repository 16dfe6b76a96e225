#include "app/models/cart.h"

#include "app/models/present_field.h"

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

[[noreturn]] void wrongKind(const char* key)
{
    throw CartFormatError(std::string("cart value of the wrong kind: ") + key);
}

QString text(const Map& data, const char* key, const QString& fallback = {})
{
    const Value* value = presentField(data, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->isString()) {
        wrongKind(key);
    }
    return QString::fromStdString(value->asString());
}

std::optional<QString> optionalText(const Map& data, const char* key)
{
    if (presentField(data, key) == nullptr) {
        return std::nullopt;
    }
    return text(data, key);
}

double number(const Map& data, const char* key, double fallback)
{
    const Value* value = presentField(data, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->isNumber()) {
        wrongKind(key);
    }
    return value->asNumber();
}

qint64 integer(const Map& data, const char* key, qint64 fallback)
{
    const Value* value = presentField(data, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->isInteger()) {
        wrongKind(key);
    }
    return value->asInteger();
}

// A timestamp, else an epoch-milliseconds number under `legacy`; none otherwise.
std::optional<qint64> dateOf(const Map& data, const char* key, const char* legacy)
{
    if (const Value* value = presentField(data, key); value != nullptr && value->isTimestamp()) {
        return value->asTimestamp().toMillis();
    }
    if (const Value* value = presentField(data, legacy); value != nullptr && value->isNumber()) {
        return qint64(value->asNumber());
    }
    return std::nullopt;
}

Value dateValue(const std::optional<qint64>& ms)
{
    return ms ? Value(firestore::Timestamp::fromMillis(*ms)) : Value();
}

} // namespace

QString cartStatusName(CartStatus status)
{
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
    CartItem item;
    item.productId = text(data, "productId");
    item.productName = text(data, "productName");
    item.productImageUrl = optionalText(data, "productImageUrl");
    item.priceAtAdd = number(data, "priceAtAdd", 0);
    item.currency = text(data, "currency", QStringLiteral("USD"));
    item.quantity = integer(data, "quantity", 1);
    item.subtotal = number(data, "subtotal", 0);
    return item;
}

Map CartItem::toMap() const
{
    Map map;
    map.set("productId", productId.toStdString());
    map.set("productName", productName.toStdString());
    map.set("productImageUrl", productImageUrl ? Value(productImageUrl->toStdString()) : Value());
    map.set("priceAtAdd", priceAtAdd);
    map.set("currency", currency.toStdString());
    map.set("quantity", int64_t(quantity));
    map.set("subtotal", subtotal);
    return map;
}

QString Cart::activeIdOf(const QString& uid)
{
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
    Cart cart;
    cart.id = id;
    cart.userId = text(data, "userId");
    if (const Value* items = presentField(data, "items")) {
        if (!items->isArray()) {
            wrongKind("items");
        }
        for (const Value& line : items->asArray()) {
            if (!line.isMap()) {
                wrongKind("items");
            }
            cart.items.push_back(CartItem::fromMap(line.asMap()));
        }
    }
    cart.createdAtMs = dateOf(data, "createdAt", "created");
    cart.updatedAtMs = dateOf(data, "updatedAt", "updated");
    if (const Value* status = presentField(data, "status"); status != nullptr && status->isString()) {
        cart.status = cartStatusFromName(QString::fromStdString(status->asString()));
    }
    cart.invoiceId = optionalText(data, "invoiceId");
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
    map.set("createdAt", dateValue(createdAtMs));
    map.set("updatedAt", dateValue(updatedAtMs));
    map.set("status", cartStatusName(status).toStdString());
    map.set("invoiceId", invoiceId ? Value(invoiceId->toStdString()) : Value());
    return map;
}

} // namespace merovin
