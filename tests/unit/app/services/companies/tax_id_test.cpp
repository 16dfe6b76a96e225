#include "app/models/tax_id.h"
#include "app/services/companies/company_lookup.h"
#include "platform/errors/error.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(TaxIdRules, KindFollowsTheCountryWhateverItsCase)
{
    EXPECT_EQ(taxIdKindFor("hr"), TaxIdKind::oib);
    EXPECT_EQ(taxIdKindFor("HR"), TaxIdKind::oib);
    EXPECT_EQ(taxIdKindFor("gr"), TaxIdKind::vat);
    EXPECT_EQ(taxIdKindFor("DE"), TaxIdKind::vat);
    EXPECT_EQ(taxIdKindFor("US"), TaxIdKind::other);
    EXPECT_EQ(taxIdKindFor(""), TaxIdKind::other);
}

TEST(TaxIdRules, NormalizeCleansAndPrefixesByKind)
{
    struct Case {
        const char* input;
        const char* country;
        const char* expected;
    };
    for (const Case& c : {
             Case{"hr 12.34-5", "HR", "12345"}, Case{"12 345 678", "DE", "DE12345678"}, Case{"0942", "GR", "EL0942"},
             Case{"ab-12", "US", "AB12"}, Case{"  ", "DE", ""},
             Case{"fr123", "DE", "FR123"}, // two letters are kept whatever they are
         }) {
        EXPECT_EQ(normalizeTaxId(c.input, c.country), QString::fromUtf8(c.expected)) << c.input << " " << c.country;
    }
}

TEST(TaxIdRules, ValidityPerKind)
{
    struct Case {
        const char* value;
        const char* country;
        bool valid;
    };
    for (const Case& c : {
             Case{"DE12345678", "DE", true},
             Case{"de12345678", "DE", false},
             Case{"GR0942", "GR", false},
             Case{"EL0942", "GR", true},
             Case{"DE1", "DE", false},
             Case{"ABC", "US", false},
             Case{"ABCD", "US", true},
             Case{"ABCDEFGHIJ0123456789X", "US", false},
             Case{"69435151530", "HR", true},
             Case{"69435151531", "HR", false},
         }) {
        EXPECT_EQ(isValidTaxId(c.value, c.country), c.valid) << c.value << " " << c.country;
    }
}

TEST(TaxIdRules, OibCheckDigit)
{
    EXPECT_TRUE(isValidOib("69435151530"));
    EXPECT_TRUE(isValidOib("00000000001"));
    EXPECT_FALSE(isValidOib("00000000000"));
    EXPECT_FALSE(isValidOib("6943515153A"));
    EXPECT_FALSE(isValidOib("6943515153"));
    EXPECT_FALSE(isValidOib("694351515300"));
}

TEST(CompanyLookupAnswer, ReadsFieldsAndToleratesMissingObjects)
{
    const CompanyLookup full = CompanyLookup::fromJson(Json::parse(
        R"({"taxId":"69435151530","found":true,"company":{"legalName":"Kava d.o.o.","name":"Kava",
            "address":{"line1":"Ilica 1","postalCode":"10000","city":"Zagreb"}}})"));
    EXPECT_EQ(full.found, true);
    EXPECT_EQ(full.legalName, QStringLiteral("Kava d.o.o."));
    EXPECT_EQ(full.addressLine(), QStringLiteral("Ilica 1, 10000 Zagreb"));

    const CompanyLookup noFound = CompanyLookup::fromJson(Json::parse(R"({"company":{"name":"X"}})"));
    EXPECT_FALSE(noFound.found.has_value());
    EXPECT_EQ(noFound.taxId, QString());
    EXPECT_EQ(noFound.name, QStringLiteral("X"));

    const CompanyLookup listed = CompanyLookup::fromJson(Json::parse(R"({"found":true,"company":[1,2]})"));
    EXPECT_FALSE(listed.legalName.has_value());
    EXPECT_EQ(listed.addressLine(), QString());

    EXPECT_THROW(CompanyLookup::fromJson(Json::parse(R"({"found":"yes"})")), Error);
    EXPECT_THROW(CompanyLookup::fromJson(Json::parse(R"({"company":{"legalName":3}})")), Error);
}

TEST(CompanyLookupAnswer, AddressLineJoinsOnlyWhatIsThere)
{
    CompanyLookup lookup;
    lookup.line1 = QStringLiteral("A");
    EXPECT_EQ(lookup.addressLine(), QStringLiteral("A"));
    lookup.city = QStringLiteral("C");
    EXPECT_EQ(lookup.addressLine(), QStringLiteral("A, C"));
    lookup.postalCode = QStringLiteral("P");
    EXPECT_EQ(lookup.addressLine(), QStringLiteral("A, P C"));
    lookup.line1 = QString();
    EXPECT_EQ(lookup.addressLine(), QStringLiteral("P C"));
}

} // namespace
} // namespace merovin
