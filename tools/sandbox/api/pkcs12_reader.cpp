/*
 * Turns a password-protected PKCS#12 container into plain strings and times, and builds
 * self-signed containers of the same kind. readPkcs12 parses the DER bytes, then runs the main
 * certificate and each chain certificate through summaryOf, which reads the names, serial number,
 * validity and PEM text. Most OpenSSL objects sit in unique_ptr wrappers, so early returns release
 * them; the few raw ones are freed by hand. No state is kept between calls.
 */
#include "tools/sandbox/api/pkcs12_reader.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <ctime>
#include <memory>
#include <regex>

namespace merovin::sandbox {

namespace {

// The free function is part of the type, so each alias below releases its object with the matching
// OpenSSL call and stores no function pointer.
template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using BioPtr = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, Freer<PKCS12, PKCS12_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Freer<X509, X509_free>>;

std::string bioText(BIO* bio)
{
    char* data = nullptr;
    // The pointer still belongs to the BIO, so the bytes are copied out before the BIO goes. The
    // size is explicit, which keeps zero bytes in DER output intact.
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

std::string nameText(const X509_NAME* name)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // Without ESC_MSB, letters beyond ASCII stay readable UTF-8 instead of turning into escapes
    // such as \C4\8D.
    X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    return bioText(bio.get());
}

std::string entryOf(const X509_NAME* name, int nid)
{
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0) {
        return {};
    }
    const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char* utf8 = nullptr;
    // OpenSSL allocates the UTF-8 buffer here, and it must go back through OPENSSL_free once
    // copied.
    const int length = ASN1_STRING_to_UTF8(&utf8, value);
    if (length < 0) {
        return {};
    }
    std::string text(reinterpret_cast<char*>(utf8), static_cast<std::size_t>(length));
    OPENSSL_free(utf8);
    return text;
}

int64_t epochMs(const ASN1_TIME* time)
{
    std::tm parts{};
    if (ASN1_TIME_to_tm(time, &parts) != 1) {
        return 0;
    }
    // The parts are in UTC, so timegm is needed; mktime would shift them by the local zone.
    return static_cast<int64_t>(timegm(&parts)) * 1000;
}

CertificateSummary summaryOf(X509* certificate)
{
    CertificateSummary summary;
    const X509_NAME* subject = X509_get_subject_name(certificate);
    summary.subject = nameText(subject);
    summary.issuer = nameText(X509_get_issuer_name(certificate));
    // A serial number can be longer than a 64-bit integer, so it goes through a BIGNUM to hex: 255
    // becomes "FF".
    BIGNUM* serial = ASN1_INTEGER_to_BN(X509_get0_serialNumber(certificate), nullptr);
    if (serial != nullptr) {
        char* hex = BN_bn2hex(serial);
        summary.serialNumber = hex != nullptr ? hex : "";
        OPENSSL_free(hex);
        BN_free(serial);
    }
    summary.validFromMs = epochMs(X509_get0_notBefore(certificate));
    summary.validUntilMs = epochMs(X509_get0_notAfter(certificate));
    summary.organization = entryOf(subject, NID_organizationName);
    if (summary.organization.empty()) {
        summary.organization = entryOf(subject, NID_commonName);
    }
    std::smatch digits;
    // The guards on both sides demand a run of exactly 11 digits: "HR12345678901" yields
    // 12345678901, a run of 12 yields nothing. The first match in the subject wins.
    if (std::regex_search(summary.subject, digits, std::regex("(?:^|[^0-9])([0-9]{11})(?:[^0-9]|$)"))) {
        summary.oib = digits[1].str();
    }
    BioPtr pem(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(pem.get(), certificate);
    summary.pem = bioText(pem.get());
    return summary;
}

} // namespace

std::optional<Pkcs12Contents> readPkcs12(const QByteArray& der, const std::string& password)
{
    if (der.isEmpty()) {
        return std::nullopt;
    }
    BioPtr bio(BIO_new_mem_buf(der.constData(), static_cast<int>(der.size())));
    Pkcs12Ptr container(d2i_PKCS12_bio(bio.get(), nullptr));
    if (!container) {
        return std::nullopt;
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    if (PKCS12_parse(container.get(), password.c_str(), &key, &certificate, &chain) != 1) {
        return std::nullopt;
    }
    KeyPtr keyOwner(key);
    X509Ptr certificateOwner(certificate);
    std::optional<Pkcs12Contents> contents;
    // A parse can succeed on a container that lacks the key or the certificate, so both are
    // checked.
    if (key != nullptr && certificate != nullptr) {
        contents.emplace();
        contents->certificate = summaryOf(certificate);
        for (int i = 0; chain != nullptr && i < sk_X509_num(chain); ++i) {
            contents->chain.push_back(summaryOf(sk_X509_value(chain, i)));
        }
    }
    // Frees the stack together with its certificates, which the loop above only borrowed. A null
    // chain is fine.
    sk_X509_pop_free(chain, X509_free);
    return contents;
}

QByteArray makeTestPkcs12(const std::string& organization, const std::string& oib, int64_t fromMs, int64_t untilMs,
                          const std::string& password)
{
    KeyPtr key(EVP_RSA_gen(2048));
    X509Ptr certificate(X509_new());
    // Versions count from zero, so 2 means X.509 v3.
    X509_set_version(certificate.get(), 2);
    // The start second modulo a billion: 1'700'000'000'000 ms gives serial 700000000.
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), static_cast<long>(fromMs / 1000 % 1'000'000'000));
    ASN1_TIME_set(X509_getm_notBefore(certificate.get()), static_cast<time_t>(fromMs / 1000));
    ASN1_TIME_set(X509_getm_notAfter(certificate.get()), static_cast<time_t>(untilMs / 1000));
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    const auto add = [name](const char* field, const std::string& value) {
        X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(value.c_str()),
                                   -1, -1, 0);
    };
    add("C", "HR");
    add("O", organization);
    add("CN", organization + " " + oib);
    // Issuer equals subject, so this follows the name entries. Signing comes last because the
    // signature covers all fields set before it.
    X509_set_issuer_name(certificate.get(), name);
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    Pkcs12Ptr container(
        PKCS12_create(password.c_str(), organization.c_str(), key.get(), certificate.get(), nullptr, 0, 0, 0, 0, 0));
    if (!container) {
        return {};
    }
    BioPtr bio(BIO_new(BIO_s_mem()));
    i2d_PKCS12_bio(bio.get(), container.get());
    const std::string bytes = bioText(bio.get());
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace merovin::sandbox
