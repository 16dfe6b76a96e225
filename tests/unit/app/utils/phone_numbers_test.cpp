/*
 * Pins how typed phone numbers become E.164 text and how a dial code is found from a country or
 * from an existing number. The functions under test take values and return values, so the cases
 * are independent of each other. A missing result is std::nullopt for dial codes and E.164
 * numbers, but an empty string for phoneOrEmpty.
 */
#include "app/utils/phone_numbers.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

std::optional<QString> opt(const char* text)
{
    // A null pointer stands for "no value", which lets the tables hold plain C strings for both
    // the optional dial code and the optional result.
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

TEST(ToE164, NormalisesTypedNumbers)
{
    // An international number, marked by + or 00, ignores the account's dial code. A national one
    // needs it: "091 234 5678" loses its zero and gains 385, while without a code there is no
    // result. Digits that begin with the code are ambiguous, and length decides: the 12 digits of
    // 385912345678 count as prefixed already, the 8 of 38591234 as national, giving +38538591234.
    // A result has 8 to 15 digits, and both ends of that range are tested.
    struct Case {
        const char* typed;
        const char* dialCode;
        const char* expected;
    } cases[] = {
        {"091 234 5678", "+385", "+385912345678"},       // national with leading zero
        {"091 234 5678", nullptr, nullptr},              // no dial code to complete it
        {"00385 91 234 5678", nullptr, "+385912345678"}, // 00 prefix
        {"+385 91 234 5678", "+49", "+385912345678"},    // + keeps the digits
        {"00385912345678", "+385", "+385912345678"},
        {"385912345678", "+385", "+385912345678"}, // already prefixed and long enough
        {"38591234", "+385", "+38538591234"},      // starts with the code but too short: prefixed
        {"91 234 5678", "+385", "+385912345678"},
        {"91 234 5678", nullptr, nullptr},
        {"+1234567", nullptr, nullptr},                    // 7 digits
        {"+12345678", nullptr, "+12345678"},               // 8 digits
        {"+123456789012345", nullptr, "+123456789012345"}, // 15 digits
        {"+1234567890123456", nullptr, nullptr},           // 16 digits
        {"  ", "+385", nullptr},
        {"abc", "+385", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toE164(QString::fromUtf8(c.typed), opt(c.dialCode)), opt(c.expected)) << c.typed;
    }
}

TEST(AccountDialCode, FromCountryElseFromInternationalPhone)
{
    // The country is trimmed and matched in either case.
    EXPECT_EQ(accountDialCode(QStringLiteral(" hr "), QVariant()), opt("+385"));
    EXPECT_EQ(accountDialCode(QStringLiteral("US"), QVariant()), opt("+1"));
    EXPECT_EQ(accountDialCode(QStringLiteral("ca"), QVariant()), opt("+1"));
    // ZZ is no known country, so the phone is consulted. Its code is the known one its digits
    // start with, which works only for the + and 00 forms: the national 091 number says nothing
    // about a country.
    EXPECT_EQ(accountDialCode(QStringLiteral("ZZ"), QStringLiteral("+385 91 234")), opt("+385"));
    EXPECT_EQ(accountDialCode(QStringLiteral("ZZ"), QStringLiteral("00421 900")), opt("+421"));
    EXPECT_EQ(accountDialCode(QStringLiteral("ZZ"), QStringLiteral("091 234 5678")), std::nullopt);
    // Neither value is a string, and the number 385 is not taken for a dial code.
    EXPECT_EQ(accountDialCode(42, 385), std::nullopt);
    EXPECT_EQ(accountDialCodeOf(QVariantMap{{QStringLiteral("country"), QStringLiteral("DE")}}), opt("+49"));
    EXPECT_EQ(accountDialCodeOf(std::nullopt), std::nullopt);
}

TEST(DialCode, BareCodesCountAsEmpty)
{
    EXPECT_EQ(phoneOrEmpty(QStringLiteral(" +385 ")), QString());
    EXPECT_EQ(phoneOrEmpty(QStringLiteral("+1")), QString());
    // One digit more than a dial code makes it a number the user has begun to type, so it is kept,
    // trimmed.
    EXPECT_EQ(phoneOrEmpty(QStringLiteral(" +3851 ")), QStringLiteral("+3851"));
    EXPECT_EQ(phoneOrEmpty(std::nullopt), QString());
    EXPECT_FALSE(isBareDialCode(QStringLiteral("+")));
    EXPECT_TRUE(isBareDialCode(QStringLiteral("+44")));
}

TEST(DialCode, LooksLikePhoneNumber)
{
    // Separators are not counted, so this has 12 digits. The accepted range ends at 15: 6 digits
    // pass below, while 5 and 16 fail.
    EXPECT_TRUE(looksLikePhoneNumber(QStringLiteral("+385 (91) 234-56.78")));
    EXPECT_TRUE(looksLikePhoneNumber(QStringLiteral("091/234 567")));
    EXPECT_TRUE(looksLikePhoneNumber(QStringLiteral("123456")));
    EXPECT_FALSE(looksLikePhoneNumber(QStringLiteral("12345")));
    EXPECT_FALSE(looksLikePhoneNumber(QStringLiteral("1234567890123456")));
    // A plus is valid only at the start.
    EXPECT_FALSE(looksLikePhoneNumber(QStringLiteral("385+91234567")));
    EXPECT_FALSE(looksLikePhoneNumber(QStringLiteral("091 234 567a")));
}

TEST(DialCode, ForCountryCodeOrName)
{
    EXPECT_EQ(dialCodeFor(QStringLiteral("HR")), opt("+385"));
    EXPECT_EQ(dialCodeFor(QStringLiteral(" croatia ")), opt("+385"));
    EXPECT_EQ(dialCodeFor(QStringLiteral("United States")), opt("+1"));
    EXPECT_EQ(dialCodeFor(QStringLiteral("gb")), opt("+44"));
    // An unknown name and an empty one both give no code instead of a default.
    EXPECT_EQ(dialCodeFor(QStringLiteral("Atlantis")), std::nullopt);
    EXPECT_EQ(dialCodeFor(QString()), std::nullopt);
}

} // namespace
} // namespace merovin
