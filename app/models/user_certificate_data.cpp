#include "app/models/user_certificate_data.h"

#include "app/models/present_field.h"

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
constexpr qint64 kValidBeyondDays = 30;

[[noreturn]] void wrongKind(const char* key, const Value& value)
{
    throw CertificateFormatError(std::string("certificate field '") + key + "' holds " + Value::typeName(value.type()));
}

std::optional<QString> text(const Map& data, const char* key)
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

std::optional<qint64> instant(const Map& data, const char* key)
{
    const Value* value = presentField(data, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->isTimestamp()) {
        wrongKind(key, *value);
    }
    return value->asTimestamp().toMillis();
}

} // namespace

UserCertificateData UserCertificateData::fromMap(const Map& data)
{
    UserCertificateData certificate;
    certificate.companyName = text(data, "companyName");
    certificate.oib = text(data, "oib");
    certificate.validFromMs = instant(data, "validFrom");
    certificate.validUntilMs = instant(data, "validUntil");
    certificate.subject = text(data, "subject");
    certificate.issuer = text(data, "issuer");
    certificate.serialNumber = text(data, "serialNumber");
    certificate.uploadedAtMs = instant(data, "uploadedAt");
    if (const Value* valid = presentField(data, "isValid")) {
        if (!valid->isBoolean()) {
            wrongKind("isValid", *valid);
        }
        certificate.isValid = valid->asBool();
    }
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
    if (nowMs < *certificate.validFromMs) {
        return {CertificateStatus::notYetValid, 0};
    }
    if (nowMs > *certificate.validUntilMs) {
        return {CertificateStatus::expired, 0};
    }
    const qint64 days = certificate.daysUntilExpiration(nowMs).value_or(0);
    if (days > kValidBeyondDays) {
        return {CertificateStatus::valid, 0};
    }
    return {CertificateStatus::expiresSoon, days};
}

} // namespace merovin
