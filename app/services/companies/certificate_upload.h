#pragma once

#include "app/models/user_certificate_data.h"
#include "app/services/auth/authed_http.h"
#include "platform/json/json_fwd.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace merovin {

// The certificate the back end read from an uploaded container.
struct CertificateDetails {
    QString subject;
    QString issuer;
    QString serialNumber;
    QString validFrom;
    QString validTo;
};

// The back end's answer to an upload. The private key and the chain are checked and dropped on arrival:
// nothing here keeps or prints them.
struct Pkcs12Result {
    CertificateDetails details;
    std::optional<QString> mainCertificatePem;
    int chainLength = 0;

    // Throws Error ("certificates", "upload-failed": "Exception: Error parsing PKCS#12 response: ...") for a
    // missing required value or a value of another kind.
    static Pkcs12Result fromJson(const Json& json);
};

// Uploads a PKCS#12 container and its password (sent as given) for the company through `api`: POST
// /company/<id>/fiscalization {p12Base64, password}. Every failure throws "Failed to parse PKCS#12: " and
// its cause (an empty container and a missing company before any request; an answer's error, else its body
// cut to 200 characters). The password is never logged.
QCoro::Task<Pkcs12Result> parsePkcs12(AuthedHttp api, QByteArray bytes, QString password, QString companyId);

} // namespace merovin
