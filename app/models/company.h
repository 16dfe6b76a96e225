#pragma once

#ifndef Q_MOC_RUN // moc cannot parse the value type's constraints
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <optional>

namespace merovin {

// The payment-account modes of a company.
inline const QString kStripeTestMode = QStringLiteral("test");
inline const QString kStripeLiveMode = QStringLiteral("live");

// One company of the account (a document of companies). Immutable; equal by id.
struct Company {
    QString id;
    QString name;
    QString userId;
    qint64 createdMs = 0;
    std::optional<qint64> updatedMs;
    std::optional<firestore::Map> businessInfo;
    std::optional<firestore::Map> fiscalization;
    std::optional<firestore::Map> stripeConnect;

    // Throws DocumentFormatError for a name, userId, created or updated of the wrong kind, or a businessInfo
    // or stripeConnect that is not a map (a fiscalization that is not a map reads as none).
    static Company fromFirestore(const firestore::Map& data, const QString& documentId);

    // businessInfo.legalBusinessName when present, else the name.
    QString legalBusinessName() const;
    std::optional<QString> taxId() const;
    // businessInfo.address.country: the English country name.
    std::optional<QString> country() const;
    std::optional<QString> city() const;

    // The connected account of `mode` ("test" or "live"), none when the mode has none.
    std::optional<QString> connectedAccountId(const QString& mode) const;

    bool operator==(const Company& other) const { return id == other.id; }
};

// Whether a stripeConnect map holds a connected account for `mode` whose charges are enabled.
bool modeTakesPayments(const firestore::Map* stripeConnect, const QString& mode);
// The connected account of `mode` in a stripeConnect map; none when absent or empty.
std::optional<QString> connectedAccountOf(const firestore::Map* stripeConnect, const QString& mode);
// The authorisation error the back end wrote for `mode`: error.<mode> when error is a map, else
// stripeConnectError; none when absent or not a text.
std::optional<QString> connectErrorOf(const firestore::Map* stripeConnect, const QString& mode);

} // namespace merovin
