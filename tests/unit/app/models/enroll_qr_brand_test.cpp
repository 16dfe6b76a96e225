/*
 * Checks the rules that turn a stored template into the look and the address of a sign-up QR
 * poster: how colours are parsed, how form values fall back to the pass, how a location gets into
 * the link, which titles count as custom, and how the file name and the location are chosen.
 * Several tests walk a table of inputs and expected results, so a new rule there is one more row.
 * The tests share no fixture and no state, so they can run in any order.
 */
#include "app/config/deployment_settings.h"
#include "app/l10n/app_localizations.h"
#include "app/models/enroll_presets.h"
#include "app/models/enroll_qr_brand.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace merovin;

TEST(EnrollQrBrand, ReadsStoredColoursInTheirWrittenForms)
{
    // nullopt marks a value that must give no colour. In the first row 300 is clamped to 255 and
    // the fourth component is ignored, since the expected colour is opaque; #AbC doubles each
    // digit to AA, BB, CC. Four hex digits, a colour name, upper-case RGB and a JSON number are
    // refused.
    const struct {
        Json value;
        std::optional<QColor> color;
    } cases[] = {
        {"rgb( 10, 300 ,5, 0.5)", QColor(10, 255, 5)},
        {"rgba(1,2,3)", QColor(1, 2, 3)},
        {" #AbC ", QColor(0xAA, 0xBB, 0xCC)},
        {"1e7e3b", QColor(0x1E, 0x7E, 0x3B)},
        {"#1234", std::nullopt},
        {"red", std::nullopt},
        {"RGB(1,2,3)", std::nullopt},
        {12, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseStoredColor(c.value), c.color) << c.value.dump();
    }
}

