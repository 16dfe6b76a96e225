/*
 * Checks the rules of the membership plan form: validating the typed texts, turning prices into
 * cents, storing names by language and building the row subtitle. Validators return an error text
 * or nothing. The English localizations are passed both to the rules and to the expected values
 * where errors are compared, so those checks don't depend on the wording. Row texts, by contrast,
 * are compared literally.
 */
#include "app/l10n/app_localizations.h"
#include "app/models/price_cents.h"
#include "app/screens/membership_plans/membership_plan_form_rules.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

std::unique_ptr<AppLocalizations> english()
{
    return lookupAppLocalizations(AppLocale(QStringLiteral("en")));
}

// Turns a missing error into "ok", so that one column of the table can hold both outcomes.
std::string shown(const std::optional<QString>& error)
{
    return error ? error->toStdString() : std::string("ok");
}

TEST(MembershipPlanFormRules, FieldsAcceptPlainNumbersOnly)
{
    const auto texts = english();
    const std::string required = texts->fieldRequired().toStdString();
    const std::string invalid = texts->invalidNumber().toStdString();
    const std::string range = texts->vatRangeError().toStdString();
    struct Case {
        const char* field;
        const char* text;
        std::string expected;
    };
    // Prices take digits with a point: a comma, an exponent, a sign and the words NaN and Infinity
    // are refused. VAT accepts both ends, 0 and 100, and reports NaN as out of range rather than
    // as an invalid number. The daily limit is the optional field: empty passes, but 0 and 1.5
    // don't.
    const Case cases[] = {
        {"price", "12,50", invalid}, {"price", "NaN", invalid},  {"price", "Infinity", invalid},
        {"price", "-1", invalid},    {"price", "1e3", invalid},  {"price", "0", "ok"},
        {"price", "12.50", "ok"},    {"price", " ", required},   {"vat", "100", "ok"},
        {"vat", "0", "ok"},          {"vat", "100.5", range},    {"vat", "-0.1", range},
        {"vat", "", required},       {"vat", "NaN", range},      {"duration", "0", invalid},
        {"duration", "ab", invalid}, {"duration", "", required}, {"duration", "3", "ok"},
        {"limit", "", "ok"},         {"limit", "0", invalid},    {"limit", "2", "ok"},
        {"limit", "1.5", invalid},   {"name", "  ", required},   {"name", "Gold", "ok"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const std::string field = c.field;
        std::optional<QString> error;
        if (field == "price") {
            error = planPriceError(text, *texts);
        } else if (field == "vat") {
            error = membershipPlanVatError(text, *texts);
        } else if (field == "duration") {
            error = requiredNumberError(text, *texts);
        } else if (field == "limit") {
            error = dailyLimitError(text, *texts);
        } else {
            error = requiredTextError(text, *texts);
        }
        EXPECT_EQ(shown(error), c.expected) << c.field << " \"" << c.text << "\"";
    }
    // A VAT that was never entered is treated like an empty text.
    EXPECT_EQ(shown(membershipPlanVatError(std::nullopt, *texts)), required);
}

TEST(MembershipPlanFormRules, CentsComeFromTheDecimalText)
{
    struct Case {
        const char* text;
        std::optional<qint64> cents;
    };
    // Half a cent rounds up: 1.005 is 100.5 cents and gives 101, 0.125 is 12.5 and gives 13. The
    // twenty-digit text does not fit into a qint64 once counted in cents, so it gives no value
    // instead of overflowing.
    const Case cases[] = {
        {"12.50", 1250}, {"0", 0},      {"9.99", 999},
        {"1.005", 101},  {"0.125", 13}, {"12,50", {}},
        {"NaN", {}},     {"-1", {}},    {"99999999999999999999", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centsOfDecimalText(QString::fromLatin1(c.text)), c.cents) << c.text;
    }
    // A stored price counts from its shortest decimal form, so 1.005 is not taken as 100.4999...
    EXPECT_EQ(centsOfPrice(1.005), 101);
    // In binary floating point 19.99 * 100 falls just below 1999, so cutting off the decimals
    // would lose a cent.
    EXPECT_EQ(centsOfPrice(19.99), 1999);
    EXPECT_EQ(centsOfPrice(0.0), 0);
}

TEST(MembershipPlanFormRules, NamesByInterfaceLanguageAndEnglish)
{
    const std::optional<TextMap> german =
        localizedPlanTexts(QStringLiteral("de"), QStringLiteral("Monatskarte"), QStringLiteral("Monthly pass"));
    ASSERT_TRUE(german);
    EXPECT_EQ(*german, (TextMap{{QStringLiteral("de"), QStringLiteral("Monatskarte")},
                                {QStringLiteral("en"), QStringLiteral("Monthly pass")}}));
    // Both texts compete for the key "en" here, and the one given as English wins.
    const std::optional<TextMap> inEnglish =
        localizedPlanTexts(QStringLiteral("en"), QStringLiteral("Monthly"), QStringLiteral("Monthly pass"));
    EXPECT_EQ(inEnglish, (TextMap{{QStringLiteral("en"), QStringLiteral("Monthly pass")}}));
    // English is required: without it there is no map at all, not one with German alone.
    EXPECT_FALSE(localizedPlanTexts(QStringLiteral("de"), QStringLiteral("Monatskarte"), QString()));
}

TEST(MembershipPlanFormRules, RowTexts)
{
    const auto texts = english();
    const auto plan = [](MembershipType type, qint64 duration, std::optional<qint64> quantity,
                         const char* description) {
        MembershipPlan p;
        p.name = QStringLiteral("Plan");
        p.type = type;
        p.duration = duration;
        // The unit is the same for all rows, so the cases differ only in type, duration, quantity
        // and description.
        p.durationUnit = DurationUnit::month;
        p.quantity = quantity;
        p.description = QString::fromUtf8(description);
        return p;
    };
    struct Case {
        MembershipPlan plan;
        const char* expected;
    };
    // A quantity plan without a quantity reads like a plain time plan. Both "visit" and "month"
    // follow their own number, as in "1 visit in 1 month". The employee text ignores the duration
    // of 5.
    const Case cases[] = {
        {plan(MembershipType::timeOnly, 1, std::nullopt, ""), "1 month"},
        {plan(MembershipType::timeOnly, 3, std::nullopt, ""), "3 months"},
        {plan(MembershipType::timeWithQuantity, 1, 10, ""), "10 visits in 1 month"},
        {plan(MembershipType::timeWithQuantity, 1, 1, ""), "1 visit in 1 month"},
        {plan(MembershipType::timeWithQuantity, 2, std::nullopt, ""), "2 months"},
        {plan(MembershipType::timeOnly, 1, std::nullopt, "Gym and pool"), "1 month · Gym and pool"},
        {plan(MembershipType::employee, 5, std::nullopt, ""), "Employee access with indefinite validity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(planRowSubtitle(c.plan, *texts).toStdString(), c.expected);
    }
    // The form fields are filled with fixed decimals: two for a price, while a whole VAT rate
    // still shows one.
    EXPECT_EQ(priceFieldText(12.5).toStdString(), "12.50");
    EXPECT_EQ(vatFieldText(25).toStdString(), "25.0");
}

} // namespace
