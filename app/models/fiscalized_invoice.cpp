#include "app/models/fiscalized_invoice.h"

#include "app/models/present_field.h"

#include <cmath>

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

[[noreturn]] void wrongKind(const char* key, const Value& value)
{
    throw InvoiceFormatError(std::string("invoice field '") + key + "' holds " + Value::typeName(value.type()));
}

std::optional<QString> optionalText(const Map& data, const char* key)
{
    const Value* value = presentField(data, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->isString()) {
        wrongKind(key, *value);
    }
    return QString::fromStdString(value->asString());
}

QString text(const Map& data, const char* key)
{
    return optionalText(data, key).value_or(QString());
}

double number(const Map& data, const char* key, double fallback = 0)
{
    const Value* value = presentField(data, key);
    if (!value) {
        return fallback;
    }
    if (!value->isNumber()) {
        wrongKind(key, *value);
    }
    return value->asNumber();
}

double cents(const Map& data, const char* key)
{
    return number(data, key) / 100.0;
}

qint64 integer(const Map& data, const char* key)
{
    const Value* value = presentField(data, key);
    if (!value) {
        return 0;
    }
    if (!value->isInteger()) {
        wrongKind(key, *value);
    }
    return value->asInteger();
}

bool flag(const Map& data, const char* key, bool fallback)
{
    const Value* value = presentField(data, key);
    if (!value) {
        return fallback;
    }
    if (!value->isBoolean()) {
        wrongKind(key, *value);
    }
    return value->asBool();
}

const Map* map(const Map& data, const char* key)
{
    const Value* value = presentField(data, key);
    if (!value) {
        return nullptr;
    }
    if (!value->isMap()) {
        wrongKind(key, *value);
    }
    return &value->asMap();
}

// Any stored value in its text form, upper-cased; EUR when absent.
QString currencyCode(const Map& data)
{
    const Value* value = presentField(data, "currency");
    if (!value) {
        return QStringLiteral("EUR");
    }
    QString code;
    if (value->isString()) {
        code = QString::fromStdString(value->asString());
    } else if (value->isInteger()) {
        code = QString::number(value->asInteger());
    } else if (value->isDouble()) {
        code = QString::number(value->asDouble(), 'g', 17);
    } else if (value->isBoolean()) {
        code = value->asBool() ? QStringLiteral("true") : QStringLiteral("false");
    } else {
        return QStringLiteral("EUR");
    }
    return code.toUpper();
}

std::optional<qint64> issuedAt(const Map& data)
{
    const Value* value = presentField(data, "createdAt");
    if (value) {
        if (!value->isTimestamp()) {
            wrongKind("createdAt", *value);
        }
        return value->asTimestamp().toMillis();
    }
    const qint64 created = integer(data, "created");
    return created > 0 ? std::optional<qint64>(created) : std::nullopt;
}

QList<InvoiceItem> itemsOf(const Map& data)
{
    QList<InvoiceItem> result;
    const Value* value = presentField(data, "items");
    if (!value) {
        return result;
    }
    if (!value->isArray()) {
        wrongKind("items", *value);
    }
    for (const Value& element : value->asArray()) {
        if (!element.isMap()) {
            wrongKind("items[]", element);
        }
        result.append(InvoiceItem::fromMap(element.asMap()));
    }
    return result;
}

} // namespace

Fiscalization Fiscalization::fromMap(const Map& data)
{
    return Fiscalization{text(data, "jir"), text(data, "zki"), optionalText(data, "qrLink")};
}

InvoiceItem InvoiceItem::fromMap(const Map& data)
{
    InvoiceItem item;
    item.description = text(data, "description");
    item.quantity = static_cast<qint64>(std::trunc(number(data, "quantity", 1)));
    item.unitPrice = number(data, "unitPrice");
    item.basePrice = cents(data, "basePrice");
    item.vatAmount = cents(data, "vatAmount");
    item.vatRate = number(data, "vatRate");
    item.priceIncludesVat = flag(data, "priceIncludesVat", true);
    item.totalAmount = cents(data, "totalAmount");
    return item;
}

FiscalizedInvoice FiscalizedInvoice::fromFirestore(const Map& data, const QString& documentId)
{
    FiscalizedInvoice invoice;
    invoice.id = documentId;
    invoice.invoiceNumber = text(data, "invoiceNumber");
    invoice.sequentialNumber = integer(data, "sequentialNumber");
    invoice.businessLocationLabel = text(data, "businessLocationLabel");
    invoice.cashRegisterLabel = text(data, "cashRegisterLabel");
    invoice.userId = text(data, "userId");
    invoice.companyId = optionalText(data, "companyId");
    invoice.locationId = optionalText(data, "locationId");
    invoice.templateId = optionalText(data, "templateId");
    invoice.memberId = optionalText(data, "memberId");
    invoice.sessionId = text(data, "sessionId");
    invoice.customerId = text(data, "customerId");
    invoice.customerName = text(data, "customerName");
    invoice.amount = number(data, "amount");
    invoice.currency = currencyCode(data);
    if (const Map* fiscal = map(data, "fiscalization")) {
        invoice.fiscalization = Fiscalization::fromMap(*fiscal);
    }
    invoice.storagePath = text(data, "storagePath");
    invoice.created = integer(data, "created");
    invoice.createdAtMs = issuedAt(data);
    invoice.isStorno = flag(data, "isStorno", false);
    invoice.stornoInvoiceId = optionalText(data, "stornoInvoiceId");
    invoice.originalInvoiceId = optionalText(data, "originalInvoiceId");
    invoice.originalInvoiceNumber = optionalText(data, "originalInvoiceNumber");
    invoice.items = itemsOf(data);
    return invoice;
}

} // namespace merovin