TEST(EnrollQrBrand, FromTemplateFallsBackFromFormToPassColours)
{
    TemplateRecord record;
    record.set("templateId", "tpl 9");
    record.set("name", " Bean card ");
    // The record has no form colours, so form and button both take the pass background. The logo
    // preview is a lone blank and counts as missing, which lets the icon preview stand in.
    record.set("pass",
               R"({"backgroundColor":"#F5F5DC","logo":{"preview":" "},"icon":{"preview":"https://x/icon.png"}})");
    const EnrollQrBrand brand = EnrollQrBrand::fromTemplate(record, "join.example.com");
    // The id enters the link as it is, inner blank included, while the name is trimmed.
    EXPECT_EQ(brand.link, "https://join.example.com/tpl 9");
    EXPECT_EQ(brand.businessName, "Bean card");
    EXPECT_EQ(brand.formColor, QColor("#F5F5DC"));
    EXPECT_EQ(brand.buttonColor, QColor("#F5F5DC"));
    EXPECT_EQ(brand.logoUrl, "https://x/icon.png");
    EXPECT_EQ(brand.passForeground(), QColor(Qt::black));
    // A pale button and a pale pass give the dark fallback accent.
    EXPECT_EQ(brand.qrAccent(), QColor("#111111"));
    EXPECT_FALSE(brand.customFormTitle({}).has_value());
}

TEST(EnrollQrBrand, LocationLinksAreFormEncoded)
{
    EnrollQrBrand brand;
    // The link already carries a location, so the new one has to replace l=old instead of adding a
    // second l. An unescaped & would end the value and turn the 2 into a parameter of its own.
    brand.link = "https://join.example.com/t1?l=old";
    EXPECT_EQ(brand.atLocation("loc 1&2").link, "https://join.example.com/t1?l=loc+1%262");
    EXPECT_EQ(brand.atLocation(QString()).link, "https://join.example.com/t1");
    EXPECT_EQ(brand.atLocation(std::nullopt).link, "https://join.example.com/t1");
}

// A build for the sandbox links posters to a reserved name no one can own; a deployment to its own host.
TEST(EnrollQrBrand, TheBuildsSignUpHostIsTheDeploymentsOrAReservedLocalName)
{
    const QString host = enrollHostOfBuild();
    // The build settings pick the branch, so one build checks just one half of the rule.
    if (DeploymentSettings::build().isDeployment()) {
        EXPECT_EQ(host, DeploymentSettings::build().enrollHost);
    } else {
        EXPECT_TRUE(host.endsWith(QStringLiteral(".invalid"))) << host.toStdString();
    }
}

TEST(EnrollQrBrand, DefaultTitlesOfAnyCatalogueAreNotCustom)
{
    const auto english = lookupAppLocalizations(AppLocale("en"));
    const auto french = lookupAppLocalizations(AppLocale("fr"));
    // The list holds plain pointers; english and french own the catalogues and must live as long
    // as the list is used.
    const std::vector<const AppLocalizations*> two{english.get(), french.get()};
    EnrollQrBrand brand;
    brand.businessName = "Cafe";
    const struct {
        std::optional<QString> title;
        bool custom;
    } cases[] = {
        {std::nullopt, false},
        {"Enrollment Form", false},
        {english->enrollFormJoin("Cafe"), false},
        {french->enrollFormJoin("Cafe"), false},
        {"Join the club", true},
    };
    for (const auto& c : cases) {
        brand.formTitle = c.title;
        EXPECT_EQ(brand.customFormTitle(two).has_value(), c.custom) << c.title.value_or("none").toStdString();
    }
    // Every real catalogue is its own language: the Japanese join title is default only among all of them.
    const auto japanese = lookupAppLocalizations(AppLocale("ja"));
    brand.formTitle = japanese->enrollFormJoin("Cafe");
    EXPECT_TRUE(brand.customFormTitle(two).has_value());
    EXPECT_FALSE(brand.customFormTitle(everyCatalogue()).has_value());
    // A catalogue left out here would make default titles of its language count as custom.
    EXPECT_EQ(everyCatalogue().size(), AppLocalizations::supportedLocales().size());
}

TEST(EnrollQrBrand, FileBaseKeepsAsciiLettersAndDigits)
{
    // The é is dropped, not turned into e, and each run of other characters becomes one hyphen,
    // with none left at the end.
    EXPECT_EQ(enrollPosterFileBase("Café Nord & Co."), "caf-nord-co-signup-qr");
    EXPECT_EQ(enrollPosterFileBase("  42 Bakers "), "42-bakers-signup-qr");
    // With no letter or digit to keep, a fixed base name stands in.
    EXPECT_EQ(enrollPosterFileBase("&&"), "merovin-signup-qr");
    EXPECT_EQ(enrollPosterFileBase(""), "merovin-signup-qr");
}

TEST(EnrollQrBrand, LocationComesFromTheDeskOnlyFromFourLocations)
{
    const std::vector<QString> three{"a", "b", "c"};
    const std::vector<QString> four{"a", "b", "c", "d"};
    // While picked is false the desk's location is used; once it is true only chosen counts, so
    // picked without chosen means no location. An id that is not in the list gives none either.
    const struct {
        const std::vector<QString>* ids;
        std::optional<QString> desk;
        std::optional<QString> chosen;
        bool picked;
        std::optional<QString> expected;
    } cases[] = {
        {&three, "b", std::nullopt, false, std::nullopt},
        {&three, "b", "a", true, std::nullopt},
        {&four, "b", std::nullopt, false, "b"},
        {&four, "b", std::nullopt, true, std::nullopt},
        {&four, "b", "c", true, "c"},
        {&four, "gone", std::nullopt, false, std::nullopt},
        {&four, "b", "gone", true, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(enrollPosterLocation(*c.ids, c.desk, c.chosen, c.picked), c.expected);
    }
}

TEST(EnrollPresets, YourBrandReadsOnThePassColour)
{
    const EnrollPreset dark = yourBrandEnrollPreset(QColor("#E6965A"), QColor("#141A21"), QStringLiteral("Your brand"));
    EXPECT_EQ(dark.backgroundColor, "#141A21");
    EXPECT_EQ(dark.textColor, dark.titleColor);
    EXPECT_EQ(dark.buttonColor, "#E6965A");
    const EnrollPreset light =
        yourBrandEnrollPreset(QColor("#FFFF00"), QColor("#FFFFFF"), QStringLiteral("Your brand"));
    // Yellow is hard to see on a white pass, so the button must get another colour. Without a
    // brand colour it takes the title colour.
    EXPECT_NE(light.buttonColor, "#FFFF00");
    EXPECT_EQ(yourBrandEnrollPreset(std::nullopt, QColor("#FFFFFF"), QStringLiteral("Your brand")).buttonColor,
              light.titleColor);
}
