/*
 * Turns a company's fiscalization map into a certificate summary and judges that summary against a
 * time the caller passes in. Nothing here reads the clock, so the same inputs give the same
 * answer. The status line builds on the day count, while isCurrentlyValid tests the dates by
 * itself.
 */
#include "app/models/user_certificate_data.h"

#include "app/models/document_fields.h"

namespace merovin {

using firestore::Map;

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
constexpr qint64 kValidBeyondDays = 30;

} // namespace

UserCertificateData UserCertificateData::fromMap(const Map& data)
{
    const DocumentFields fields("companies", data, "fiscalization");
    UserCertificateData certificate;
    certificate.companyName = fields.text("companyName");
    certificate.oib = fields.text("oib");
    certificate.validFromMs = fields.timestampMs("validFrom");
    certificate.validUntilMs = fields.timestampMs("validUntil");
    certificate.subject = fields.text("subject");
    certificate.issuer = fields.text("issuer");
    certificate.serialNumber = fields.text("serialNumber");
    certificate.uploadedAtMs = fields.timestampMs("uploadedAt");
    // A missing flag reads as false, which certificateStatusOf reports as noCertificate whatever
    // the dates say.
    certificate.isValid = fields.flag("isValid").value_or(false);
    return certificate;
}

std::optional<qint64> UserCertificateData::daysUntilExpiration(qint64 nowMs) const
{
    if (!validUntilMs) {
        return std::nullopt;
    }
    return (*validUntilMs - nowMs) / kDayMs;
}

bool UserCertificateData::isCurrentlyValid(qint64 nowMs) const
{
    return isValid && validFromMs && validUntilMs && nowMs > *validFromMs && nowMs < *validUntilMs;
}

CertificateStatusLine certificateStatusOf(const UserCertificateData& certificate, qint64 nowMs)
{
    if (!certificate.isValid) {
        return {CertificateStatus::noCertificate, 0};
    }
    if (!certificate.validFromMs || !certificate.validUntilMs) {
        return {CertificateStatus::invalidData, 0};
    }
    // The order matters: both dates are known to be present from here on. A time equal to either
    // bound passes both checks, unlike in isCurrentlyValid.
    if (nowMs < *certificate.validFromMs) {
        return {CertificateStatus::notYetValid, 0};
    }
    if (nowMs > *certificate.validUntilMs) {
        return {CertificateStatus::expired, 0};
    }
    const qint64 days = certificate.daysUntilExpiration(nowMs).value_or(0);
    // Days are whole, so 30 days and 23 hours left gives 30 and expiresSoon; 31 full days gives
    // valid.
    if (days > kValidBeyondDays) {
        return {CertificateStatus::valid, 0};
    }
    return {CertificateStatus::expiresSoon, days};
}

} // namespace merovin
