/*
 * Holds the French message catalogue to literal texts and to rules that run across its messages.
 * The first two tests check counts and arguments, where 0 goes with the singular, unlike in Dutch
 * and Finnish. The third moves from single examples to a loop over the accessor list and inspects
 * the characters around punctuation marks. The last compares the catalogue with English through a
 * list of permitted matches, then checks the consent sentence. Each test looks up its own
 * catalogue and none installs a translator.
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

// 0 and 1 take the one form; a multiple of a million is CLDR "many", which no French message gives.
TEST(FrenchCatalogue, ZeroAndOneReadInTheSingular)
{
    const auto fr = lookupAppLocalizations({"fr"});
    ASSERT_EQ(fr->localeName(), "fr");
    // Whole phrases are compared because more than the noun changes: "jour restant" becomes "jours
    // restants", and "terminal" becomes "terminaux", which no added s would give. 1000000 and
    // 2000000 have to fall back to the ordinary plural form. 1000001 takes it as well, since the
    // final 1 plays no part.
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return fr->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return fr->terminalCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return fr->loyaltyAnalyticsVisitCount(n); }},
        },
        {
            {0, {u"0 jour restant", u"0 terminal", u"0 visite"}},
            {1, {u"1 jour restant", u"1 terminal", u"1 visite"}},
            {2, {u"2 jours restants", u"2 terminaux", u"2 visites"}},
            {21, {u"21 jours restants", u"21 terminaux", u"21 visites"}},
            {101, {u"101 jours restants", u"101 terminaux", u"101 visites"}},
            {1000000, {u"1000000 jours restants", u"1000000 terminaux", u"1000000 visites"}},
            {2000000, {u"2000000 jours restants", u"2000000 terminaux", u"2000000 visites"}},
            {1000001, {u"1000001 jours restants", u"1000001 terminaux", u"1000001 visites"}},
        });
    // These five have no wording of their own for 0, so they print the digit with the singular
    // noun: "0 jour", never "0 jours".
    EXPECT_EQ(fr->expiredDaysAgo(0), s(u"Expirée il y a 0 jour"));
    EXPECT_EQ(fr->triggerDaysBefore(0), s(u"0 jour avant"));
    EXPECT_EQ(fr->campaignSummaryDaysAfterBirthday(0), s(u"0 jour après l'anniversaire"));
    EXPECT_EQ(fr->audienceRuleCount(0), s(u"0 règle d'audience"));
    EXPECT_EQ(fr->stampRewardsToRedeem(0), s(u"0 récompense à utiliser"));
    // Only this message has a zero form, so its one form is reached by 1 alone.
    EXPECT_EQ(fr->reviewBackLinksCount(0), s(u"Aucun lien ajouté"));
    EXPECT_EQ(fr->reviewBackLinksCount(1), s(u"1 lien"));
    EXPECT_EQ(fr->reviewBackLinksCount(2), s(u"2 liens"));
    // Every caller passes 3; French counts with the 3 whatever it is given.
    EXPECT_EQ(fr->testPhoneMaxNumbers(3), s(u"3 numéros maximum"));
    EXPECT_EQ(fr->testPhoneMaxNumbers(1), s(u"3 numéros maximum"));
}

// The noun has to follow the number it belongs to, wherever that number stands among the
// arguments. Counts on both sides of the limit between 1 and 2 make a wrong choice visible.
TEST(FrenchCatalogue, MessagesWithSeveralArgumentsCountByTheRightOne)
{
    const auto fr = lookupAppLocalizations({"fr"});
    EXPECT_EQ(fr->audienceSummaryWithCount(s(u"Tous les membres"), 1), s(u"Tous les membres · ~1 personne"));
    EXPECT_EQ(fr->audienceSummaryWithCount(s(u"Tous les membres"), 40), s(u"Tous les membres · ~40 personnes"));
    // 0 puts both noun and participle in the singular, "image trouvée"; 5 in the next call turns
    // both into "images trouvées".
    EXPECT_EQ(fr->wizardAiFoundImages(QStringLiteral("Café Roma"), 0), s(u"Café Roma — 0 image trouvée à exploiter."));
    EXPECT_EQ(fr->wizardAiFoundImages(QStringLiteral("Café Roma"), 5),
              s(u"Café Roma — 5 images trouvées à exploiter."));
    // The operator is passed as a QVariant and is placed as it stands before the fixed phrase "il
    // y a". The count is the third argument and selects "jour".
    EXPECT_EQ(fr->audienceClauseDaysAgo(s(u"Dernier scan"), QVariant(s(u"avant")), 1),
              s(u"Dernier scan avant il y a 1 jour"));
    EXPECT_EQ(fr->audienceClauseDaysFromNow(s(u"Date d'expiration"), QVariant(s(u"après")), 7),
              s(u"Date d'expiration après dans 7 jours"));
    // Two counts in one text: 0 visits gives the singular "visite", while the period keeps the
    // plural of its own 30, "jours".
    EXPECT_EQ(fr->visitsIn(0, fr->visitsPeriodDays(30)), s(u"0 visite en 30 jours"));
    // The collected number comes first and the total second; swapped, this would read "10 tampons
    // sur 3".
    EXPECT_EQ(fr->stampProgress(3, 10), s(u"3 tampons sur 10"));
    EXPECT_EQ(fr->scanValidationFailedRepeatedly(4, QStringLiteral("timeout")),
              s(u"La vérification de la carte a échoué 4 fois de suite — reconnexion… (timeout)"));
    // Date and time arrive as finished text; the message adds just the words around them.
    EXPECT_EQ(fr->campaignSummaryOnce(s(u"12/05/2026"), s(u"09:30")), s(u"Une fois, le 12/05/2026 à 09:30"));
    // The unit is written once, behind the later hour, and covers both ends of the range.
    EXPECT_EQ(fr->loyaltyAnalyticsSlot(s(u"lun."), 9, 12), s(u"lun. 9–12 h"));
    EXPECT_EQ(fr->errorLoadingItemData(QStringLiteral("anything")),
              s(u"Erreur lors du chargement des données du membre"));
    // Keys that answer alike.
    EXPECT_EQ(fr->campaignDetailDeliveryStats(5, 1), fr->campaignDialogDeliveryStats(5, 1));
    // Equality alone does not fix the wording. The next test does that for nfcError with "Erreur :
    // E42", and this line carries it over to errorWithDetail.
    EXPECT_EQ(fr->errorWithDetail(QStringLiteral("x")), fr->nfcError(QStringLiteral("x")));
    EXPECT_EQ(fr->expiresOn(QStringLiteral("1 mai")), fr->passFormExpiresOn(QStringLiteral("1 mai")));
    EXPECT_EQ(fr->fieldIsRequired(QStringLiteral("Nom")), fr->editMemberFieldRequired(QStringLiteral("Nom")));
}

// An ordinary space stands before : ; ? ! everywhere (only a link scheme's colon has none); no text carries a
// no-break space.
TEST(FrenchCatalogue, PunctuationMarksFollowAnOrdinarySpace)
{
    const auto fr = lookupAppLocalizations({"fr"});
    EXPECT_EQ(fr->nfcError(QStringLiteral("E42")), s(u"Erreur : E42"));
    // The quotation marks have ordinary blanks on their inner sides, so the name is followed by a
    // blank, the closing mark, another blank and then the question mark.
    EXPECT_EQ(fr->deleteCompanyConfirmation(QStringLiteral("Acme")),
              s(u"Voulez-vous vraiment supprimer « Acme » ? Cette action est irréversible et supprimera toutes les "
                u"données associées."));
    EXPECT_EQ(fr->rewardUnlocked(), s(u"Récompense débloquée !"));
    EXPECT_EQ(fr->activeTemplatesHint(),
              s(u"Les modèles du même type peuvent être actifs ensemble ; le premier est celui par défaut."));
    // Goes through the accessor list instead of naming messages, so an accessor added to that list
    // is checked without a change here. The key is printed on failure because the loop itself does
    // not show which message was at fault.
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*fr);
        // U+00A0 is the no-break space and U+202F its narrow form. Both look like a blank in an
        // editor, so a pasted text can carry one unnoticed.
        EXPECT_FALSE(text.contains(u'\u00A0') || text.contains(u'\u202F')) << call.key;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c != u':' && c != u';' && c != u'?' && c != u'!')
                continue;
            // Passes over the colon of a link scheme, recognised by the two slashes behind it.
            // Near the end of a text mid returns fewer characters, so a final colon does not match
            // and goes on to the check below.
            if (c == u':' && text.mid(i + 1, 2) == QStringLiteral("//"))
                continue;
            // In "Erreur : E42" the colon is at index 7 and the blank at 6, so it passes. Testing
            // i > 0 first keeps at(i - 1) within the text and makes a mark at the very start fail.
            // Two marks in a row fail too, since the second follows a mark and not a blank.
            EXPECT_TRUE(i > 0 && text.at(i - 1) == u' ') << call.key << ": " << text.toStdString();
        }
    }
}

TEST(FrenchCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto fr = lookupAppLocalizations({"fr"});
    // French shares many words with English, such as "date", "message" and "description", so this
    // list is longer than the Finnish one. Patterns count as well: loyaltyAnalyticsSlot is listed
    // although its text is mostly arguments. A French text that is reworded away from the English
    // one should lose its entry here.
    const std::set<std::string> asEnglish{
        "actions", "agreeSuffix", "aiInstagram", "appVersion", "audienceClausePoints", "audienceFieldPoints",
        "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417", "baseAmount", "cameraHd",
        "campaignDetailAudience", "campaignStatusActive", "contentDeepLinkHint", "croatian", "date", "dateRange",
        "description", "english", "enrollFieldEmail", "enrollTabQr", "enrollUrlHint", "expiration",
        "loyaltyAnalyticsSegmentVip", "loyaltyAnalyticsSlot", "loyaltyAnalyticsWallet", "message", "networkStable",
        "nfc", "ok", "planDurationLabel", "points", "repeatTapWindowSeconds", "reviewMessageLabel", "reviewTypeLabel",
        "scan", "slovenian", "smsChannel", "storno", "stripeConnect", "stripeMode", "stripeTestMode", "testPhoneCode",
        "total", "triggerWeekdayInitialSat", "viber", "whatsapp", "wizardAiDesignLabel", "wizardAiWalletLabel",
        "wizardLogoFormOriginal", "wizardLogoLabel", "wizardPointsDepictionLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of the keys above
        "barcodeQrCode", "campaignDialogMessageLabel", "contentStepMessageLabel", "enrollLinkHint",
        "enrollProgramUrlHint", "passPreviewPointsLabel", "reviewAudienceLabel", "reviewPointsOnly", "subtypePoints",
        "wizardIntroPassPointsLabel"};
    test::expectOnlyListedKeysReadAsInEnglish(*fr, asEnglish);
    // The consent line joins five keys into one sentence; the second link carries its own article.
    EXPECT_EQ(fr->byContinuingAgree() + fr->termsOfService() + fr->agreeAnd() + fr->privacyPolicy() + fr->agreeSuffix(),
              s(u"En continuant, vous acceptez les conditions d'utilisation et la politique de confidentialité"));
}

} // namespace
} // namespace merovin
