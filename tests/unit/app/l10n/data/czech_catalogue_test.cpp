/*
 * Pins the Czech catalogue: plural forms, messages with several arguments, the consent line,
 * punctuation, texts that equal the English ones, and agreement with Qt's labels. Single messages
 * are compared with literals, while the punctuation test runs over l10n::accessorCalls() and uses
 * the English catalogue as its reference for dashes and ellipses. Keys that depart from a general
 * rule are listed by name inside the test that needs them, so a changed text can call for a change
 * to such a list. The label test installs a translator for the whole process and removes it at the
 * end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/kit_localizations_fallback.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One for 1, few for 2 to 4, other for 0 and from 5 on (12, 21, 22 and 104 included); whole counts never reach
// the many forms.
TEST(CzechCatalogue, PluralFormsFollowTheCount)
{
    // The lookup names a region too, and the catalogue still has to report the bare language code.
    const auto cs = lookupAppLocalizations({"cs", {}, "CZ"});
    ASSERT_EQ(cs->localeName(), "cs");
    // 22 and 104 end in digits that would mean few in a language that goes by the last digit; here
    // they stay other ("22 dní", "104 dní"). The verb in daysLeft follows the count, with
    // "Zbývají" at 2 to 4 and "Zbývá" elsewhere. expiredDaysAgo needs another case, which has only
    // two forms: "před 1 dnem" and "dny" for the rest, even at 5. The last row also shows that
    // large counts are printed without grouping.
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return cs->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return cs->terminalCount(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return cs->expiredDaysAgo(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return cs->reviewBackLinksCount(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return cs->wizardAiPagesAvailable(n); }},
        },
        {
            {0,
             {u"Zbývá 0 dní", u"0 terminálů", u"Platnost vypršela před 0 dny", u"Žádné odkazy",
              u"0 dostupných stránek"}},
            {1, {u"Zbývá 1 den", u"1 terminál", u"Platnost vypršela před 1 dnem", u"1 odkaz", u"1 dostupná stránka"}},
            {2,
             {u"Zbývají 2 dny", u"2 terminály", u"Platnost vypršela před 2 dny", u"2 odkazy", u"2 dostupné stránky"}},
            {3,
             {u"Zbývají 3 dny", u"3 terminály", u"Platnost vypršela před 3 dny", u"3 odkazy", u"3 dostupné stránky"}},
            {4,
             {u"Zbývají 4 dny", u"4 terminály", u"Platnost vypršela před 4 dny", u"4 odkazy", u"4 dostupné stránky"}},
            {5,
             {u"Zbývá 5 dní", u"5 terminálů", u"Platnost vypršela před 5 dny", u"5 odkazů", u"5 dostupných stránek"}},
            {12,
             {u"Zbývá 12 dní", u"12 terminálů", u"Platnost vypršela před 12 dny", u"12 odkazů",
              u"12 dostupných stránek"}},
            {21,
             {u"Zbývá 21 dní", u"21 terminálů", u"Platnost vypršela před 21 dny", u"21 odkazů",
              u"21 dostupných stránek"}},
            {22,
             {u"Zbývá 22 dní", u"22 terminálů", u"Platnost vypršela před 22 dny", u"22 odkazů",
              u"22 dostupných stránek"}},
            {104,
             {u"Zbývá 104 dní", u"104 terminálů", u"Platnost vypršela před 104 dny", u"104 odkazů",
              u"104 dostupných stránek"}},
            {1000000,
             {u"Zbývá 1000000 dní", u"1000000 terminálů", u"Platnost vypršela před 1000000 dny", u"1000000 odkazů",
              u"1000000 dostupných stránek"}},
        });
    // Every caller passes 3, which takes the few form.
    EXPECT_EQ(cs->testPhoneMaxNumbers(3), s(u"Nejvýše 3 čísla"));
    // Counted days follow the count; the texts with the number after a colon keep one wording.
    EXPECT_EQ(cs->loyaltyAnalyticsRangeDays(1), s(u"1 den"));
    // With the number behind a colon, the noun is not governed by it, so even 1 goes with "Dní".
    EXPECT_EQ(cs->certificateExpiresInDays(1), s(u"Dní do vypršení certifikátu: 1"));
    EXPECT_EQ(cs->passFrozenForDays(2), s(u"Karta zmrazena, počet dní: 2"));
    EXPECT_EQ(cs->permissionsCount(2), s(u"Oprávnění: 2"));
}

TEST(CzechCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    // The field and operator texts are shared by the four clause checks below, so differences
    // between those results come from the message and the count.
    const auto cs = lookupAppLocalizations({"cs"});
    const QString field = s(u"Poslední skenování");
    const QString op = s(u"dříve než");
    // The message supplies its own preposition after the operator, and that sets the case: "před"
    // gives "1 dnem" and "5 dny", while "za" in the next two gives "3 dny" and "21 dní".
    EXPECT_EQ(cs->audienceClauseDaysAgo(field, op, 1), s(u"Poslední skenování dříve než před 1 dnem"));
    EXPECT_EQ(cs->audienceClauseDaysAgo(field, op, 5), s(u"Poslední skenování dříve než před 5 dny"));
    EXPECT_EQ(cs->audienceClauseDaysFromNow(field, op, 3), s(u"Poslední skenování dříve než za 3 dny"));
    EXPECT_EQ(cs->audienceClauseDaysFromNow(field, op, 21), s(u"Poslední skenování dříve než za 21 dní"));
    EXPECT_EQ(cs->audienceSummaryWithCount(s(u"Všichni členové"), 2), s(u"Všichni členové · ~2 osoby"));
    EXPECT_EQ(cs->audienceSummaryWithCount(s(u"Všichni členové"), 40), s(u"Všichni členové · ~40 osob"));
    // The form follows the visits alone; the period is inserted as given.
    EXPECT_EQ(cs->visitsIn(1, cs->visitsPeriodDays(30)), s(u"1 návštěva za 30 dní"));
    // The categories differ on purpose: 4 visits take few and 1 week takes one, so a form chosen
    // from the wrong number would show.
    EXPECT_EQ(cs->visitsIn(4, cs->visitsPeriodWeeks(1)), s(u"4 návštěvy za 1 týden"));
    EXPECT_EQ(cs->visitsIn(5, cs->visitsPeriodWeeks(2)), s(u"5 návštěv za 2 týdny"));
    EXPECT_EQ(cs->wizardAiFoundImages(QStringLiteral("Kavárna Roma"), 3),
              s(u"Kavárna Roma — nalezli jsme 3 obrázky, se kterými můžeme pracovat."));
    EXPECT_EQ(cs->activeTemplatesCount(2, 5), s(u"Aktivní: 2 z 5"));
    EXPECT_EQ(cs->loyaltyAnalyticsSlot(s(u"Po"), 9, 12), s(u"Po 9–12 h"));
    // The full stop after 15 makes it an ordinal and belongs to the message, not to the argument.
    EXPECT_EQ(cs->campaignSummaryMonthly(15, QStringLiteral("09:00")), s(u"Každého 15. v měsíci v 09:00"));
    // The sign × stands in for a counted noun, so the message needs no plural forms. The count
    // comes first and the reason goes into the brackets at the end.
    EXPECT_EQ(cs->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"Ověření karty selhalo 3× za sebou — znovu se připojuji… (timeout)"));
    EXPECT_EQ(cs->deleteMembershipPlanConfirmation(QStringLiteral("Zlatý")),
              s(u"Opravdu chcete smazat členský tarif „Zlatý“? Tuto akci nelze vrátit zpět."));
    // The argument is not shown.
    EXPECT_EQ(cs->errorLoadingItemData(QStringLiteral("anything")), s(u"Chyba při načítání dat člena"));
}

TEST(CzechCatalogue, ConsentLineHasAnEmptySuffix)
{
    const auto cs = lookupAppLocalizations({"cs"});
    // Joined without separators, so the blanks around the linked phrases have to be inside the
    // pieces.
    const QString line =
        cs->byContinuingAgree() + cs->termsOfService() + cs->agreeAnd() + cs->privacyPolicy() + cs->agreeSuffix();
    EXPECT_EQ(line, s(u"Pokračováním přijímáte Podmínky služby a Zásady ochrany osobních údajů"));
    EXPECT_TRUE(cs->agreeSuffix().isEmpty());
}

// Czech quotes, dashes and ellipses where the texts call for them, a no-break space in one text only, and no
// blank before a colon, semicolon, question or exclamation mark.
TEST(CzechCatalogue, PunctuationFollowsCzechUsage)
{
    const auto cs = lookupAppLocalizations({"cs"});
    // English tells the loop where a dash or an ellipsis is expected, so changing the English
    // punctuation can make this Czech test fail.
    const auto en = lookupAppLocalizations({"en"});
    // Keys whose text must hold a low opening quote. The check works both ways: a listed key
    // without the quote fails, and so does an unlisted key with it.
    const std::set<std::string> lowHigh{
        "deleteCompanyConfirmation", "deleteLocationConfirmation", "deleteMembershipPlanConfirmation",
        "enrollConsentHint",         "infoBodyPassAccess",         "infoBodyWhoCanHold"};
    // Keys whose text must hold an en dash, checked both ways like the set above.
    const std::set<std::string> enDash{"dateRange", "initialArrivalsHint", "loyaltyAnalyticsSlot",
                                       "reportAiContentEmailSubject"};
    // Matches an ordinary blank only. A no-break space in the same place is caught by the separate
    // U+00A0 check in the loop.
    const QRegularExpression spaceBefore(QStringLiteral(" [:;?!]"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*cs);
        const QString english = call.call(*en);
        // Straight quotes and both kinds of apostrophe are ruled out for all entries, so quoted
        // names can use only the pair checked below.
        EXPECT_FALSE(text.contains(u'\'') || text.contains(u'\u2019') || text.contains(u'"')) << call.key;
        EXPECT_EQ(text.contains(u'\u201E'), lowHigh.count(call.key) == 1) << call.key;
        // U+201C closes a quotation in Czech, so equal counts mean that no opening mark is left
        // without its partner.
        EXPECT_EQ(text.count(u'\u201E'), text.count(u'\u201C')) << call.key;
        EXPECT_EQ(text.contains(u'\u2013'), enDash.count(call.key) == 1) << call.key;
        // An em dash must appear exactly where English has one, with one further key allowed.
        // Wrapping the key in std::string makes the comparison go by characters even if the key is
        // a plain C string.
        EXPECT_EQ(text.contains(u'\u2014'),
                  english.contains(u'\u2014') || std::string(call.key) == "wizardAiModeCreateBody")
            << call.key;
        // English may write an ellipsis as one character or as three full stops; Czech must answer
        // both with the single character, and the next check forbids the three stops.
        EXPECT_EQ(text.contains(u'\u2026'), english.contains(u'\u2026') || english.contains(QStringLiteral("...")))
            << call.key;
        EXPECT_FALSE(text.contains(QStringLiteral("..."))) << call.key;
        EXPECT_EQ(text.contains(u'\u00A0'), std::string(call.key) == "enrollQrScanToJoin") << call.key;
        EXPECT_FALSE(text.contains(spaceBefore)) << call.key;
    }
    // The no-break spaces keep the last three words together on one line.
    EXPECT_EQ(cs->enrollQrScanToJoin(), s(u"Naskenujte a\u00A0připojte\u00A0se"));
    // The en dash has blanks around it between dates and none between the bare numbers in the next
    // check.
    EXPECT_EQ(cs->dateRange(QStringLiteral("1. 3."), QStringLiteral("5. 3.")), s(u"1. 3. – 5. 3."));
    EXPECT_EQ(cs->initialArrivalsHint(10), s(u"Již využité vstupy (0–10)"));
    // Only the menu path is checked, so the rest of the sentence may be reworded freely.
    EXPECT_TRUE(cs->noStripeAccountsConnected().contains(s(u"Nastavení → Firmy")));
    EXPECT_TRUE(cs->startupDisabledInWindows().contains(s(u"Merovinu")));
    EXPECT_TRUE(cs->startupDisabledInWindows().contains(s(u"Nastavení › Aplikace › Po spuštění")));
    // The blank before the percent sign is an ordinary one, since the loop allows U+00A0 in one
    // other key only. The pattern for blanks before punctuation does not include "%".
    EXPECT_TRUE(cs->wizardTiersRewardHint().contains(s(u"20 %")));
}

TEST(CzechCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto cs = lookupAppLocalizations({"cs"});
    // Abbreviations, format names and words spelled alike in both languages make up much of this
    // list. dateRange is absent because its Czech text uses an en dash.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "barcodeAztec", "barcodeCode128", "barcodePdf417", "cameraHd",
        "contentDeepLinkHint", "croatian", "english", "enrollFieldEmail", "enrollUrlHint", "loyaltyAnalyticsSegmentVip",
        "loyaltyAnalyticsSlot", "nfc", "ok", "planDurationLabel", "repeatTapWindowSeconds", "role", "roleEditor",
        "slovenian", "smsChannel", "storno", "stripeConnect", "terminalOffline", "terminalOnline", "viber", "whatsapp",
        "wizardAiDesignLabel", "wizardAiWalletLabel", "wizardBannerLabel", "wizardLogoLabel",
        "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*cs, asEnglish);
}

// The save and cancel keys answer the toolkit's own Czech labels.
TEST(CzechCatalogue, ToolkitLabelsMatchTheToolkitTranslation)
{
    // Loading comes first and is asserted, because the comparisons below mean nothing without Qt's
    // Czech file.
    auto translator = KitLocalizationsFallback::load({"cs"});
    ASSERT_NE(translator, nullptr) << "qtbase_cs.qm is missing: run scripts/setup";
    // The translator stays owned by the local pointer; Qt only refers to it until it is removed.
    QCoreApplication::installTranslator(translator.get());
    const auto cs = lookupAppLocalizations({"cs"});
    // Several keys carry the same label, and each is compared with Qt's text so that none drifts
    // away from the others.
    EXPECT_EQ(cs->editMemberCancel(), QCoreApplication::translate("QPlatformTheme", "Cancel"));
    EXPECT_EQ(cs->cancel(), QCoreApplication::translate("QPlatformTheme", "Cancel"));
    EXPECT_EQ(cs->dialogCancel(), QCoreApplication::translate("QPlatformTheme", "Cancel"));
    EXPECT_EQ(cs->editMemberSave(), QCoreApplication::translate("QPlatformTheme", "Save"));
    EXPECT_EQ(cs->save(), QCoreApplication::translate("QPlatformTheme", "Save"));
    // Takes the translator out so that tests run later in the same process get untranslated Qt
    // labels again.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
