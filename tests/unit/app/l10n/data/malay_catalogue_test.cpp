/*
 * Checks the Malay catalogue, first with literal texts for plural forms, messages with arguments
 * and the joined consent line. Then each entry of l10n::accessorCalls() is run on the Malay and
 * English catalogues to compare punctuation and to hold the Malay text to its spelling rules. A
 * shared helper finally looks for texts that read the same in both languages. The tests keep no
 * common state, as each looks up its own catalogues.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// Every count is other in Malay: 1 takes the same pattern as 21; only the zero form of reviewBackLinksCount
// and the explicit one form of stampRewardsToRedeem differ.
TEST(MalayCatalogue, PluralFormsFollowTheCount)
{
    // Only this lookup names a region; it has to end at the same "ms" catalogue as the others.
    const auto ms = lookupAppLocalizations({"ms", {}, "MY"});
    ASSERT_EQ(ms->localeName(), "ms");
    // Each row lists its texts in the order of the accessors above, so both lists must change
    // together. The first text for 0 is the only one without a number; in the rest of the table a
    // column keeps its words and only the number changes, as Malay nouns do not change with the
    // count.
    test::expectPluralTable(
        {
            {"reviewBackLinksCount", [&](qint64 n) { return ms->reviewBackLinksCount(n); }},
            {"audienceRuleCount", [&](qint64 n) { return ms->audienceRuleCount(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return ms->expiredDaysAgo(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return ms->stampRewardsToRedeem(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return ms->loyaltyAnalyticsVisitCount(n); }},
            {"daysLeft", [&](qint64 n) { return ms->daysLeft(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return ms->wizardAiPagesAvailable(n); }},
        },
        {
            {0,
             {u"Tiada pautan ditambah", u"0 peraturan sasaran", u"Tamat tempoh 0 hari lalu",
              u"0 ganjaran untuk ditebus", u"0 lawatan", u"0 hari lagi", u"0 Halaman tersedia"}},
            {1,
             {u"1 pautan", u"1 peraturan sasaran", u"Tamat tempoh 1 hari lalu", u"1 ganjaran untuk ditebus",
              u"1 lawatan", u"1 hari lagi", u"1 Halaman tersedia"}},
            {2,
             {u"2 pautan", u"2 peraturan sasaran", u"Tamat tempoh 2 hari lalu", u"2 ganjaran untuk ditebus",
              u"2 lawatan", u"2 hari lagi", u"2 Halaman tersedia"}},
            {5,
             {u"5 pautan", u"5 peraturan sasaran", u"Tamat tempoh 5 hari lalu", u"5 ganjaran untuk ditebus",
              u"5 lawatan", u"5 hari lagi", u"5 Halaman tersedia"}},
            {21,
             {u"21 pautan", u"21 peraturan sasaran", u"Tamat tempoh 21 hari lalu", u"21 ganjaran untuk ditebus",
              u"21 lawatan", u"21 hari lagi", u"21 Halaman tersedia"}},
        });
    EXPECT_EQ(ms->terminalCount(1), s(u"1 terminal"));
    // Counts with the constant 3 whatever it is given.
    EXPECT_EQ(ms->testPhoneMaxNumbers(1), s(u"Sehingga 3 nombor"));
    EXPECT_EQ(ms->testPhoneMaxNumbers(7), s(u"Sehingga 3 nombor"));
}

TEST(MalayCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto ms = lookupAppLocalizations({"ms"});
    EXPECT_EQ(ms->audienceSummaryWithCount(s(u"Semua ahli"), 5), s(u"Semua ahli · ~5 orang"));
    // The order is the reverse of the Korean one: the count comes first and the period text,
    // passed second, follows it.
    EXPECT_EQ(ms->visitsIn(1, ms->visitsPeriodDays(30)), s(u"1 lawatan dalam 30 hari"));
    EXPECT_EQ(ms->wizardAiFoundImages(s(u"Kopi Kita"), 1), s(u"Kopi Kita — 1 imej ditemui untuk digunakan."));
    EXPECT_EQ(ms->campaignSummaryOnce(s(u"5 Mac 2027"), s(u"9:00 PG")), s(u"Sekali, 5 Mac 2027 9:00 PG"));
    // The day is joined to the ordinal prefix by a hyphen, so 5 gives "ke-5".
    EXPECT_EQ(ms->campaignSummaryMonthly(5, s(u"9:00 PG")), s(u"Setiap bulan pada hari ke-5 pukul 9:00 PG"));
    EXPECT_EQ(ms->loyaltyAnalyticsSlot(s(u"Isn"), 9, 10), s(u"Isn, pukul 9–10"));
    // The part comes before the total, as the arguments do, so (3, 5) reads "3 daripada 5".
    EXPECT_EQ(ms->activeTemplatesCount(3, 5), s(u"3 daripada 5 aktif"));
    EXPECT_EQ(ms->stampProgress(3, 5), s(u"3 daripada 5 cop"));
    // A four-digit number shows that no thousands separator is inserted.
    EXPECT_EQ(ms->passFrozenForDays(1000), s(u"Pas dibekukan selama 1000 hari"));
    // The mode word is a catalogue text of its own and must fit into this one; both modes are
    // tried.
    EXPECT_EQ(ms->connectStripeMode(ms->stripeLiveMode()), s(u"Sambungkan Stripe mod Langsung"));
    EXPECT_EQ(ms->connectStripeMode(ms->stripeTestMode()), s(u"Sambungkan Stripe mod Ujian"));
    // The mode has to appear in the question and again in the warning after it.
    EXPECT_EQ(ms->disconnectStripeConfirmation(s(u"Ujian")),
              s(u"Adakah anda pasti mahu memutuskan sambungan akaun Stripe mod Ujian anda? Anda tidak akan dapat "
                u"menerima bayaran dalam mod Ujian sehingga anda menyambung semula."));
    EXPECT_EQ(ms->reportAiContentEmailBody(s(u"1.2.0"), s(u"9:15")),
              s(u"Terangkan apa yang salah dengan reka bentuk yang dijana:\n\n\nVersi aplikasi: 1.2.0\nMasa: 9:15"));
    // One text for keys whose English differs; arguments go in unchanged, blanks included.
    EXPECT_EQ(ms->expiredOn(s(u"1 Mei")), ms->expiresOn(s(u"1 Mei")));
    // The line above only shows that two keys agree; this literal fixes the wording of a third key
    // for the same date.
    EXPECT_EQ(ms->passFormExpiresOn(s(u"1 Mei")), s(u"Tamat tempoh 1 Mei"));
    EXPECT_EQ(ms->failedToDownloadAllInvoices(s(u"x")), ms->failedToDownloadInvoice(s(u"x")));
    // An empty argument leaves the blank before the verb in place.
    EXPECT_EQ(ms->fieldIsRequired(QString()), s(u" diperlukan"));
    // The blank before the missing address and the full stop after it both stay.
    EXPECT_EQ(ms->signInCodeSentTo(QString()), s(u"Masukkan kod yang kami hantar ke ."));
    // The error detail is passed on as received: it is not translated, and its non-ASCII letter
    // survives.
    EXPECT_EQ(ms->failedToLoadCompanies(s(u"Zeitüberschreitung")), s(u"Gagal memuatkan syarikat: Zeitüberschreitung"));
    // Arguments that are not shown.
    EXPECT_EQ(ms->errorLoadingItemData(s(u"apa-apa")), s(u"Ralat memuatkan data ahli"));
    EXPECT_EQ(ms->checkOutConfirmationMessage(), s(u"Adakah anda pasti mahu daftar keluar?"));
}

TEST(MalayCatalogue, ConsentLineHasAnEmptySuffix)
{
    const auto ms = lookupAppLocalizations({"ms"});
    // The suffix is joined in although Malay needs no words after the last document name, so any
    // text it gained would show up at the end of the line. The spaces between the parts come from
    // the texts themselves.
    const QString line =
        ms->byContinuingAgree() + ms->termsOfService() + ms->agreeAnd() + ms->privacyPolicy() + ms->agreeSuffix();
    EXPECT_EQ(line, s(u"Dengan meneruskan, anda bersetuju dengan Terma Perkhidmatan dan Dasar Privasi"));
}

// "anda" in lower case inside a sentence, no apostrophe outside the two quoted names, no invisible characters,
// and the English ellipsis, three stops and spaced em dash kept as they stand.
TEST(MalayCatalogue, WritingConventionsHoldInEveryText)
{
    const auto ms = lookupAppLocalizations({"ms"});
    const auto en = lookupAppLocalizations({"en"});
    // These two texts put the inserted name in single quotes.
    const std::set<std::string> apostrophe{"deleteLocationConfirmation", "deleteMembershipPlanConfirmation"};
    // Finds "Anda" after a character that does not end a sentence: "dan Anda" is caught, ". Anda"
    // is not. A colon is also excluded, so a capital may follow it.
    const QRegularExpression capitalAndaInside(QStringLiteral("[^.?!:\\s]\\s+Anda\\b"));
    // The counterpart: finds "anda" at the start of a text or after a full stop, question mark or
    // exclamation mark. The colon is missing here too, so after one both spellings pass.
    const QRegularExpression lowerAndaOpening(QStringLiteral("(^|[.?!]\\s+)anda\\b"));
    // Besides no-break and zero-width characters this covers the marks that set or override text
    // direction.
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{200B}-\\x{200F}\\x{202A}-\\x{202E}\\x{2060}]"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*ms);
        const QString english = call.call(*en);
        EXPECT_FALSE(text.contains(capitalAndaInside)) << call.key;
        EXPECT_FALSE(text.contains(lowerAndaOpening)) << call.key;
        // Works in both directions: a listed key must contain an apostrophe and any other key must
        // not.
        EXPECT_EQ(text.contains(u'\''), apostrophe.count(call.key) == 1) << call.key;
        EXPECT_FALSE(text.contains(invisible)) << call.key;
        // Compares only whether a mark occurs, not where or how often. Three stops and the single
        // ellipsis character are separate marks, so replacing one with the other fails, and the
        // dash counts only with a blank on both sides.
        for (const QString& mark : {QStringLiteral("..."), QStringLiteral("\u2026"), QStringLiteral(" \u2014 ")})
            EXPECT_EQ(text.contains(mark), english.contains(mark)) << call.key << " " << mark.toStdString();
    }
    EXPECT_EQ(ms->reportAiContentEmailSubject(), s(u"Laporan kandungan AI – Merovin untuk Windows"));
    EXPECT_TRUE(ms->startupDisabledInWindows().contains(s(u"Tetapan › Aplikasi › Permulaan")));
    // This time is part of the text itself, unlike the times above, which are passed in as
    // arguments and shown as given.
    EXPECT_TRUE(ms->normalizeMembershipExpirationDescription().contains(s(u"11:59 PM")));
    EXPECT_EQ(ms->deleteLocationConfirmation(s(u"Cawangan")),
              s(u"Adakah anda pasti mahu memadam 'Cawangan'? Tindakan ini tidak boleh dibuat asal."));
}

TEST(MalayCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto ms = lookupAppLocalizations({"ms"});
    // Besides names and formats the set holds ordinary words that Malay spells as English does,
    // such as status and digital. A translation that changes one of these texts should take its
    // key out of the set.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417",
        "cameraHd", "contentDeepLinkHint", "croatian", "dateRange", "digital", "edit", "english", "enrollUrlHint",
        "loyaltyAnalyticsSegmentVip", "loyaltyAnalyticsWallet", "nfc", "ok", "planDurationLabel", "roleEditor",
        "slovenian", "smsChannel", "status", "storno", "stripeConnect", "terminalEditTitle", "triggerWeekdayInitialSat",
        "vat", "viber", "whatsapp", "wizardAiPoster", "wizardAiWalletLabel", "wizardLogoLabel",
        "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*ms, asEnglish);
}

} // namespace
} // namespace merovin
