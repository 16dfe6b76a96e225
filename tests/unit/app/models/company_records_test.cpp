/*
 * Checks how a company record and its certificate summary are read from stored maps, and what is
 * derived from them. The readers fill in defaults for absent fields but fail on most values of the
 * wrong kind. Certificate cases are built as maps and sent through the real reader, with dates set
 * relative to one fixed current time that is passed in, so the results do not depend on the clock.
 */
#include "app/models/company.h"
#include "app/models/user_certificate_data.h"
#include "tests/support/malformed_documents.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using firestore::Map;
using firestore::Timestamp;
using firestore::Value;

// The LL suffix keeps the products 64-bit: the 365 days used below are 31,536,000,000 ms, more
// than a 32-bit integer holds.
constexpr qint64 kHourMs = 60LL * 60 * 1000;
constexpr qint64 kDayMs = 24 * kHourMs;
constexpr qint64 kNow = 1'800'000'000'000;

TEST(CompanyReader, ReadsDefaultsAndRefusesValuesOfTheWrongKind)
{
    const Company bare = Company::fromFirestore(Map{}, QStringLiteral("c1"));
    EXPECT_EQ(bare.id, QStringLiteral("c1"));
    EXPECT_TRUE(bare.name.isEmpty());
    // A missing creation time reads as 0 while a missing update time stays empty, so only the
    // latter can be told apart from a stored zero.
    EXPECT_EQ(bare.createdMs, 0);
    EXPECT_FALSE(bare.updatedMs.has_value());
    EXPECT_TRUE(bare.legalBusinessName().isEmpty()) << "falls back to the empty name";

    // Each entry pairs a field path with a map that holds the wrong kind under that field: a
    // number for the name, text for the others. The lambda is the read that has to fail.
    test::expectMalformed("companies",
                          {
                              {"name", Map{{"name", int64_t{3}}}},
                              {"created", Map{{"created", "text"}}},
                              {"businessInfo", Map{{"businessInfo", "text"}}},
                              {"updated", Map{{"updated", "text"}}},
                          },
                          [](const Map& data) { Company::fromFirestore(data, QStringLiteral("c")); });
    // A summary that is not a map reads as no certificate.
    EXPECT_FALSE(Company::fromFirestore(Map{{"fiscalization", "x"}}, QStringLiteral("c")).fiscalization);
}

TEST(CompanyReader, DerivedValuesComeFromTheBusinessData)
{
    const Company company =
        Company::fromFirestore(Map{{"name", "Kavana"},
                                   {"updated", int64_t{5}},
                                   {"businessInfo", Map{{"legalBusinessName", "Kavana d.o.o."},
                                                        {"taxId", "69435151530"},
                                                        {"address", Map{{"city", "Zagreb"}, {"country", "Croatia"}}}}}},
                               QStringLiteral("c"));
    EXPECT_EQ(company.legalBusinessName(), QStringLiteral("Kavana d.o.o."));
    EXPECT_EQ(company.taxId(), QStringLiteral("69435151530"));
    EXPECT_EQ(company.country(), QStringLiteral("Croatia"));
    EXPECT_EQ(company.updatedMs, 5);
}

TEST(CompanyConnection, ErrorsPerModeOrOneForBoth)
{
    // A per-mode error map takes precedence over the single error: with an entry for live only,
    // test has no error and does not fall back to "ignored".
    const Map perMode{{"error", Map{{"live", "refused"}}}, {"stripeConnectError", "ignored"}};
    EXPECT_EQ(connectErrorOf(&perMode, QStringLiteral("live")), QStringLiteral("refused"));
    EXPECT_FALSE(connectErrorOf(&perMode, QStringLiteral("test")).has_value()) << "the other mode's error";
    const Map single{{"stripeConnectError", "both"}};
    EXPECT_EQ(connectErrorOf(&single, QStringLiteral("test")), QStringLiteral("both"));
    // An empty account id counts as not connected.
    const Map empty{{"test", Map{{"connectedAccountId", ""}}}};
    EXPECT_FALSE(connectedAccountOf(&empty, QStringLiteral("test")).has_value());
}

