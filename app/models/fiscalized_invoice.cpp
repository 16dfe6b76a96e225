/*
 * Builds invoice values from stored document maps. FiscalizedInvoice::fromFirestore reads the
 * top-level fields and hands the nested maps to Fiscalization::fromMap and, through itemsOf, to
 * InvoiceItem::fromMap. Reads go through DocumentFields, and absent fields become either defaults
 * or empty optionals.
 */
#include "app/models/fiscalized_invoice.h"

#include "app/models/document_fields.h"

#include <cmath>

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

constexpr const char* kCollection = "invoices";

// A stored 1250 becomes 12.5, and an absent amount becomes 0.
double cents(const DocumentFields& fields, const char* key)
{
    return fields.number(key).value_or(0) / 100.0;
}

// Any stored value in its text form, upper-cased; EUR when absent.
QString currencyCode(const DocumentFields& fields)
{
    const Value* value = fields.present("currency");
    if (!value) {
        return QStringLiteral("EUR");
    }
    QString code;
    if (value->isString()) {
        code = QString::fromStdString(value->asString());
    } else if (value->isInteger()) {
        code = QString::number(value->asInteger());
    } else if (value->isDouble()) {
        // Seventeen significant digits are enough to identify a double exactly.
        code = QString::number(value->asDouble(), 'g', 17);
    } else if (value->isBoolean()) {
        code = value->asBool() ? QStringLiteral("true") : QStringLiteral("false");
    } else {
        // A present value of a kind without a plain text form, such as a map or an array, also
        // counts as EUR.
        return QStringLiteral("EUR");
    }
    return code.toUpper();
}

// A createdAt timestamp wins over the `created` number. A `created` of zero or less counts as no
// date, which leaves the invoice undated, and invoiceMonthsOf then skips it.
std::optional<qint64> issuedAt(const DocumentFields& fields)
{
    if (const std::optional<qint64> createdAt = fields.timestampMs("createdAt")) {
        return createdAt;
    }
    const qint64 created = fields.integer("created").value_or(0);
    return created > 0 ? std::optional<qint64>(created) : std::nullopt;
}

QList<InvoiceItem> itemsOf(const DocumentFields& fields)
{
    QList<InvoiceItem> result;
    const firestore::Array* items = fields.array("items");
    if (!items) {
        return result;
    }
    for (const Value& element : *items) {
        // The kind is checked before asMap, which needs a map element. Items keep their stored
        // order.
        if (!element.isMap()) {
            fields.wrongKind("items[]", element);
        }
        result.append(InvoiceItem::fromMap(element.asMap()));
    }
    return result;
}

} // namespace

Fiscalization Fiscalization::fromMap(const Map& data)
{
    const DocumentFields fields(kCollection, data, "fiscalization");
    return Fiscalization{fields.text("jir").value_or(QString()), fields.text("zki").value_or(QString()),
                         fields.text("qrLink")};
}

InvoiceItem InvoiceItem::fromMap(const Map& data)
{
    const DocumentFields fields(kCollection, data, "items[]");
    InvoiceItem item;
    item.description = fields.text("description").value_or(QString());
    // A stored 2.9 becomes 2 and -2.9 becomes -2; a line without a quantity counts as one piece.
    item.quantity = static_cast<qint64>(std::trunc(fields.number("quantity").value_or(1)));
    // The unit price is taken as stored, whereas the base price, VAT and total below are divided
    // by 100.
    item.unitPrice = fields.number("unitPrice").value_or(0);
    item.basePrice = cents(fields, "basePrice");
    item.vatAmount = cents(fields, "vatAmount");
    item.vatRate = fields.number("vatRate").value_or(0);
    item.priceIncludesVat = fields.flag("priceIncludesVat").value_or(true);
    item.totalAmount = cents(fields, "totalAmount");
    return item;
}

FiscalizedInvoice FiscalizedInvoice::fromFirestore(const Map& data, const QString& documentId)
{
    const DocumentFields fields(kCollection, data);
    const auto text = [&fields](const char* key) { return fields.text(key).value_or(QString()); };
    FiscalizedInvoice invoice;
    invoice.id = documentId;
    invoice.invoiceNumber = text("invoiceNumber");
    invoice.sequentialNumber = fields.integer("sequentialNumber").value_or(0);
    invoice.businessLocationLabel = text("businessLocationLabel");
    invoice.cashRegisterLabel = text("cashRegisterLabel");
    invoice.userId = text("userId");
    // These ids stay optional because absence has a meaning: invoiceReportOf uses the account's
    // VAT flag for an invoice without a company, and canCreateStorno tests whether stornoInvoiceId
    // is there.
    invoice.companyId = fields.text("companyId");
    invoice.locationId = fields.text("locationId");
    invoice.templateId = fields.text("templateId");
    invoice.memberId = fields.text("memberId");
    invoice.sessionId = text("sessionId");
    invoice.customerId = text("customerId");
    invoice.customerName = text("customerName");
    invoice.amount = fields.number("amount").value_or(0);
    invoice.currency = currencyCode(fields);
    // Without this map the confirmation keeps its empty strings, so isFiscalized returns false.
    if (const Map* fiscal = fields.map("fiscalization")) {
        invoice.fiscalization = Fiscalization::fromMap(*fiscal);
    }
    invoice.storagePath = text("storagePath");
    // This keeps the raw number, 0 when absent; createdAtMs is the resolved date that month
    // grouping uses.
    invoice.created = fields.integer("created").value_or(0);
    invoice.createdAtMs = issuedAt(fields);
    invoice.isStorno = fields.flag("isStorno").value_or(false);
    invoice.stornoInvoiceId = fields.text("stornoInvoiceId");
    invoice.originalInvoiceId = fields.text("originalInvoiceId");
    invoice.originalInvoiceNumber = fields.text("originalInvoiceNumber");
    invoice.items = itemsOf(fields);
    return invoice;
}

} // namespace merovin
