#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace merovin::sandbox {

// One certificate of a container, as the upload answers it.
struct CertificateSummary {
    std::string subject;
    std::string issuer;
    std::string serialNumber;
    int64_t validFromMs = 0;
    int64_t validUntilMs = 0;
    std::string organization; // O, else CN
    std::string oib;          // the 11 digits named in the subject, else empty
    std::string pem;
};

struct Pkcs12Contents {
    CertificateSummary certificate;
    std::vector<CertificateSummary> chain;
};

// Opens a PKCS#12 container with its password; none when it does not open (not a container, wrong password,
// no certificate). The private key is checked to be there and is not kept.
std::optional<Pkcs12Contents> readPkcs12(const QByteArray& der, const std::string& password);

// A throwaway container with a self-signed certificate for `subject` fields, valid from `fromMs` to `untilMs`
// (tests and the demo).
QByteArray makeTestPkcs12(const std::string& organization, const std::string& oib, int64_t fromMs, int64_t untilMs,
                          const std::string& password);

} // namespace merovin::sandbox
