#pragma once

#ifndef Q_MOC_RUN // moc cannot parse the value type's constraints
#include "platform/json/document_value.h"
#endif

#include <QList>
#include <QString>
#include <optional>

namespace merovin {

// The tax authority's confirmation of an invoice.
struct Fiscalization {
    QString jir;
    QString zki;
    std::optional<QString> qrLink;

    // Throws DocumentFormatError for a value of the wrong kind.
    static Fiscalization fromMap(const firestore::Map& data);
};

// One line of an invoice; amounts are stored in cents and held in currency units.
struct InvoiceItem {
    QString description;
    qint64 quantity = 1;
    double unitPrice = 0;
    double basePrice = 0;
    double vatAmount = 0;
    double vatRate = 0;
    bool priceIncludesVat = true;
    double totalAmount = 0;

    // Throws DocumentFormatError for a value of the wrong kind; a real quantity is truncated toward zero.
    static InvoiceItem fromMap(const firestore::Map& data);
};

// One issued invoice (a document of invoices); a cancellation is an invoice marked isStorno. Immutable.
struct FiscalizedInvoice {
    QString id;
    QString invoiceNumber;
    qint64 sequentialNumber = 0;
    QString businessLocationLabel;
    QString cashRegisterLabel;
    QString userId;
    std::optional<QString> companyId;
    std::optional<QString> locationId;
    std::optional<QString> templateId;
    std::optional<QString> memberId;
    QString sessionId;
    QString customerId;
    QString customerName;
    double amount = 0;
    QString currency = QStringLiteral("EUR");
    Fiscalization fiscalization;
    QString storagePath;
    // Epoch ms of issue: createdAt, else the created stamp; none when the document holds neither.
    std::optional<qint64> createdAtMs;
    qint64 created = 0;
    bool isStorno = false;
    std::optional<QString> stornoInvoiceId;
    std::optional<QString> originalInvoiceId;
    std::optional<QString> originalInvoiceNumber;
    QList<InvoiceItem> items;

    // Throws DocumentFormatError for a present value of another kind than the document's own.
    static FiscalizedInvoice fromFirestore(const firestore::Map& data, const QString& documentId);

    bool isFiscalized() const { return !fiscalization.jir.isEmpty(); }
    // Neither a cancellation nor already cancelled.
    bool canCreateStorno() const { return !isStorno && !stornoInvoiceId; }
};

} // namespace merovin
