/*
 * Pins the Turkish catalogue to its wording: each test looks the catalogue up in the registry and
 * compares what the accessors return with literals, with one another or with the toolkit's own
 * labels. The plural table and the comparison with English run in shared helpers, which get
 * lambdas over the accessors or a set of key names. No test leaves anything for the next, so their
 * order is free. Only the button test touches application-wide state: it installs a translator and
 * takes it out again at the end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/kit_localizations_fallback.h"
#include "app/l10n/upper_case_label.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One for 1 and other for every other count, the noun unchanged; only the link count has a zero form.
TEST(TurkishCatalogue, PluralFormsChangeOnlyTheNumber)
{
    // The region is given here and left out in the other tests; both lookups must end at the same
    // plain "tr" catalogue.
    const auto tr = lookupAppLocalizations({"tr", {}, "TR"});
    // An ASSERT, because with the catalogue of another language all the comparisons below would
    // fail and hide the real cause.
    ASSERT_EQ(tr->localeName(), "tr");
    // The first list names the accessors, the second holds one row per count with the texts in the
    // same order, so a new accessor needs a new text in each row. For 21 the second column is "21
    // gün kaldı", with the noun just as in "1 gün kaldı". The rows 21 and 101 end in 1 and would
    // show a rule that looks at the last digit.
    test::expectPluralTable(
        {
            {"reviewBackLinksCount", [&](qint64 n) { return tr->reviewBackLinksCount(n); }},
            {"daysLeft", [&](qint64 n) { return tr->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return tr->terminalCount(n); }},
            {"audienceRuleCount", [&](qint64 n) { return tr->audienceRuleCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return tr->loyaltyAnalyticsVisitCount(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return tr->stampRewardsToRedeem(n); }},
        },
        {
            {0,
             {u"Bağlantı eklenmedi", u"0 gün kaldı", u"0 terminal", u"0 hedef kitle kuralı", u"0 ziyaret",
              u"Kullanılacak 0 ödül"}},
            {1,
             {u"1 bağlantı", u"1 gün kaldı", u"1 terminal", u"1 hedef kitle kuralı", u"1 ziyaret",
              u"Kullanılacak 1 ödül"}},
            {2,
             {u"2 bağlantı", u"2 gün kaldı", u"2 terminal", u"2 hedef kitle kuralı", u"2 ziyaret",
              u"Kullanılacak 2 ödül"}},
            {5,
             {u"5 bağlantı", u"5 gün kaldı", u"5 terminal", u"5 hedef kitle kuralı", u"5 ziyaret",
              u"Kullanılacak 5 ödül"}},
            {21,
             {u"21 bağlantı", u"21 gün kaldı", u"21 terminal", u"21 hedef kitle kuralı", u"21 ziyaret",
              u"Kullanılacak 21 ödül"}},
            {101,
             {u"101 bağlantı", u"101 gün kaldı", u"101 terminal", u"101 hedef kitle kuralı", u"101 ziyaret",
              u"Kullanılacak 101 ödül"}},
        });
    // Counts beyond the table: -3 keeps its sign, and 1000000 comes out without grouping dots.
    EXPECT_EQ(tr->wizardAiPagesAvailable(1), s(u"1 Sayfa mevcut"));
    EXPECT_EQ(tr->expiredDaysAgo(-3), s(u"-3 gün önce sona erdi"));
    EXPECT_EQ(tr->triggerDaysBefore(1000000), s(u"1000000 gün önce"));
    // The argument is not read: the text always counts three.
    for (const qint64 n : {0, 1, 3, 50})
        EXPECT_EQ(tr->testPhoneMaxNumbers(n), s(u"En fazla 3 numara")) << n;
}

// The count may be a later argument, and arguments stand in Turkish order.
TEST(TurkishCatalogue, MessagesPlaceTheirArgumentsInTurkishOrder)
{
    const auto tr = lookupAppLocalizations({"tr"});
    // The accessor takes the active count first and the total second, while the sentence names the
    // total first. Swapped places would read "3 şablondan 10 tanesi etkin".
    EXPECT_EQ(tr->activeTemplatesCount(3, 10), s(u"10 şablondan 3 tanesi etkin"));
    // The period is itself a catalogue text, made by the inner call and handed over as an
    // argument, so these two lines also show that both texts fit together.
    EXPECT_EQ(tr->visitsIn(4, tr->visitsPeriodDays(30)), s(u"30 gün içinde 4 giriş"));
    EXPECT_EQ(tr->visitsIn(1, tr->visitsPeriodWeeks(2)), s(u"2 hafta içinde 1 giriş"));
    // 1 and 40 fall into different plural categories, yet both take "kişi"; the pair fails if only
    // one of the two forms is reworded.
    EXPECT_EQ(tr->audienceSummaryWithCount(s(u"Tüm üyeler"), 1), s(u"Tüm üyeler · ~1 kişi"));
    EXPECT_EQ(tr->audienceSummaryWithCount(s(u"Tüm üyeler"), 40), s(u"Tüm üyeler · ~40 kişi"));
    EXPECT_EQ(tr->wizardAiFoundImages(s(u"Kahve Evi"), 1), s(u"Kahve Evi — kullanılabilecek 1 görsel bulundu."));
    EXPECT_EQ(tr->wizardAiFoundImages(s(u"Kahve Evi"), 7), s(u"Kahve Evi — kullanılabilecek 7 görsel bulundu."));
    // The colon after the operator comes from the message: "en az" goes in and "en az:" comes out.
    EXPECT_EQ(tr->audienceClauseDaysAgo(s(u"Son tarama"), s(u"en az"), 1), s(u"Son tarama en az: 1 gün önce"));
    EXPECT_EQ(tr->audienceClauseDaysFromNow(s(u"Bitiş tarihi"), s(u"en fazla"), 14),
              s(u"Bitiş tarihi en fazla: 14 gün sonra"));
    // The full stop after the day makes it an ordinal in Turkish, so 15 has to appear as "15." in
    // the middle of the sentence.
    EXPECT_EQ(tr->campaignSummaryMonthly(15, QStringLiteral("08:00")), s(u"Her ayın 15. günü saat 08:00"));
    EXPECT_EQ(tr->wizardStepOf(2, 5), s(u"Adım 2/5"));
    EXPECT_EQ(tr->loyaltyAnalyticsSlot(s(u"Cuma"), 18, 20), s(u"Cuma saat 18–20"));
    // The single mode argument fills two places, one in the question and one in the warning after
    // it.
    EXPECT_EQ(tr->disconnectStripeConfirmation(tr->stripeLiveMode()),
              s(u"Stripe Canlı modu hesabınızın bağlantısını kesmek istediğinizden emin misiniz? Yeniden bağlanana "
                u"kadar Canlı modunda ödeme alamazsınız."));
    // Three line feeds in a row leave two empty lines between the request and the version line.
    EXPECT_EQ(tr->reportAiContentEmailBody(QStringLiteral("2.4.1"), QStringLiteral("12:00")),
              s(u"Oluşturulan tasarımda neyin yanlış olduğunu açıklayın:\n\n\nUygulama sürümü: 2.4.1\nZaman: 12:00"));
    // Arguments go in unchanged, an empty one too; some messages ignore theirs.
    EXPECT_EQ(tr->fieldIsRequired(QString()), s(u" zorunludur"));
    // An empty name leaves the two quotation marks side by side; the rest of the sentence is not
    // compared.
    EXPECT_TRUE(tr->deleteCompanyConfirmation(QString()).startsWith(s(u"\"\" şirketini")));
    // The first check fixes the text and the other two tie their keys to it, so the three keys can
    // only be reworded together.
    for (const QString& date : {QStringLiteral("01.03.2026"), QString()}) {
        EXPECT_EQ(tr->expiresOn(date), s(u"Bitiş: ") + date);
        EXPECT_EQ(tr->expiredOn(date), tr->expiresOn(date));
        EXPECT_EQ(tr->passFormExpiresOn(date), tr->expiresOn(date));
    }
    EXPECT_EQ(tr->errorLoadingItemData(QStringLiteral("x")), s(u"Üye verileri yüklenemedi"));
    EXPECT_EQ(tr->checkOutConfirmationMessage(), s(u"Çıkış yapmak istediğinizden emin misiniz?"));
}

// Where one accessor is compared with another, two keys share a wording, and changing one of them
// alone fails here. Literals stand where the exact Turkish term matters.
TEST(TurkishCatalogue, GlossaryAndSharedTexts)
{
    const auto tr = lookupAppLocalizations({"tr"});
    EXPECT_EQ(tr->pass(), s(u"Kart"));
    EXPECT_EQ(tr->cardReader(), s(u"Kart okuyucu"));
    EXPECT_EQ(tr->unfreeze(), s(u"Dondurmayı kaldır"));
    EXPECT_EQ(tr->checkIn(), tr->signIn());
    EXPECT_EQ(tr->checkOut(), tr->logout());
    EXPECT_EQ(tr->refresh(), tr->renew());
    // Three line feeds mean four lines; a lost or added line shows without the text being quoted.
    EXPECT_EQ(tr->networkImportanceInfo().count(u'\n'), 3);
    EXPECT_EQ(tr->stornoWarning(), s(u"• Kartla ödendiyse para iadesi yapar\n• Bir iptal faturası oluşturur\n• Geri "
                                     u"alınamaz"));
    // The sentence is joined from five pieces with nothing put between them, so the blanks at the
    // joints belong to the pieces. Trimming one would run two words together.
    const QString line =
        tr->byContinuingAgree() + tr->termsOfService() + tr->agreeAnd() + tr->privacyPolicy() + tr->agreeSuffix();
    EXPECT_EQ(line, s(u"Devam ederek şunları kabul etmiş olursunuz: Hizmet Koşulları ve Gizlilik Politikası"));
    // Only the words around the address are fixed. The blank that ends this literal and the one
    // that starts the next keep the address apart from them.
    EXPECT_TRUE(tr->updateManualDownloadHint().startsWith(s(u"En son sürümü ")));
    EXPECT_TRUE(tr->updateManualDownloadHint().endsWith(s(u" adresinden de indirebilirsiniz")));
}

// Dotted and dotless i keep their own capitals under Turkish rules.
TEST(TurkishCatalogue, CapitalsFollowTurkishCasing)
{
    const auto tr = lookupAppLocalizations({"tr"});
    // The locale name decides the result: the same "istanbul" gives "İSTANBUL" for "tr" and
    // "ISTANBUL" for "en". QString::toUpper() takes no locale and could not tell the two apart.
    EXPECT_EQ(upperCaseLabel(QStringLiteral("istanbul"), tr->localeName()), s(u"İSTANBUL"));
    EXPECT_EQ(upperCaseLabel(s(u"ılık"), tr->localeName()), s(u"ILIK"));
    EXPECT_EQ(upperCaseLabel(QStringLiteral("istanbul"), QStringLiteral("en")), s(u"ISTANBUL"));
    // These labels must equal the capitals of another key's text, so rewording member(),
    // membership() or loyaltyAnalyticsActivity() has to reach the label too.
    EXPECT_EQ(tr->wizardIntroPassMemberLabel(), upperCaseLabel(tr->member(), tr->localeName()));
    EXPECT_EQ(tr->welcomePassMembershipLabel(), upperCaseLabel(tr->membership(), tr->localeName()));
    EXPECT_EQ(tr->welcomePassEventLabel(), upperCaseLabel(tr->loyaltyAnalyticsActivity(), tr->localeName()));
    EXPECT_EQ(tr->welcomePassValidThru(), s(u"SON GEÇERLİLİK"));
}

// The save, cancel and OK keys answer the toolkit's own Turkish labels.
TEST(TurkishCatalogue, ButtonKeysMatchTheToolkitLabels)
{
    // The returned pointer owns the translator. installTranslator() does not take ownership, so
    // the pointer has to stay alive for as long as the translator is installed.
    auto translator = KitLocalizationsFallback::load({"tr"});
    ASSERT_NE(translator, nullptr) << "qtbase_tr.qm is missing: run scripts/setup";
    // Installed before the button box is built, because the box asks for its standard labels when
    // it makes the buttons.
    QCoreApplication::installTranslator(translator.get());
    const auto tr = lookupAppLocalizations({"tr"});
    // A dialog button box is a widget, so this test needs a running QApplication; a bare
    // QCoreApplication is not enough.
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), tr->editMemberSave());
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), tr->editMemberCancel());
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), tr->ok());
    // Translators apply to the whole application; left in place, this one would put Turkish labels
    // into later tests.
    QCoreApplication::removeTranslator(translator.get());
}

TEST(TurkishCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto tr = lookupAppLocalizations({"tr"});
    // The entries are key names, not words: "storno" is listed although stornoWarning() has a
    // Turkish text. They are plain strings, so renaming an accessor does not make the compiler
    // point here.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldPlan", "barcodeAztec", "barcodeCode128", "barcodePdf417",
        "cameraHd", "contentDeepLinkHint", "croatian", "english", "enrollTabForm", "enrollUrlHint",
        "loyaltyAnalyticsSegmentVip", "nfc", "slovenian", "smsChannel", "storno", "stripeConnect", "stripeTestMode",
        "viber", "whatsapp", "wizardAiPoster", "wizardAiWalletLabel", "wizardBannerLabel", "wizardLogoLabel",
        // messages made of their arguments alone
        "dateRange", "planDurationLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*tr, asEnglish);
}

} // namespace
} // namespace merovin
