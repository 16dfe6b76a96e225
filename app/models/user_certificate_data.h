#pragma once

#ifndef Q_MOC_RUN // moc cannot parse the value type's constraints
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <optional>

namespace merovin {

// The largest certificate container a company picks; a real one holds a few kilobytes.
inline constexpr qint64 kCertificateFileLimitBytes = 1024 * 1024;

// The fiscal certificate summary the back end stores on a company (its fiscalization map). Dates are epoch ms.
struct UserCertificateData {
    std::optional<QString> companyName;
    std::optional<QString> oib;
    std::optional<qint64> validFromMs;
    std::optional<qint64> validUntilMs;
    std::optional<QString> subject;
    std::optional<QString> issuer;
    std::optional<QString> serialNumber;
    std::optional<qint64> uploadedAtMs;
    bool isValid = false;

    // Reads a company's fiscalization map; throws DocumentFormatError for a present value of another kind
    // (dates are timestamps).
    static UserCertificateData fromMap(const firestore::Map& data);

    // Whole 24-hour days from `nowMs` to validUntil, truncated toward zero; none without validUntil.
    std::optional<qint64> daysUntilExpiration(qint64 nowMs) const;
    // isValid, both dates present and `nowMs` strictly between them.
    bool isCurrentlyValid(qint64 nowMs) const;
};

// What the certificate's status line says.
enum class CertificateStatus { noCertificate, notYetValid, expired, valid, expiresSoon, invalidData };

struct CertificateStatusLine {
    CertificateStatus status = CertificateStatus::noCertificate;
    qint64 days = 0; // for expiresSoon
    bool operator==(const CertificateStatusLine&) const = default;
};

// Not valid: no certificate; with both dates: not yet valid, expired, valid beyond 30 days, else expiring in
// `days`; otherwise invalid data.
CertificateStatusLine certificateStatusOf(const UserCertificateData& certificate, qint64 nowMs);

} // namespace merovin
