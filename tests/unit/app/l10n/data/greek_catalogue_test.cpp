/*
 * Checks the Greek catalogue: plural forms, argument order, the joined consent line, punctuation,
 * capital captions and the keys that may read as in English. Most tests compare accessor results
 * with literal sentences or with each other. The punctuation test renders each entry of
 * l10n::accessorCalls() in Greek and English and uses the English text or a set of keys to decide
 * which marks the Greek one must have. Each test looks up its own catalogue, so they don't depend
 * on order.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QVariant>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/upper_case_label.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One for a count of 1, other for every other count; a zero form wins for 0 where a message has one.
TEST(GreekCatalogue, PluralFormsFollowTheCount)
{
    // The region is given on purpose: a lookup for Greek in Greece has to end at the catalogue
    // named plain "el", as the next line demands.
    const auto el = lookupAppLocalizations({"el", {}, "GR"});
    ASSERT_EQ(el->localeName(), "el");
    // Each row lists its texts in the order of the accessors above. In "Απομένει 1 ημέρα" and
    // "Απομένουν 2 ημέρες" the verb changes along with the noun, so the forms have to cover the
    // whole sentence. Row 0 shows both behaviours: the links message uses its zero form, the other
    // four the plural with the digit 0.
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return el->daysLeft(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return el->expiredDaysAgo(n); }},
            {"terminalCount", [&](qint64 n) { return el->terminalCount(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return el->reviewBackLinksCount(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return el->stampRewardsToRedeem(n); }},
        },
        {
            {0,
             {u"Απομένουν 0 ημέρες", u"Έληξε πριν από 0 ημέρες", u"0 τερματικά", u"Δεν προστέθηκαν σύνδεσμοι",
              u"0 επιβραβεύσεις προς εξαργύρωση"}},
            {1,
             {u"Απομένει 1 ημέρα", u"Έληξε πριν από 1 ημέρα", u"1 τερματικό", u"1 σύνδεσμος",
              u"1 επιβράβευση προς εξαργύρωση"}},
            {2,
             {u"Απομένουν 2 ημέρες", u"Έληξε πριν από 2 ημέρες", u"2 τερματικά", u"2 σύνδεσμοι",
              u"2 επιβραβεύσεις προς εξαργύρωση"}},
            {5,
             {u"Απομένουν 5 ημέρες", u"Έληξε πριν από 5 ημέρες", u"5 τερματικά", u"5 σύνδεσμοι",
              u"5 επιβραβεύσεις προς εξαργύρωση"}},
            {11,
             {u"Απομένουν 11 ημέρες", u"Έληξε πριν από 11 ημέρες", u"11 τερματικά", u"11 σύνδεσμοι",
              u"11 επιβραβεύσεις προς εξαργύρωση"}},
            {21,
             {u"Απομένουν 21 ημέρες", u"Έληξε πριν από 21 ημέρες", u"21 τερματικά", u"21 σύνδεσμοι",
              u"21 επιβραβεύσεις προς εξαργύρωση"}},
            {-1,
             {u"Απομένουν -1 ημέρες", u"Έληξε πριν από -1 ημέρες", u"-1 τερματικά", u"-1 σύνδεσμοι",
              u"-1 επιβραβεύσεις προς εξαργύρωση"}},
            {1000000,
             {u"Απομένουν 1000000 ημέρες", u"Έληξε πριν από 1000000 ημέρες", u"1000000 τερματικά", u"1000000 σύνδεσμοι",
              u"1000000 επιβραβεύσεις προς εξαργύρωση"}},
        });
    // Every caller passes 3.
    EXPECT_EQ(el->testPhoneMaxNumbers(3), s(u"Έως 3 αριθμοί"));
    EXPECT_EQ(el->loyaltyAnalyticsVisitCount(1), s(u"1 επίσκεψη"));
    // The adjective agrees with the noun, so it belongs inside the plural form as well.
    EXPECT_EQ(el->wizardAiPagesAvailable(3), s(u"3 διαθέσιμες σελίδες"));
    // Counted days take the singular for one; the repeated check failure keeps one wording.
    EXPECT_EQ(el->passFrozenForDays(1), s(u"Η κάρτα πάγωσε για 1 ημέρα"));
    // The failure reason comes last, in parentheses after the ellipsis, and is passed through
    // untranslated.
    EXPECT_EQ(el->scanValidationFailedRepeatedly(1, QStringLiteral("timeout")),
              s(u"Ο έλεγχος κάρτας απέτυχε 1 φορές συνεχόμενα — επανασύνδεση… (timeout)"));
}

TEST(GreekCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto el = lookupAppLocalizations({"el"});
    const QString field = s(u"Τελευταία σάρωση");
    // Wrapped in a QVariant once and reused for both clauses, which differ only in what follows
    // the operator.
    const QVariant op(s(u"νωρίτερα από"));
    // Greek marks the past after the number, with "πριν" at the end, and the future with "από
    // σήμερα". The count therefore stands in the middle of the message, not at its end.
    EXPECT_EQ(el->audienceClauseDaysAgo(field, op, 1), s(u"Τελευταία σάρωση νωρίτερα από 1 ημέρα πριν"));
    EXPECT_EQ(el->audienceClauseDaysFromNow(field, op, 7), s(u"Τελευταία σάρωση νωρίτερα από 7 ημέρες από σήμερα"));
    EXPECT_EQ(el->audienceSummaryWithCount(s(u"Όλα τα μέλη"), 1), s(u"Όλα τα μέλη · ~1 άτομο"));
    EXPECT_EQ(el->audienceSummaryWithCount(s(u"Όλα τα μέλη"), 40), s(u"Όλα τα μέλη · ~40 άτομα"));
    // The form covers the noun alone; the period arrives in Greek.
    EXPECT_EQ(el->visitsIn(1, el->visitsPeriodDays(30)), s(u"1 επίσκεψη σε 30 ημέρες"));
    // Visits and period choose their forms separately: 4 takes the plural "επισκέψεις" while 1
    // week stays singular in the same sentence.
    EXPECT_EQ(el->visitsIn(4, el->visitsPeriodWeeks(1)), s(u"4 επισκέψεις σε 1 εβδομάδα"));
    EXPECT_EQ(el->wizardAiFoundImages(QStringLiteral("Café Roma"), 1),
              s(u"Café Roma — βρέθηκε 1 εικόνα για να δουλέψουμε."));
    EXPECT_EQ(el->wizardAiFoundImages(QStringLiteral("Café Roma"), 6),
              s(u"Café Roma — βρέθηκαν 6 εικόνες για να δουλέψουμε."));
    // The first argument is the active number and the second the total; swapped, the text would
    // claim 5 of 2.
    EXPECT_EQ(el->activeTemplatesCount(2, 5), s(u"2 από 5 ενεργά"));
    // The hours arrive as bare numbers and the message appends ":00" to each, so 9 and 12 become
    // "9:00–12:00". The German text prints them without minutes and adds "Uhr" instead.
    EXPECT_EQ(el->loyaltyAnalyticsSlot(s(u"Δευ"), 9, 12), s(u"Δευ 9:00–12:00"));
    // Minutes are not padded: 5 stays "5" and doesn't become "05".
    EXPECT_EQ(el->durationHoursMinutes(3, 5), s(u"3 ώ. 5 λ."));
    EXPECT_EQ(el->campaignSummaryMonthly(15, QStringLiteral("09:00")), s(u"Κάθε μήνα την ημέρα 15 στις 09:00"));
    // The argument is only the upper end of the range; the 0 is written in the text.
    EXPECT_EQ(el->initialArrivalsHint(10), s(u"Επισκέψεις που έχουν ήδη χρησιμοποιηθεί (0 - 10)"));
    EXPECT_EQ(el->networkTimeAgoMinutes(4), s(u"πριν 4 λεπ."));
    // The question mark follows the closing guillemet directly, and a second sentence comes after
    // it. The key is therefore listed in guillemets below.
    EXPECT_EQ(el->deleteLocationConfirmation(s(u"Κέντρο")),
              s(u"Θέλετε σίγουρα να διαγράψετε την τοποθεσία «Κέντρο»; Η ενέργεια δεν αναιρείται."));
    EXPECT_EQ(el->cancelInvitationConfirm(QStringLiteral("anna@example.com")),
              s(u"Ακύρωση της πρόσκλησης για anna@example.com;"));
    // The argument is not shown.
    EXPECT_EQ(el->errorLoadingItemData(QStringLiteral("anything")), s(u"Σφάλμα φόρτωσης δεδομένων μέλους"));
}

TEST(GreekCatalogue, ConsentLineHasAnEmptySuffix)
{
    const auto el = lookupAppLocalizations({"el"});
    // Joined from the same five pieces as in German. The suffix stays in the sum although it is
    // empty, so the code that builds the line needs no special case for a language.
    const QString line =
        el->byContinuingAgree() + el->termsOfService() + el->agreeAnd() + el->privacyPolicy() + el->agreeSuffix();
    EXPECT_EQ(line, s(u"Συνεχίζοντας, αποδέχεστε τους Όρους χρήσης και την Πολιτική απορρήτου"));
    EXPECT_TRUE(el->agreeSuffix().isEmpty());
}

// Questions end with the Greek question mark ";", quotes are guillemets in the listed texts only, ellipses follow
// the English text, there are no apostrophes or special spaces, and no word ends in a medial sigma.
TEST(GreekCatalogue, PunctuationFollowsGreekUsage)
{
    const auto el = lookupAppLocalizations({"el"});
    const auto en = lookupAppLocalizations({"en"});
    // Compared in both directions: a listed text must contain an opening guillemet and an unlisted
    // one must not.
    const std::set<std::string> guillemets{"deleteCompanyConfirmation",
                                           "deleteLocationConfirmation",
                                           "deleteMembershipPlanConfirmation",
                                           "editMemberFieldRequired",
                                           "fieldIsRequired",
                                           "enrollConsentHint",
                                           "infoBodyPassAccess",
                                           "infoBodyWhoCanHold"};
    const std::set<std::string> enDash{"reportAiContentEmailSubject", "loyaltyAnalyticsSlot"};
    // Texts that use U+00B7 as the Greek raised stop, which attaches to the preceding word. The
    // same character with a space on both sides is a separator, as in "Όλα τα μέλη · ~40 άτομα",
    // and doesn't belong here.
    const std::set<std::string> raisedStop{"activeTemplatesHint", "stripeSyncAccountsHintEdit"};
    // Greek writes sigma as "ς" at the end of a word, so a "σ" with no letter after it is a typing
    // error. A following full stop is exempt, which leaves room for abbreviations cut off after a
    // sigma.
    const QRegularExpression medialSigmaAtWordEnd(QStringLiteral("σ(?![\\p{L}.])"));
    // Finds English questions, including those whose question mark is followed by a closing
    // parenthesis at the very end.
    const QRegularExpression questionEnd(QStringLiteral("\\?\\)?$"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*el);
        const QString english = call.call(*en);
        EXPECT_FALSE(text.contains(u'?')) << call.key;
        EXPECT_FALSE(text.contains(u'\'') || text.contains(u'\u2019') || text.contains(u'"')) << call.key;
        // No-break, thin and narrow no-break spaces look like ordinary ones but make a text
        // compare unequal, so they are ruled out by code point.
        EXPECT_FALSE(text.contains(u'\u00A0') || text.contains(u'\u2009') || text.contains(u'\u202F')) << call.key;
        EXPECT_EQ(text.contains(u'\u00AB'), guillemets.count(call.key) == 1) << call.key;
        // The check above looks only at the opening mark; equal counts make sure that each one is
        // closed.
        EXPECT_EQ(text.count(u'\u00AB'), text.count(u'\u00BB')) << call.key;
        EXPECT_EQ(text.contains(u'\u2026'), english.contains(u'\u2026')) << call.key;
        EXPECT_EQ(text.contains(QStringLiteral("...")), english.contains(QStringLiteral("..."))) << call.key;
        // Em dashes follow the English text here, whereas the German test keeps its own list of
        // keys for them.
        EXPECT_EQ(text.contains(u'\u2014'), english.contains(u'\u2014')) << call.key;
        EXPECT_EQ(text.contains(u'\u2013'), enDash.count(call.key) == 1) << call.key;
        // The exclusion works on the whole text: one that contained both a spaced separator and a
        // raised stop would count as having no raised stop.
        EXPECT_EQ(text.contains(u'\u00B7') && !text.contains(QStringLiteral(" \u00B7 ")),
                  raisedStop.count(call.key) == 1)
            << call.key;
        EXPECT_FALSE(text.contains(medialSigmaAtWordEnd)) << call.key;
        // The English text decides what is a question, so a new question is covered without being
        // listed anywhere.
        if (english.trimmed().contains(questionEnd)) {
            EXPECT_TRUE(text.trimmed().endsWith(u';')) << call.key;
        }
    }
    EXPECT_EQ(el->deleteAccountTitle(), s(u"Διαγραφή λογαριασμού;"));
    EXPECT_TRUE(el->noStripeAccountsConnected().contains(s(u"Ρυθμίσεις → Εταιρείες")));
    EXPECT_TRUE(el->startupDisabledInWindows().contains(s(u"του Merovin")));
    EXPECT_EQ(el->wizardTiersRewardHint(), s(u"20% έκπτωση στο σύνολο"));
    EXPECT_TRUE(el->networkImportanceInfo().startsWith(s(u"• ")));
    // Three line breaks make four lines, the first of which opens with a bullet.
    EXPECT_EQ(el->networkImportanceInfo().count(u'\n'), 3);
}

// Captions stored in capitals carry no accents: each is the Greek upper-casing of its sentence-case word.
TEST(GreekCatalogue, CapitalCaptionsMatchTheUpperCasedWords)
{
    const auto el = lookupAppLocalizations({"el"});
    // The caption is stored as its own text but has to equal the upper-cased word, so changing the
    // word means changing the caption too. The locale name is passed along because Greek capitals
    // drop accents, which is a rule of the language.
    EXPECT_EQ(el->wizardPointsDepictionLabel(), upperCaseLabel(el->points(), el->localeName()));
    EXPECT_EQ(el->wizardIntroPassMemberLabel(), upperCaseLabel(el->member(), el->localeName()));
    EXPECT_EQ(el->welcomePassMembershipLabel(), upperCaseLabel(el->membership(), el->localeName()));
    EXPECT_EQ(el->welcomePassLoyaltyLabel(), upperCaseLabel(el->reviewLoyaltyLabel(), el->localeName()));
    // These two captions have no sentence-case counterpart in the test and are compared with
    // literals, written without accents.
    EXPECT_EQ(el->grandTotal(), s(u"ΓΕΝΙΚΟ ΣΥΝΟΛΟ"));
    EXPECT_EQ(el->welcomePassValidThru(), s(u"ΙΣΧΥΕΙ ΕΩΣ"));
    // The exception to the accent rule: the one-letter word for "or" keeps its accent in capitals,
    // since a bare "Η" would read as the article.
    EXPECT_EQ(upperCaseLabel(el->or_(), el->localeName()), s(u"Ή"));
}

TEST(GreekCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto el = lookupAppLocalizations({"el"});
    // "agreeSuffix" is listed because it is empty in both languages. The rest are names, codes,
    // formats and words that Greek takes over unchanged.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417",
        "cameraHd", "contentDeepLinkHint", "croatian", "dateRange", "editMemberFieldEmail", "email", "english",
        "enrollUrlHint", "loyaltyAnalyticsSegmentVip", "loyaltyAnalyticsWallet", "nfc", "ok", "planDurationLabel",
        "slovenian", "smsChannel", "stripeConnect", "stripeLiveMode", "terminalOffline", "terminalOnline", "viber",
        "welcomePassLoyaltyTitle", "whatsapp", "wizardAiWalletLabel", "wizardBannerLabel",
        "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint", "linkTypeEmail"};
    test::expectOnlyListedKeysReadAsInEnglish(*el, asEnglish);
}

// Keys that stand for one toolkit label read alike.
TEST(GreekCatalogue, ToolkitLabelKeysShareTheirTexts)
{
    const auto el = lookupAppLocalizations({"el"});
    // Literals anchor one key of each group and the others are compared with that key. Unlike the
    // German test, no toolkit translator is loaded, so a change in the toolkit's own wording would
    // not show up here.
    EXPECT_EQ(el->editMemberSave(), s(u"Αποθήκευση"));
    EXPECT_EQ(el->editMemberCancel(), s(u"Ακύρωση"));
    EXPECT_EQ(el->designerCancel(), el->editMemberCancel());
    EXPECT_EQ(el->startDate(), s(u"Ημερομηνία έναρξης"));
    EXPECT_EQ(el->startDateLabel(), el->startDate());
    EXPECT_EQ(el->audienceFieldExpiryDate(), s(u"Ημερομηνία λήξης"));
    EXPECT_EQ(el->triggerUntilLabel(), el->audienceFieldExpiryDate());
}

} // namespace
} // namespace merovin
