/*
 * Checks the Slovak texts the app gets from the localization registry: how they bend with a count,
 * where their arguments land, which keys share a wording and which may read as in English. Each
 * test looks up its own catalogue, so the tests share no state and can run alone. Exact texts are
 * compared for selected messages, while the checks for full stops and for English wording are
 * meant to reach across the catalogue through shared helpers. A deliberate change of a Slovak text
 * therefore often needs a matching change in a literal or in the list of keys at the end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One for 1, few for 2 to 4 only, other for 0 and from 5 on (11, 21, 22 and 102 included); whole counts never
// reach the many forms.
TEST(SlovakCatalogue, PluralFormsFollowTheCount)
{
    // The request carries the region SK, but the catalogue answers to "sk" alone. ASSERT ends the
    // test on another name, since every row of the table would then fail for the same reason.
    const auto sk = lookupAppLocalizations({"sk", {}, "SK"});
    ASSERT_EQ(sk->localeName(), "sk");
    // Texts in a row follow the order of the accessors above. Not every column can tell all forms
    // apart: "pred 2 dňami" and "pred 5 dňami" use the same noun, so the expiry column only
    // separates 1 from the rest, while "dni" against "dní" in the first column separates few from
    // other. In daysLeft the verb changes too, "Zostávajú" for 2 and 4 but "Zostáva" for 1 and 5.
    // The row for 102 proves that the last digits play no part, as it reads like 5 and not like 2.
    test::expectPluralTable(
        {
            {"triggerDaysBefore", [&](qint64 n) { return sk->triggerDaysBefore(n); }},
            {"daysLeft", [&](qint64 n) { return sk->daysLeft(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return sk->expiredDaysAgo(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return sk->reviewBackLinksCount(n); }},
            {"terminalCount", [&](qint64 n) { return sk->terminalCount(n); }},
        },
        {
            {0,
             {u"0 dní vopred", u"Zostáva 0 dní", u"Platnosť vypršala pred 0 dňami", u"Žiadne odkazy", u"0 terminálov"}},
            {1, {u"1 deň vopred", u"Zostáva 1 deň", u"Platnosť vypršala pred 1 dňom", u"1 odkaz", u"1 terminál"}},
            {2, {u"2 dni vopred", u"Zostávajú 2 dni", u"Platnosť vypršala pred 2 dňami", u"2 odkazy", u"2 terminály"}},
            {4, {u"4 dni vopred", u"Zostávajú 4 dni", u"Platnosť vypršala pred 4 dňami", u"4 odkazy", u"4 terminály"}},
            {5, {u"5 dní vopred", u"Zostáva 5 dní", u"Platnosť vypršala pred 5 dňami", u"5 odkazov", u"5 terminálov"}},
            {11,
             {u"11 dní vopred", u"Zostáva 11 dní", u"Platnosť vypršala pred 11 dňami", u"11 odkazov",
              u"11 terminálov"}},
            {21,
             {u"21 dní vopred", u"Zostáva 21 dní", u"Platnosť vypršala pred 21 dňami", u"21 odkazov",
              u"21 terminálov"}},
            {22,
             {u"22 dní vopred", u"Zostáva 22 dní", u"Platnosť vypršala pred 22 dňami", u"22 odkazov",
              u"22 terminálov"}},
            {102,
             {u"102 dní vopred", u"Zostáva 102 dní", u"Platnosť vypršala pred 102 dňami", u"102 odkazov",
              u"102 terminálov"}},
        });
    // The fixed maximum of 3 takes the few form whatever the argument.
    for (const qint64 n : {0, 1, 3, 5})
        EXPECT_EQ(sk->testPhoneMaxNumbers(n), s(u"Najviac 3 čísla")) << n;
    // Messages without plural forms keep one wording for every count.
    EXPECT_EQ(sk->certificateExpiresInDays(1), s(u"Dni do vypršania certifikátu: 1"));
    // The window is passed as text, not as a number, so there is nothing to choose a form by: "1"
    // gives "do 1 dní".
    EXPECT_EQ(sk->audienceClauseExpiringWindow(QStringLiteral("1")), s(u"Platnosť končí do 1 dní"));
}

TEST(SlovakCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto sk = lookupAppLocalizations({"sk"});
    const QString field = s(u"Posledné skenovanie");
    const QString op = s(u"pred");
    // Field and operator come first and are inserted as given; only the third argument picks the
    // form of the day, here "dňom" for 1.
    EXPECT_EQ(sk->audienceClauseDaysAgo(field, op, 1), s(u"Posledné skenovanie pred pred 1 dňom"));
    // The same day forms as in the table apply inside a longer message: 3 gives "3 dni" and 21
    // gives "21 dní".
    EXPECT_EQ(sk->audienceClauseDaysFromNow(field, op, 3), s(u"Posledné skenovanie pred o 3 dni"));
    EXPECT_EQ(sk->audienceClauseDaysFromNow(field, op, 21), s(u"Posledné skenovanie pred o 21 dní"));
    EXPECT_EQ(sk->audienceSummaryWithCount(s(u"Všetci členovia"), 40), s(u"Všetci členovia · ~40 osôb"));
    // The form follows the visits alone; the period is inserted as given.
    EXPECT_EQ(sk->visitsIn(1, sk->visitsPeriodDays(30)), s(u"1 návšteva za 30 dní"));
    // Two separate choices meet in this text: 5 visits take "návštev", while the period has
    // already been worded by its own accessor as "2 týždne".
    EXPECT_EQ(sk->visitsIn(5, sk->visitsPeriodWeeks(2)), s(u"5 návštev za 2 týždne"));
    // The name opens the sentence and the count stands in its middle; 3 takes the few form
    // "obrázky".
    EXPECT_EQ(sk->wizardAiFoundImages(QStringLiteral("Kaviareň Roma"), 3),
              s(u"Kaviareň Roma – našli sme 3 obrázky, s ktorými môžeme pracovať."));
    EXPECT_EQ(sk->campaignDetailDeliveryStats(12, 3), s(u"Odoslané: 12 · Chyby: 3"));
    EXPECT_EQ(sk->campaignDetailDeliveryStats(12, 3), sk->campaignDialogDeliveryStats(12, 3));
    EXPECT_EQ(sk->wizardStepOf(2, 5), s(u"Krok 2 z 5"));
    // The address is the first word of the Slovak sentence, so the argument must not be assumed to
    // come at the end.
    EXPECT_EQ(sk->couldNotOpenUrl(QStringLiteral("https://a.b")), s(u"https://a.b sa nepodarilo otvoriť"));
    // One argument fills two places, and its lower case is kept in both.
    EXPECT_EQ(sk->disconnectStripeConfirmation(QStringLiteral("test")),
              s(u"Naozaj chcete odpojiť účet Stripe v režime test? Kým ho znova nepripojíte, nebudete môcť v režime "
                u"test prijímať platby."));
    // Arguments are inserted unchanged, empty ones included.
    EXPECT_EQ(sk->frozenUntilDate(QString()), s(u"Zmrazené do "));
    // The message consists of the two arguments and a pair of brackets only, so an empty detail
    // leaves the brackets standing. Having no words of its own, it is also among the keys in the
    // last test.
    EXPECT_EQ(sk->wizardUploadErrorWithDetail(QStringLiteral("Chyba"), QString()), s(u"Chyba ()"));
    EXPECT_EQ(sk->nfcError(QStringLiteral("x")), sk->errorWithDetail(QStringLiteral("x")));
    EXPECT_EQ(sk->networkTimeAgoMinutes(7), s(u"pred 7 min"));
}

TEST(SlovakCatalogue, SharedAndFixedTexts)
{
    const auto sk = lookupAppLocalizations({"sk"});
    // Five texts are joined with nothing between them, so the blanks have to be inside the pieces.
    const QString line =
        sk->byContinuingAgree() + sk->termsOfService() + sk->agreeAnd() + sk->privacyPolicy() + sk->agreeSuffix();
    EXPECT_EQ(line, s(u"Pokračovaním prijímate Podmienky služby a Zásady ochrany osobných údajov"));
    // The no-break spaces keep the last three words on one line when the text wraps. They look
    // like ordinary blanks, hence the escapes; replacing them with typed blanks makes the
    // comparison fail.
    EXPECT_EQ(sk->enrollQrScanToJoin(), s(u"Naskenujte a\u00A0pridajte\u00A0sa"));
    EXPECT_EQ(sk->retry(), s(u"Skúsiť znova"));
    // Several keys answer with one wording. Comparing accessors with each other keeps the keys in
    // step, so rewording one of them means rewording its partners.
    EXPECT_EQ(sk->networkRetry(), sk->retry());
    EXPECT_EQ(sk->wizardTryAgain(), sk->retry());
    EXPECT_EQ(sk->refresh(), sk->renew());
    EXPECT_EQ(sk->refresh(), sk->campaignResume());
    EXPECT_EQ(sk->enrollQrDesignPass(), s(u"Karta"));
    // The line breaks are part of the text, and the three bullet lines begin in lower case.
    EXPECT_EQ(sk->stornoWarning(),
              s(u"• vráti platbu, ak sa platilo kartou\n• vytvorí dobropis\n• sa nedá vrátiť späť"));
    EXPECT_EQ(sk->loggingOut(), s(u"Odhlasuje sa…"));
    EXPECT_EQ(sk->dateRange(QStringLiteral("1. 3."), QStringLiteral("5. 3.")), s(u"1. 3. – 5. 3."));
    // Progress texts end in the ellipsis character, never in three full stops.
    for (const auto& call : l10n::accessorCalls())
        EXPECT_FALSE(call.call(*sk).contains(QStringLiteral("..."))) << call.key;
}

TEST(SlovakCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto sk = lookupAppLocalizations({"sk"});
    // A key belongs here when its Slovak text is meant to equal the English one, as with product
    // names, barcode types or bare patterns of arguments. The order of the entries has no effect
    // because the set sorts them. After translating one of these messages, take its key out,
    // together with the keys that share its text.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "barcodeAztec", "barcodeCode128", "barcodePdf417", "cameraHd",
        "contentDeepLinkHint", "croatian", "english", "enrollFieldEmail", "enrollUrlHint", "loyaltyAnalyticsSegmentVip",
        "loyaltyAnalyticsSlot", "nfc", "ok", "planDurationLabel", "repeatTapWindowSeconds", "roleEditor", "slovenian",
        "smsChannel", "storno", "stripeConnect", "terminalOffline", "terminalOnline", "viber", "whatsapp",
        "wizardAiWalletLabel", "wizardBannerLabel", "wizardLogoLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*sk, asEnglish);
}

} // namespace
} // namespace merovin
