/*
 * Checks the Malayalam texts against literals, against the English catalogue and against each
 * other. The tests look up the catalogue they need for themselves, so they share no state and can
 * run in any order. Plural and argument tests call accessors with chosen values and compare whole
 * strings, which makes a changed space or invisible character fail. The script test instead walks
 * l10n::accessorCalls() and applies the same rules to the Malayalam text of each call, using the
 * English text of that call as the reference for punctuation.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// Looks up the language alone and with two regions. All three must report "ml", so the region is
// dropped from the name, and a counted text is compared as well because the name alone would not
// show which texts were returned.
TEST(MalayalamCatalogue, EveryRegionGetsTheMalayalamCatalogue)
{
    for (const AppLocale& locale : {AppLocale{"ml"}, AppLocale{"ml", {}, "IN"}, AppLocale{"ml", {}, "AE"}}) {
        const auto ml = lookupAppLocalizations(locale);
        EXPECT_EQ(ml->localeName(), "ml") << locale.name().toStdString();
        EXPECT_EQ(ml->audienceRuleCount(2), s(u"2 പ്രേക്ഷക നിയമങ്ങൾ")) << locale.name().toStdString();
    }
}

// Only 1 takes the one form; 0 takes the other form unless the message has a zero form.
TEST(MalayalamCatalogue, OnlyOneTakesTheOneForm)
{
    const auto ml = lookupAppLocalizations({"ml"});
    // The two lists are tied by position: the third text in a row belongs to the third accessor,
    // so a new accessor needs a text at the same place in all five rows. Row 0 shows a zero form
    // in reviewBackLinksCount, which gives a sentence without a digit, while terminalCount(0)
    // gives the plural noun. Row 21 guards against choosing the singular by the last digit.
    test::expectPluralTable(
        {
            {"audienceRuleCount", [&](qint64 n) { return ml->audienceRuleCount(n); }},
            {"audienceSummaryWithCount", [&](qint64 n) { return ml->audienceSummaryWithCount(s(u"എല്ലാവരും"), n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return ml->reviewBackLinksCount(n); }},
            {"wizardAiFoundImages", [&](qint64 n) { return ml->wizardAiFoundImages(QStringLiteral("Cafe"), n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return ml->loyaltyAnalyticsVisitCount(n); }},
            {"terminalCount", [&](qint64 n) { return ml->terminalCount(n); }},
            {"daysLeft", [&](qint64 n) { return ml->daysLeft(n); }},
        },
        {
            {0,
             {u"0 പ്രേക്ഷക നിയമങ്ങൾ", u"എല്ലാവരും · ~0 പേർ", u"ലിങ്കുകളൊന്നും ചേർത്തിട്ടില്ല",
              u"Cafe — ഉപയോഗിക്കാൻ 0 ചിത്രങ്ങൾ കണ്ടെത്തി.", u"0 സന്ദർശനങ്ങൾ", u"0 ടെർമിനലുകൾ", u"0 ദിവസം ശേഷിക്കുന്നു"}},
            {1,
             {u"1 പ്രേക്ഷക നിയമം", u"എല്ലാവരും · ~1 വ്യക്തി", u"1 ലിങ്ക്", u"Cafe — ഉപയോഗിക്കാൻ 1 ചിത്രം കണ്ടെത്തി.", u"1 സന്ദർശനം",
              u"1 ടെർമിനൽ", u"1 ദിവസം ശേഷിക്കുന്നു"}},
            {2,
             {u"2 പ്രേക്ഷക നിയമങ്ങൾ", u"എല്ലാവരും · ~2 പേർ", u"2 ലിങ്കുകൾ", u"Cafe — ഉപയോഗിക്കാൻ 2 ചിത്രങ്ങൾ കണ്ടെത്തി.",
              u"2 സന്ദർശനങ്ങൾ", u"2 ടെർമിനലുകൾ", u"2 ദിവസം ശേഷിക്കുന്നു"}},
            {5,
             {u"5 പ്രേക്ഷക നിയമങ്ങൾ", u"എല്ലാവരും · ~5 പേർ", u"5 ലിങ്കുകൾ", u"Cafe — ഉപയോഗിക്കാൻ 5 ചിത്രങ്ങൾ കണ്ടെത്തി.",
              u"5 സന്ദർശനങ്ങൾ", u"5 ടെർമിനലുകൾ", u"5 ദിവസം ശേഷിക്കുന്നു"}},
            {21,
             {u"21 പ്രേക്ഷക നിയമങ്ങൾ", u"എല്ലാവരും · ~21 പേർ", u"21 ലിങ്കുകൾ", u"Cafe — ഉപയോഗിക്കാൻ 21 ചിത്രങ്ങൾ കണ്ടെത്തി.",
              u"21 സന്ദർശനങ്ങൾ", u"21 ടെർമിനലുകൾ", u"21 ദിവസം ശേഷിക്കുന്നു"}},
        });
    // The noun changes between 1 and 0 here, which shows that 0 shares the form used for larger
    // counts.
    EXPECT_EQ(ml->wizardAiPagesAvailable(1), s(u"1 പേജ് ലഭ്യമാണ്"));
    EXPECT_EQ(ml->wizardAiPagesAvailable(0), s(u"0 പേജുകൾ ലഭ്യമാണ്"));
    EXPECT_EQ(ml->stampRewardsToRedeem(1), s(u"റിഡീം ചെയ്യാൻ 1 റിവാർഡ്"));
    EXPECT_EQ(ml->stampRewardsToRedeem(2), s(u"റിഡീം ചെയ്യാൻ 2 റിവാർഡുകൾ"));
    EXPECT_EQ(ml->triggerDaysBefore(5), s(u"5 ദിവസം മുമ്പ്"));
    // The day noun reads the same for 0 and 1, so only the digit differs between these two
    // results.
    EXPECT_EQ(ml->expiredDaysAgo(0), s(u"0 ദിവസം മുമ്പ് കാലഹരണപ്പെട്ടു"));
    EXPECT_EQ(ml->expiredDaysAgo(1), s(u"1 ദിവസം മുമ്പ് കാലഹരണപ്പെട്ടു"));
    // The number limit counts with the constant 3, whatever it is handed.
    for (const qint64 given : {1, 3, 7})
        EXPECT_EQ(ml->testPhoneMaxNumbers(given), s(u"3 നമ്പറുകൾ വരെ")) << given;
}

// The verb comes last, so arguments move to the front and case endings follow a hyphen.
TEST(MalayalamCatalogue, ArgumentsStandWhereMalayalamPutsThem)
{
    const auto ml = lookupAppLocalizations({"ml"});
    // The arguments arrive as loaded, then total, but the total is printed first: (20, 45) becomes
    // "45-ൽ 20". Swapping the placeholders would still give a plausible text, which is why the two
    // numbers differ.
    EXPECT_EQ(ml->loadMoreSessions(20, 45), s(u"കൂടുതൽ സെഷനുകൾ ലോഡ് ചെയ്യുക (45-ൽ 20)"));
    // The period is a finished text from visitsPeriodDays, inserted into visitsIn. The singular or
    // plural noun must therefore follow the visit count 1 or 5, not the 30 inside the period.
    EXPECT_EQ(ml->visitsIn(1, ml->visitsPeriodDays(30)), s(u"30 ദിവസത്തിനുള്ളിൽ 1 സന്ദർശനം"));
    EXPECT_EQ(ml->visitsIn(5, ml->visitsPeriodDays(30)), s(u"30 ദിവസത്തിനുള്ളിൽ 5 സന്ദർശനങ്ങൾ"));
    EXPECT_EQ(ml->activeTemplatesCount(3, 5), s(u"5-ൽ 3 സജീവം"));
    EXPECT_EQ(ml->stampProgress(3, 5), s(u"സ്റ്റാമ്പുകൾ: 5-ൽ 3"));
    EXPECT_EQ(ml->enrollFormJoin(QStringLiteral("Cafe Aroma")), s(u"Cafe Aroma-ൽ ചേരുക"));
    EXPECT_EQ(ml->frozenUntilDate(QStringLiteral("12.03.2027")), s(u"12.03.2027 വരെ മരവിപ്പിച്ചു"));
    // This message keeps the order of its arguments, unlike the "5-ൽ 3" messages above.
    EXPECT_EQ(ml->wizardStepOf(2, 5), s(u"ഘട്ടം 2 / 5"));
    EXPECT_EQ(ml->campaignSummaryMonthly(15, QStringLiteral("09:00")), s(u"എല്ലാ മാസവും 15-ാം തീയതി 09:00-ന്"));
    const QString disconnect = ml->disconnectStripeConfirmation(QStringLiteral("Test"));
    // The mode name is inserted twice, so both places must be filled from the one argument.
    EXPECT_EQ(disconnect.count(QStringLiteral("Test")), 2);
    EXPECT_TRUE(disconnect.contains(s(u"പേയ്\u200Cമെന്റുകൾ")));
    // An empty value leaves the fixed part untouched: the leading space stays here, and the hyphen
    // with its case ending stays in the next check. Nothing is trimmed.
    EXPECT_EQ(ml->fieldIsRequired(QVariant(QString())), s(u" നിർബന്ധമാണ്"));
    EXPECT_EQ(ml->expiresOn(QVariant(QString())), s(u"-ന് കാലഹരണപ്പെടും"));
    // Four digits show that the number is written without a grouping separator.
    EXPECT_EQ(ml->passFrozenForDays(1000), s(u"പാസ് 1000 ദിവസത്തേക്ക് മരവിപ്പിച്ചു"));
    // Error details are appended as they come, with their brackets here and in another script in
    // the next check.
    EXPECT_EQ(ml->failedToLoadCompany(QStringLiteral("timeout (504)")), s(u"കമ്പനി ലോഡ് ചെയ്യാനായില്ല: timeout (504)"));
    EXPECT_EQ(ml->errorRenewingPass(s(u"अमान्य")), s(u"പാസ് പുതുക്കുന്നതിൽ പിശക്: अमान्य"));
    // The argument is ignored: two different items must give the same sentence about the member.
    for (const QString& item : {QStringLiteral("member"), QStringLiteral("anything")})
        EXPECT_EQ(ml->errorLoadingItemData(item), s(u"അംഗത്തിന്റെ ഡാറ്റ ലോഡ് ചെയ്യുന്നതിൽ പിശക്"));
}

TEST(MalayalamCatalogue, ConsentLineCarriesTheVerbInItsSuffix)
{
    const auto ml = lookupAppLocalizations({"ml"});
    // The five parts are joined with nothing between them, so the spaces and the comma have to
    // come from the texts themselves. Trimming one part would run two words together.
    const QString line =
        ml->byContinuingAgree() + ml->termsOfService() + ml->agreeAnd() + ml->privacyPolicy() + ml->agreeSuffix();
    EXPECT_EQ(line, s(u"തുടരുന്നതിലൂടെ നിങ്ങൾ സേവന നിബന്ധനകൾ, സ്വകാര്യതാ നയം എന്നിവ അംഗീകരിക്കുന്നു"));
}

// Script rules over every text: Western digits, atomic chillus (no ZWJ), the one-part au sign, no direction marks or
// no-break spaces, U+200C only right after a virama, and the English ellipsis form.
TEST(MalayalamCatalogue, EveryTextFollowsTheScriptRules)
{
    const auto ml = lookupAppLocalizations({"ml"});
    const auto en = lookupAppLocalizations({"en"});
    const QRegularExpression malayalamDigit(QStringLiteral("[\\x{0D66}-\\x{0D6F}]"));
    // U+200C is left out of this class on purpose, since the range starts at U+200D: the
    // non-joiner is allowed after a virama and has its own pattern below.
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{200B}\\x{200D}-\\x{200F}\\x{2009}\\x{202F}]"));
    // The pattern needs one character before the non-joiner, so it cannot match at the start of a
    // text. The startsWith check in the loop covers that case.
    const QRegularExpression strayNonJoiner(QStringLiteral("[^\\x{0D4D}]\\x{200C}"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*ml);
        const QString english = call.call(*en);
        EXPECT_FALSE(text.contains(malayalamDigit)) << call.key;
        EXPECT_FALSE(text.contains(invisible)) << call.key;
        EXPECT_FALSE(text.contains(u'\u0D4C')) << call.key;
        EXPECT_FALSE(text.contains(strayNonJoiner)) << call.key;
        EXPECT_FALSE(text.startsWith(u'\u200C')) << call.key;
        // Presence is compared, not the number of occurrences, and the single character U+2026 is
        // kept apart from three full stops. A text with "…" fails if the English one has "...".
        EXPECT_EQ(text.contains(u'\u2026'), english.contains(u'\u2026')) << call.key;
        EXPECT_EQ(text.contains(QStringLiteral("...")), english.contains(QStringLiteral("..."))) << call.key;
        // Question marks are compared by count, so a text with two questions must keep both.
        EXPECT_EQ(text.count(u'?'), english.count(u'?')) << call.key;
    }
    // The non-joiner belongs to some texts only.
    EXPECT_EQ(ml->password(), s(u"പാസ്\u200Cവേഡ്"));
    // The same word is expected without the non-joiner here and with it in the next check. The two
    // look nearly alike on screen but are different strings, so copying one over the other breaks
    // a test.
    EXPECT_EQ(ml->invoices(), s(u"ഇൻവോയ്സുകൾ"));
    EXPECT_TRUE(ml->errorLoadingInvoices(QStringLiteral("x")).startsWith(s(u"ഇൻവോയ്\u200Cസുകൾ ")));
    EXPECT_EQ(ml->campaignColumnName(), s(u"ക്യാമ്പെയ്\u200Cൻ"));
    EXPECT_EQ(ml->download(), s(u"ഡൗൺലോഡ് ചെയ്യുക"));
    EXPECT_EQ(ml->last30Days(), s(u"കഴിഞ്ഞ 30 ദിവസം"));
    EXPECT_EQ(ml->reportAiContentEmailSubject(), s(u"AI ഉള്ളടക്ക റിപ്പോർട്ട് – Windows-നുള്ള Merovin"));
}

// Latin script stays only for names and abbreviations; any other Latin word is an English text left untranslated.
TEST(MalayalamCatalogue, LatinScriptOnlyForNamesAndAbbreviations)
{
    const auto ml = lookupAppLocalizations({"ml"});
    // The extra entries are added to new lists built by operator+, so the lists in test:: stay as
    // they are and the additions count for Malayalam alone.
    test::expectLatinOnlyInNames(
        *ml, test::kLatinPhrases + QStringList{QStringLiteral("Stripe Price"), QStringLiteral("Stripe price")},
        test::kLatinNames + QStringList{QStringLiteral("PC"), QStringLiteral("price")});
}

TEST(MalayalamCatalogue, KeysThatShareOneText)
{
    const auto ml = lookupAppLocalizations({"ml"});
    // The literal fixes the wording and the next check ties the second key to it, so changing
    // either text alone fails.
    EXPECT_EQ(ml->decrease(), s(u"കുറയ്ക്കുക"));
    EXPECT_EQ(ml->subtract(), ml->decrease());
    EXPECT_EQ(ml->wizardCreateTemplate(), s(u"ടെംപ്ലേറ്റ് സൃഷ്ടിക്കുക"));
    EXPECT_EQ(ml->createTemplate(), ml->wizardCreateTemplate());
    // Both sides come from the catalogue, so this fixes that the two keys agree and leaves the
    // wording to other tests. The same argument must go to both.
    EXPECT_EQ(ml->passFormExpiresOn(QVariant(QStringLiteral("1.1."))), ml->expiresOn(QVariant(QStringLiteral("1.1."))));
    EXPECT_EQ(ml->editMemberFieldRequired(QVariant(QStringLiteral("x"))),
              ml->fieldIsRequired(QVariant(QStringLiteral("x"))));
}

} // namespace
} // namespace merovin
