/*
 * Checks the Gujarati catalogue for plural choice, word order, script and wording. Some tests call
 * accessors with sample values and compare full sentences, which matters because Gujarati often
 * reverses the order of the arguments and attaches endings to them. The script test renders each
 * entry of l10n::accessorCalls() in Gujarati and English and compares the marks of the two texts,
 * while two further tests hand the catalogue to shared helpers together with lists of exceptions.
 * No test leaves state behind for another.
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

TEST(GujaratiCatalogue, EveryRegionGetsTheGujaratiCatalogue)
{
    // A bare language, its home region and a foreign region. The locale is printed on failure,
    // since the expected texts are the same for all three.
    for (const AppLocale& locale : {AppLocale{"gu"}, AppLocale{"gu", {}, "IN"}, AppLocale{"gu", {}, "GB"}}) {
        const auto gu = lookupAppLocalizations(locale);
        EXPECT_EQ(gu->localeName(), "gu") << locale.name().toStdString();
        // Goes beyond the name and proves that a real Gujarati text comes back, here in the plural
        // form for 2.
        EXPECT_EQ(gu->audienceRuleCount(2), s(u"2 પ્રેક્ષક નિયમો")) << locale.name().toStdString();
    }
}

// 0 and 1 take the one form, every other count the other form.
TEST(GujaratiCatalogue, ZeroAndOneTakeTheOneForm)
{
    const auto gu = lookupAppLocalizations({"gu"});
    // Accessors with more than a count get their other argument fixed in the lambda, so only the
    // number varies. The columns for days and terminals read alike in both forms because those
    // nouns don't change. In the audience summary the word itself does, from "વ્યક્તિ" for 0 and 1
    // to "લોકો" from 2 on.
    test::expectPluralTable(
        {
            {"audienceRuleCount", [&](qint64 n) { return gu->audienceRuleCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return gu->loyaltyAnalyticsVisitCount(n); }},
            {"audienceSummaryWithCount", [&](qint64 n) { return gu->audienceSummaryWithCount(s(u"બધા"), n); }},
            {"wizardAiFoundImages", [&](qint64 n) { return gu->wizardAiFoundImages(QStringLiteral("Cafe"), n); }},
            {"daysLeft", [&](qint64 n) { return gu->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return gu->terminalCount(n); }},
        },
        {
            {0,
             {u"0 પ્રેક્ષક નિયમ", u"0 મુલાકાત", u"બધા · ~0 વ્યક્તિ", u"Cafe — કામ માટે 0 છબી મળી.", u"0 દિવસ બાકી",
              u"0 ટર્મિનલ"}},
            {1,
             {u"1 પ્રેક્ષક નિયમ", u"1 મુલાકાત", u"બધા · ~1 વ્યક્તિ", u"Cafe — કામ માટે 1 છબી મળી.", u"1 દિવસ બાકી",
              u"1 ટર્મિનલ"}},
            {2,
             {u"2 પ્રેક્ષક નિયમો", u"2 મુલાકાતો", u"બધા · ~2 લોકો", u"Cafe — કામ માટે 2 છબીઓ મળી.", u"2 દિવસ બાકી",
              u"2 ટર્મિનલ"}},
            {5,
             {u"5 પ્રેક્ષક નિયમો", u"5 મુલાકાતો", u"બધા · ~5 લોકો", u"Cafe — કામ માટે 5 છબીઓ મળી.", u"5 દિવસ બાકી",
              u"5 ટર્મિનલ"}},
            {21,
             {u"21 પ્રેક્ષક નિયમો", u"21 મુલાકાતો", u"બધા · ~21 લોકો", u"Cafe — કામ માટે 21 છબીઓ મળી.", u"21 દિવસ બાકી",
              u"21 ટર્મિનલ"}},
            {1200,
             {u"1200 પ્રેક્ષક નિયમો", u"1200 મુલાકાતો", u"બધા · ~1200 લોકો", u"Cafe — કામ માટે 1200 છબીઓ મળી.",
              u"1200 દિવસ બાકી", u"1200 ટર્મિનલ"}},
        });
    // Only the links message has a zero form, and it wins over the one category for 0.
    EXPECT_EQ(gu->reviewBackLinksCount(0), s(u"કોઈ લિંક ઉમેરી નથી"));
    // Past the zero form the noun stays the same, so 1, 2 and 5 differ only in the digit.
    EXPECT_EQ(gu->reviewBackLinksCount(1), s(u"1 લિંક"));
    EXPECT_EQ(gu->reviewBackLinksCount(2), s(u"2 લિંક"));
    EXPECT_EQ(gu->reviewBackLinksCount(5), s(u"5 લિંક"));
    EXPECT_EQ(gu->testPhoneMaxNumbers(3), s(u"વધુમાં વધુ 3 નંબર"));
    EXPECT_EQ(gu->stampRewardsToRedeem(1), s(u"રિડીમ કરવા માટે 1 રિવૉર્ડ બાકી"));
    // Without a zero form the digit is printed and the sentence stays as for other counts.
    EXPECT_EQ(gu->expiredDaysAgo(0), s(u"0 દિવસ પહેલાં સમાપ્ત થયો"));
}

// The verb comes last, totals and periods stand first, and case endings are glued to the value.
TEST(GujaratiCatalogue, ArgumentsStandWhereGujaratiPutsThem)
{
    const auto gu = lookupAppLocalizations({"gu"});
    // The count is passed first but printed last: 2 and the period of 30 days become "30 દિવસમાં 2
    // મુલાકાતો". The locative ending is attached straight to the period, so that text must not end
    // in a space.
    EXPECT_EQ(gu->visitsIn(2, gu->visitsPeriodDays(30)), s(u"30 દિવસમાં 2 મુલાકાતો"));
    EXPECT_EQ(gu->visitsIn(1, gu->visitsPeriodDays(30)), s(u"30 દિવસમાં 1 મુલાકાત"));
    // The rule that 0 takes the singular form holds inside a composed message too.
    EXPECT_EQ(gu->visitsIn(0, gu->visitsPeriodDays(30)), s(u"30 દિવસમાં 0 મુલાકાત"));
    // The total comes before the part, so arguments 3 and 5 print as 5, then 3. The ending is
    // attached to the number here but stands apart in the stamp message below; the spacing belongs
    // to each text and can't be assumed.
    EXPECT_EQ(gu->activeTemplatesCount(3, 5), s(u"5માંથી 3 સક્રિય"));
    EXPECT_EQ(gu->stampProgress(4, 10), s(u"10 માંથી 4 સ્ટેમ્પ"));
    // The arguments are the loaded number and the total, again printed in reverse inside the
    // parentheses.
    EXPECT_EQ(gu->loadMoreSessions(20, 57), s(u"વધુ સેશન લોડ કરો (57 માંથી 20)"));
    // Field and operator come from the catalogue's own accessors, so rewording either of them
    // changes this sentence as well.
    EXPECT_EQ(gu->audienceClauseDaysAgo(gu->audienceFieldLastScan(), QVariant(gu->audienceOpBefore()), 1),
              s(u"છેલ્લું સ્કૅન પહેલાં: 1 દિવસ પહેલાં"));
    EXPECT_EQ(gu->loyaltyAnalyticsSlot(s(u"સોમ"), 9, 12), s(u"સોમ 9–12 વાગ્યે"));
    EXPECT_EQ(gu->durationHoursMinutes(2, 5), s(u"2 કલાક 5 મિ."));
    EXPECT_EQ(gu->campaignSummaryDaily(QStringLiteral("09:00")), s(u"દરરોજ 09:00 વાગ્યે"));
    // The date gets its case ending without a space, so the argument must arrive without trailing
    // blanks or punctuation.
    EXPECT_EQ(gu->expiresOn(QVariant(QStringLiteral("12.03.2027"))), s(u"12.03.2027એ સમાપ્ત થશે"));
    // The object marker "ને" follows the name directly, even when the name is in Latin script. The
    // two adjacent literals form one expected string.
    EXPECT_EQ(gu->deleteMemberConfirmation(QStringLiteral("Ana")),
              s(u"શું તમે ખરેખર Anaને ડિલીટ કરવા માંગો છો? આ ક્રિયા પૂર્વવત્ કરી શકાશે નહીં અને તેનાથી સંકળાયેલા બધા "
                u"પાસ દૂર થશે."));
    // Companies are set in straight double quotes, locations and plans in straight single ones.
    // The latter two are the keys that singleQuotes lists in the script test.
    EXPECT_TRUE(gu->deleteCompanyConfirmation(QStringLiteral("Acme")).startsWith(s(u"શું તમે ખરેખર \"Acme\" ")));
    EXPECT_TRUE(gu->deleteLocationConfirmation(QStringLiteral("Mitte")).startsWith(s(u"શું તમે ખરેખર 'Mitte' ")));
    EXPECT_TRUE(gu->deleteMembershipPlanConfirmation(QVariant(QStringLiteral("Gold"))).contains(s(u" 'Gold' ")));
    EXPECT_EQ(gu->repeatTapWindowSeconds(15), s(u"15 સેકન્ડ"));
    // Two different arguments must give the same text, which shows that the message ignores its
    // parameter.
    for (const QString& item : {QStringLiteral("member"), QStringLiteral("anything")})
        EXPECT_EQ(gu->errorLoadingItemData(item), s(u"સભ્યનો ડેટા લોડ કરવામાં ભૂલ"));
}

TEST(GujaratiCatalogue, ConsentLineCarriesTheVerbInItsLeadIn)
{
    const auto gu = lookupAppLocalizations({"gu"});
    // The verb is already complete in the lead-in, which ends with a colon, so the two link texts
    // follow as a plain list and the suffix adds nothing.
    const QString line =
        gu->byContinuingAgree() + gu->termsOfService() + gu->agreeAnd() + gu->privacyPolicy() + gu->agreeSuffix();
    EXPECT_EQ(line, s(u"આગળ વધીને તમે આની સાથે સંમત થાઓ છો: સેવાની શરતો અને ગોપનીયતા નીતિ"));
    // The hint quotes the caption of the enrolment button. Building the expectation from that
    // accessor ties the two together: renaming the button without updating the hint fails here.
    EXPECT_EQ(gu->enrollConsentHint(),
              u'\u201C' + gu->enrollFormButton() + s(u"” પર ક્લિક કરીને તમે અમારી આ શરતો સાથે સંમત થાઓ છો:"));
}

// Script rules over every text: ASCII digits only, no danda, the English ellipsis form, quotes and apostrophes only
// where the English has them, and no invisible characters.
TEST(GujaratiCatalogue, EveryTextFollowsTheScriptRules)
{
    const auto gu = lookupAppLocalizations({"gu"});
    const auto en = lookupAppLocalizations({"en"});
    const std::set<std::string> singleQuotes{"deleteLocationConfirmation", "deleteMembershipPlanConfirmation"};
    const std::set<std::string> curlyQuotes{"enrollConsentHint", "infoBodyPassAccess", "infoBodyWhoCanHold"};
    // The range covers the ten Gujarati digits, U+0AE6 to U+0AEF. Numbers written into a text have
    // to use the same ASCII digits as the formatted arguments, or one screen would mix both.
    const QRegularExpression gujaratiDigit(QStringLiteral("[\\x{0AE6}-\\x{0AEF}]"));
    // Besides special spaces the class takes in U+200B to U+200F, which includes the zero-width
    // joiners and direction marks. They can slip in while typing Indic scripts and make two texts
    // that look the same compare unequal.
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{200B}-\\x{200F}\\x{2009}\\x{202F}]"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*gu);
        const QString english = call.call(*en);
        // The same visible text can be encoded in more than one way; requiring the composed normal
        // form keeps plain string comparison reliable.
        EXPECT_EQ(text, text.normalized(QString::NormalizationForm_C)) << call.key;
        EXPECT_FALSE(text.contains(gujaratiDigit)) << call.key;
        // U+0964 is the danda, the traditional sentence end of many Indic scripts. The catalogue
        // uses the full stop instead, as the check at the end of the loop expects.
        EXPECT_FALSE(text.contains(u'\u0964')) << call.key;
        EXPECT_FALSE(text.contains(invisible)) << call.key;
        EXPECT_EQ(text.contains(u'\''), singleQuotes.count(call.key) == 1) << call.key;
        EXPECT_FALSE(text.contains(u'\u2019')) << call.key;
        EXPECT_EQ(text.contains(u'\u201C'), curlyQuotes.count(call.key) == 1) << call.key;
        EXPECT_EQ(text.contains(u'\u2026'), english.contains(u'\u2026')) << call.key;
        EXPECT_EQ(text.contains(QStringLiteral("...")), english.contains(QStringLiteral("..."))) << call.key;
        // Counts are compared, not mere presence, so a text with two questions has to keep both.
        EXPECT_EQ(text.count(u'?'), english.count(u'?')) << call.key;
        // Three full stops also end in a full stop, so that ellipsis is excluded; otherwise a
        // progress text would be treated as a sentence.
        const bool englishSentence = english.endsWith(u'.') && !english.endsWith(QStringLiteral("..."));
        if (englishSentence) {
            EXPECT_TRUE(text.endsWith(u'.')) << call.key;
        }
    }
    EXPECT_EQ(gu->last7Days(), s(u"છેલ્લા 7 દિવસ"));
    EXPECT_EQ(gu->signInCode(), s(u"6 અંકનો કોડ"));
    EXPECT_EQ(gu->welcomePassLoyaltyHolder(), s(u"એમ. જોશી"));
}

// Latin script stays only for names and abbreviations; any other Latin word is an English text left untranslated.
TEST(GujaratiCatalogue, LatinScriptOnlyForNamesAndAbbreviations)
{
    const auto gu = lookupAppLocalizations({"gu"});
    // Adding to the shared lists creates new ones, so the extra entries apply to this catalogue
    // alone and don't loosen the check wherever else the lists are used.
    test::expectLatinOnlyInNames(*gu, test::kLatinPhrases + QStringList{QStringLiteral("Stripe Price")},
                                 test::kLatinNames + QStringList{QStringLiteral("PC")});
}

TEST(GujaratiCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto gu = lookupAppLocalizations({"gu"});
    // Keys whose text may equal the English one. A key has to leave the set once its text is
    // translated.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417",
        "cameraHd", "contentDeepLinkHint", "croatian", "dateRange", "english", "enrollUrlHint",
        "loyaltyAnalyticsSegmentVip", "loyaltyAnalyticsWallet", "nfc", "planDurationLabel", "slovenian", "smsChannel",
        "stripeConnect", "vat", "viber", "whatsapp", "wizardAiUrlHint", "wizardAiWalletLabel",
        "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*gu, asEnglish);
}

TEST(GujaratiCatalogue, LabelsThatDifferWhereEnglishRepeats)
{
    const auto gu = lookupAppLocalizations({"gu"});
    // Collected in a list and then turned into a set, which drops duplicates: the sizes match only
    // if all seven initials differ. The German catalogue, by contrast, repeats some of its
    // letters.
    const QStringList initials{gu->triggerWeekdayInitialMon(), gu->triggerWeekdayInitialTue(),
                               gu->triggerWeekdayInitialWed(), gu->triggerWeekdayInitialThu(),
                               gu->triggerWeekdayInitialFri(), gu->triggerWeekdayInitialSat(),
                               gu->triggerWeekdayInitialSun()};
    EXPECT_EQ(QSet<QString>(initials.begin(), initials.end()).size(), initials.size());
    // Three separate keys stand for the same button, so they have to be reworded together.
    for (const QString& cancel : {gu->cancel(), gu->dialogCancel(), gu->editMemberCancel()})
        EXPECT_EQ(cancel, s(u"રદ કરો"));
    EXPECT_EQ(gu->save(), gu->editMemberSave());
    // The expiry date of the audience filter and the end label of the trigger share one wording,
    // as they do in Greek.
    EXPECT_EQ(gu->audienceFieldExpiryDate(), gu->triggerUntilLabel());
}

} // namespace
} // namespace merovin
