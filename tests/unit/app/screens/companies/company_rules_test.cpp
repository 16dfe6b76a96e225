/*
 * Checks two display rules for companies: the subtitle put together from the stored business
 * details, and the tax id label chosen from the country. Subtitles are tested on companies parsed
 * from maps, so the parsing takes part as well.
 */
#include "app/screens/companies/company_rules.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using firestore::Map;

Company companyWith(const char* name, Map business)
{
    Map data{{"name", name}};
    // An empty map leaves businessInfo out altogether, so the last subtitle case covers a company
    // without that key.
    if (!business.empty()) {
        data.set("businessInfo", firestore::Value(std::move(business)));
    }
    return Company::fromFirestore(data, QStringLiteral("c"));
}

TEST(CompanySubtitle, LegalNameAndTaxIdElsePlaceElseNothing)
{
    struct Case {
        const char* name;
        Map business;
        std::optional<QString> expected;
    };
    const Map place{{"city", " Zagreb "}, {"country", "Croatia"}};
    // A legal name that equals the company name after trimming and ignoring case is dropped: "
    // kavana " leaves just "123". The place is used when neither the legal name nor the tax id
    // gives any text, and a missing city leaves the country alone.
    const std::vector<Case> cases{
        {"Kavana", Map{{"legalBusinessName", "Kavana d.o.o."}, {"taxId", "123"}},
         QStringLiteral("Kavana d.o.o. · 123")},
        {"Kavana", Map{{"legalBusinessName", " kavana "}, {"taxId", "123"}}, QStringLiteral("123")},
        {"Kavana", Map{{"legalBusinessName", "KAVANA"}, {"address", place}}, QStringLiteral("Zagreb, Croatia")},
        {"Kavana", Map{{"address", Map{{"country", "Croatia"}}}}, QStringLiteral("Croatia")},
        {"Kavana", Map{{"taxId", ""}, {"address", Map{{"city", "Split"}}}}, QStringLiteral("Split")},
        {"Kavana", Map{}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(companySubtitle(companyWith(c.name, c.business)), c.expected)
            << c.expected.value_or(QStringLiteral("none")).toStdString();
    }
}

TEST(TaxIdFieldLabel, FollowsTheStoredCountry)
{
    struct Case {
        const char* country;
        TaxIdLabel label;
    };
    // Full names and some short codes are recognised, but not evenly: "DE" and "GB" have their own
    // labels, while "HR" gets the generic one.
    for (const Case& c :
         {Case{"Croatia", TaxIdLabel::oib}, Case{"United States", TaxIdLabel::ein},
          Case{"united kingdom", TaxIdLabel::companyNumber}, Case{"UK", TaxIdLabel::companyNumber},
          Case{"GB", TaxIdLabel::companyNumber}, Case{"Germany", TaxIdLabel::steuernummer},
          Case{"DE", TaxIdLabel::steuernummer}, Case{"HR", TaxIdLabel::generic}, Case{"France", TaxIdLabel::generic}}) {
        EXPECT_EQ(taxIdLabelFor(QString::fromUtf8(c.country)), c.label) << c.country;
    }
    EXPECT_EQ(taxIdLabelFor(kDefaultCountry), TaxIdLabel::ein);
}

} // namespace
} // namespace merovin