// Builds a summary through fromMap, so the cases also cover the reading of timestamps. An absent
// date leaves its key out of the map instead of storing a null.
UserCertificateData certificate(bool valid, std::optional<qint64> from, std::optional<qint64> until)
{
    Map data{{"isValid", valid}};
    if (from) {
        data.set("validFrom", Value(Timestamp::fromMillis(*from)));
    }
    if (until) {
        data.set("validUntil", Value(Timestamp::fromMillis(*until)));
    }
    return UserCertificateData::fromMap(data);
}

TEST(CertificateSummary, StatusOverValidityAndDates)
{
    struct Case {
        const char* name;
        UserCertificateData data;
        CertificateStatusLine expected;
        bool current;
    };
    // The validity flag is decisive: false gives noCertificate even between good dates. A
    // remaining span of 20 days is reported as expiring soon with its day count, while 90 and 365
    // days are plainly valid with a count of 0. Both bounds are exclusive for isCurrentlyValid but
    // not for the status, so exactly at validFrom the status is valid while the certificate is not
    // yet current.
    const std::vector<Case> cases{
        {"20 days left",
         certificate(true, kNow - kDayMs, kNow + 20 * kDayMs),
         {CertificateStatus::expiresSoon, 20},
         true},
        {"a year left", certificate(true, kNow - kDayMs, kNow + 365 * kDayMs), {CertificateStatus::valid, 0}, true},
        {"expired", certificate(true, kNow - 9 * kDayMs, kNow - kDayMs), {CertificateStatus::expired, 0}, false},
        {"not yet", certificate(true, kNow + kDayMs, kNow + 9 * kDayMs), {CertificateStatus::notYetValid, 0}, false},
        {"not valid with dates",
         certificate(false, kNow - kDayMs, kNow + kDayMs),
         {CertificateStatus::noCertificate, 0},
         false},
        {"no dates", certificate(true, std::nullopt, std::nullopt), {CertificateStatus::invalidData, 0}, false},
        {"at validFrom", certificate(true, kNow, kNow + 90 * kDayMs), {CertificateStatus::valid, 0}, false},
        {"at validUntil", certificate(true, kNow - kDayMs, kNow), {CertificateStatus::expiresSoon, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(certificateStatusOf(c.data, kNow), c.expected) << c.name;
        EXPECT_EQ(c.data.isCurrentlyValid(kNow), c.current) << c.name;
    }
}

TEST(CertificateSummary, DaysAreWholeDaysTowardZero)
{
    // 36 hours are 1.5 days and give 1; minus 36 hours gives -1, where rounding down would give
    // -2. Twelve hours past the end still gives 0, so a count of 0 does not prove that the
    // certificate is still running.
    EXPECT_EQ(certificate(true, kNow, kNow + 36 * kHourMs).daysUntilExpiration(kNow), 1);
    EXPECT_EQ(certificate(true, kNow, kNow - 12 * kHourMs).daysUntilExpiration(kNow), 0);
    EXPECT_EQ(certificate(true, kNow, kNow - 36 * kHourMs).daysUntilExpiration(kNow), -1);
    EXPECT_FALSE(certificate(true, kNow, std::nullopt).daysUntilExpiration(kNow).has_value());
}

TEST(CertificateSummary, MissingValidityReadsAsNotValidAndWrongKindsFail)
{
    // Only an absent flag defaults to false. A flag that is present must be a boolean, so the text
    // "yes" fails below, as does an integer in place of a timestamp.
    EXPECT_FALSE(UserCertificateData::fromMap(Map{}).isValid);
    // The summary is the company's fiscalization map.
    test::expectMalformed("companies",
                          {
                              {"fiscalization.validUntil", Map{{"validUntil", int64_t{1}}}},
                              {"fiscalization.isValid", Map{{"isValid", "yes"}}},
                          },
                          [](const Map& data) { UserCertificateData::fromMap(data); });
}

} // namespace
} // namespace merovin
