/*
 * Holds the Indonesian message catalogue to its exact wording by calling its accessors and
 * comparing what comes back with literal texts. No fixture or shared state ties the tests
 * together: each looks its catalogue up by locale, so they can run in any order. Plural forms,
 * argument order and the consent line are checked on chosen samples. The writing rules are checked
 * by walking l10n::accessorCalls() and reading each text beside its English counterpart, and a
 * shared helper gets the list of keys that may equal the English.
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

// Every count is other in Indonesian: the noun never changes, 1 included; only a message's own zero form and
// the explicit one form of stampRewardsToRedeem break the pattern.
TEST(IndonesianCatalogue, PluralFormsFollowTheCount)
{
    const auto id = lookupAppLocalizations({"id", {}, "ID"});
    // The request carries the region ID, but the name must come back as plain id. ASSERT ends the
    // test here if another catalogue was found, since the whole table below would then fail for
    // that one reason.
    ASSERT_EQ(id->localeName(), "id");
    // Columns match by position: the first accessor gives the first text of each row, so a new
    // accessor needs a text at the same place in all five rows. In row 0 reviewBackLinksCount
    // answers with its own zero form, while audienceRuleCount shows the digit, "0 aturan audiens".
    // Row 21 would expose a rule that goes by the last digit.
    test::expectPluralTable(
        {
            {"reviewBackLinksCount", [&](qint64 n) { return id->reviewBackLinksCount(n); }},
            {"audienceRuleCount", [&](qint64 n) { return id->audienceRuleCount(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return id->expiredDaysAgo(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return id->stampRewardsToRedeem(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return id->wizardAiPagesAvailable(n); }},
            {"daysLeft", [&](qint64 n) { return id->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return id->terminalCount(n); }},
        },
        {
            {0,
             {u"Belum ada tautan", u"0 aturan audiens", u"Berakhir 0 hari yang lalu", u"0 hadiah siap ditukarkan",
              u"0 Halaman tersedia", u"Sisa 0 hari", u"0 terminal"}},
            {1,
             {u"1 tautan", u"1 aturan audiens", u"Berakhir 1 hari yang lalu", u"1 hadiah siap ditukarkan",
              u"1 Halaman tersedia", u"Sisa 1 hari", u"1 terminal"}},
            {2,
             {u"2 tautan", u"2 aturan audiens", u"Berakhir 2 hari yang lalu", u"2 hadiah siap ditukarkan",
              u"2 Halaman tersedia", u"Sisa 2 hari", u"2 terminal"}},
            {5,
             {u"5 tautan", u"5 aturan audiens", u"Berakhir 5 hari yang lalu", u"5 hadiah siap ditukarkan",
              u"5 Halaman tersedia", u"Sisa 5 hari", u"5 terminal"}},
            {21,
             {u"21 tautan", u"21 aturan audiens", u"Berakhir 21 hari yang lalu", u"21 hadiah siap ditukarkan",
              u"21 Halaman tersedia", u"Sisa 21 hari", u"21 terminal"}},
        });
    EXPECT_EQ(id->loyaltyAnalyticsVisitCount(1), s(u"1 kunjungan"));
    EXPECT_EQ(id->campaignSummaryDaysBeforeBirthday(1), s(u"1 hari sebelum ulang tahun"));
    // Counts with the constant 3 whatever it is given.
    EXPECT_EQ(id->testPhoneMaxNumbers(1), s(u"Maksimal 3 nomor"));
    // A second argument shows that the number is fixed: an accessor that put in its count would
    // give "Maksimal 7 nomor" here.
    EXPECT_EQ(id->testPhoneMaxNumbers(7), s(u"Maksimal 3 nomor"));
}

// The deprecated code reaches the same catalogue, which keeps the current name for its plural choices.
TEST(IndonesianCatalogue, DeprecatedCodeFindsTheCatalogue)
{
    const auto in = lookupAppLocalizations({"in"});
    EXPECT_EQ(in->localeName(), "id");
    EXPECT_EQ(in->reviewBackLinksCount(1), s(u"1 tautan"));
    EXPECT_EQ(in->reviewBackLinksCount(0), s(u"Belum ada tautan"));
}

// Arguments differ in value, so a swap shows in the text: loadMoreSessions(20, 45) with its places
// exchanged would read "45 dari 20".
TEST(IndonesianCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto id = lookupAppLocalizations({"id"});
    EXPECT_EQ(id->audienceClauseDaysAgo(s(u"Pindaian terakhir"), s(u"sebelum"), 1),
              s(u"Pindaian terakhir sebelum 1 hari yang lalu"));
    EXPECT_EQ(id->audienceSummaryWithCount(s(u"Semua anggota"), 5), s(u"Semua anggota · ~5 orang"));
    EXPECT_EQ(id->visitsIn(1, id->visitsPeriodDays(30)), s(u"1 kunjungan dalam 30 hari"));
    EXPECT_EQ(id->wizardAiFoundImages(s(u"Kopi Kita"), 1), s(u"Kopi Kita — ditemukan 1 gambar untuk digunakan."));
    EXPECT_EQ(id->campaignSummaryOnce(s(u"5 Mar 2027"), s(u"09.00")), s(u"Sekali, 5 Mar 2027 pukul 09.00"));
    EXPECT_EQ(id->loyaltyAnalyticsSlot(s(u"Senin"), 9, 11), s(u"Senin pukul 9–11"));
    EXPECT_EQ(id->loadMoreSessions(20, 45), s(u"Muat sesi lainnya (20 dari 45)"));
    EXPECT_EQ(id->connectStripeMode(id->stripeLiveMode()), s(u"Hubungkan Stripe mode Live"));
    EXPECT_EQ(id->connectStripeMode(id->stripeTestMode()), s(u"Hubungkan Stripe mode Uji"));
    // The mode is needed twice in this text, so one argument has to fill both places.
    EXPECT_EQ(id->disconnectStripeConfirmation(s(u"Uji")),
              s(u"Yakin ingin memutuskan akun Stripe mode Uji Anda? Anda tidak akan dapat menerima pembayaran "
                u"dalam mode Uji hingga terhubung kembali."));
    EXPECT_EQ(id->reportAiContentEmailBody(s(u"1.2.0"), s(u"09.15")),
              s(u"Jelaskan apa yang salah dengan desain yang dibuat:\n\n\nVersi aplikasi: 1.2.0\nWaktu: 09.15"));
    // One text for three keys whose English differs; arguments go in unchanged, blanks included.
    EXPECT_EQ(id->expiredOn(s(u"1 Mei")), id->expiresOn(s(u"1 Mei")));
    EXPECT_EQ(id->passFormExpiresOn(s(u"1 Mei")), s(u"Berakhir 1 Mei"));
    // A null QString goes in as empty text and the blank beside it stays, so the result starts
    // with a space and is not trimmed.
    EXPECT_EQ(id->fieldIsRequired(QString()), s(u" wajib diisi"));
    EXPECT_EQ(id->couldNotOpenUrl(QString()), s(u"Tidak dapat membuka "));
    EXPECT_EQ(id->failedToLoadCompanies(s(u"Zeitüberschreitung")), s(u"Gagal memuat perusahaan: Zeitüberschreitung"));
    // Arguments that are not shown.
    EXPECT_EQ(id->errorLoadingItemData(s(u"apa saja")), s(u"Gagal memuat data anggota"));
    EXPECT_EQ(id->checkOutConfirmationMessage(), s(u"Yakin ingin absen keluar?"));
}

TEST(IndonesianCatalogue, ConsentLineHasAnEmptySuffix)
{
    const auto id = lookupAppLocalizations({"id"});
    // The five parts are joined with nothing between them, so the blanks around "dan" and before
    // the first name must belong to the catalogue texts. Trimming one of those would run two words
    // together.
    const QString line =
        id->byContinuingAgree() + id->termsOfService() + id->agreeAnd() + id->privacyPolicy() + id->agreeSuffix();
    EXPECT_EQ(line, s(u"Dengan melanjutkan, Anda menyetujui Ketentuan Layanan dan Kebijakan Privasi"));
}

// Formal "Anda" always capitalised, "silakan" only in the two reader retries, no apostrophe outside the two
// quoted names, no invisible characters, and the English ellipsis, three stops and dashes kept as they stand.
TEST(IndonesianCatalogue, WritingConventionsHoldInEveryText)
{
    const auto id = lookupAppLocalizations({"id"});
    const auto en = lookupAppLocalizations({"en"});
    // These sets work both ways in the loop: a key outside the set fails if its text has the word
    // or mark, and a key inside fails if it lacks it. Rewording one of these messages can
    // therefore mean editing the set.
    const std::set<std::string> silakan{"readerCardReadFailed", "readerReadFailedTryAgain"};
    const std::set<std::string> apostrophe{"deleteLocationConfirmation", "deleteMembershipPlanConfirmation"};
    // Case matters in this pattern and the word boundaries keep it to the whole word: "anda" is
    // caught, while "Anda" and "tanda" are not.
    const QRegularExpression lowerAnda(QStringLiteral("\\banda\\b"));
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{200B}-\\x{200F}\\x{202A}-\\x{202E}\\x{2060}]"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*id);
        const QString english = call.call(*en);
        EXPECT_FALSE(text.contains(lowerAnda)) << call.key;
        EXPECT_EQ(text.contains(QStringLiteral("silakan"), Qt::CaseInsensitive), silakan.count(call.key) == 1)
            << call.key;
        EXPECT_EQ(text.contains(u'\''), apostrophe.count(call.key) == 1) << call.key;
        EXPECT_FALSE(text.contains(invisible)) << call.key;
        // Each mark has to be in both texts or in neither; how often it occurs is not compared.
        // The dash is looked for with its blanks, as in the wizardAiFoundImages text.
        for (const QString& mark : {QStringLiteral("..."), QStringLiteral("\u2026"), QStringLiteral(" \u2014 ")})
            EXPECT_EQ(text.contains(mark), english.contains(mark)) << call.key << " " << mark.toStdString();
    }
    EXPECT_EQ(id->reportAiContentEmailSubject(), s(u"Laporan konten AI – Merovin untuk Windows"));
    EXPECT_TRUE(id->startupDisabledInWindows().contains(s(u"Pengaturan › Aplikasi › Startup")));
    EXPECT_TRUE(id->normalizeMembershipExpirationDescription().contains(s(u"pukul 23.59")));
    EXPECT_EQ(id->wizardTiersRewardHint(), s(u"Diskon 20% dari total"));
    EXPECT_EQ(id->deleteCompanyConfirmation(s(u"Kopi Kita")),
              s(u"Yakin ingin menghapus \"Kopi Kita\"? Tindakan ini tidak dapat diurungkan dan semua data terkait akan "
                u"dihapus."));
}

TEST(IndonesianCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto id = lookupAppLocalizations({"id"});
    // A text that equals the English by intent needs its key here. stripeLiveMode is listed
    // because it stays "Live", while stripeTestMode is not, as it reads "Uji".
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417",
        "cameraHd", "contentDeepLinkHint", "croatian", "dateRange", "digital", "edit", "editMemberFieldEmail", "email",
        "english", "enrollQrDesignMinimal", "enrollUrlHint", "linkLabelInfo", "linkTypeEmail",
        "loyaltyAnalyticsPercentPoints", "loyaltyAnalyticsSegmentVip", "loyaltyAnalyticsWallet", "nfc", "ok",
        "planDurationLabel", "roleAdmin", "roleEditor", "slovenian", "smsChannel", "status", "stripeConnect",
        "stripeLiveMode", "stripeMode", "subtotal", "template", "templateDefaultBadge", "terminalEditTitle",
        "terminalOffline", "terminalOnline", "total", "triggerWeekdayInitialSat", "valid", "viber", "whatsapp",
        "wizardAiPoster", "wizardAiWalletLabel", "wizardBannerLabel", "wizardLogoLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*id, asEnglish);
}

} // namespace
} // namespace merovin
