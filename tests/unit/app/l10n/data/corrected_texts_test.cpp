#include <gtest/gtest.h>

#include <vector>

#include "app/l10n/locale_resolution.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

// Texts that agree with their count, read as one sentence where a count stands inside one, and use the
// catalogue's own word for a thing it names elsewhere. Right-to-left catalogues isolate inserted arguments.
TEST(CorrectedTexts, EachCallGivesItsText)
{
    const std::vector<test::TextCase> cases{
        // The verb agrees with one day.
        {{"es"}, CATALOGUE_CALL(daysLeft(1)), u"Queda 1 día"},
        {{"es"}, CATALOGUE_CALL(daysLeft(2)), u"Quedan 2 días"},
        // The verb agrees with the days in each of the Croatian forms.
        {{"hr"}, CATALOGUE_CALL(daysLeft(1)), u"Preostao je 1 dan"},
        {{"hr"}, CATALOGUE_CALL(daysLeft(21)), u"Preostao je 21 dan"},
        {{"hr"}, CATALOGUE_CALL(daysLeft(3)), u"Preostala su 3 dana"},
        {{"hr"}, CATALOGUE_CALL(daysLeft(11)), u"Preostalo je 11 dana"},
        // One image takes the verb in the singular.
        {{"ta"}, CATALOGUE_CALL(wizardAiFoundImages(QStringLiteral("Roma"), 1)), u"Roma — பயன்படுத்த 1 படம் கிடைத்தது."},
        {{"te"}, CATALOGUE_CALL(wizardAiFoundImages(QStringLiteral("Roma"), 1)), u"Roma — ఉపయోగించడానికి 1 చిత్రం కనుగొనబడింది."},
        {{"ur"},
         CATALOGUE_CALL(wizardAiFoundImages(QStringLiteral("Roma"), 1)),
         u"\u2068Roma\u2069 — کام کے لیے 1 تصویر ملی۔"},
        {{"pa"}, CATALOGUE_CALL(wizardAiFoundImages(QStringLiteral("Roma"), 1)), u"Roma — ਕੰਮ ਲਈ 1 ਚਿੱਤਰ ਮਿਲਿਆ।"},
        {{"pa"}, CATALOGUE_CALL(wizardAiFoundImages(QStringLiteral("Roma"), 4)), u"Roma — ਕੰਮ ਲਈ 4 ਚਿੱਤਰ ਮਿਲੇ।"},
        // Texts that read as the language says them, with nothing of their meaning lost.
        {{"nl"}, CATALOGUE_CALL(errorLoadingItemData(QStringLiteral("member"))), u"Fout bij laden van ledengegevens"},
        {{"th"}, CATALOGUE_CALL(messagingUnreadable()), u"บทบาทของคุณไม่อนุญาตให้อ่านการตั้งค่าการส่งข้อความของบัญชีนี้"},
        {{"hr"}, CATALOGUE_CALL(renewalEndsBeforeCurrentExpiry()), u"Novi datum isteka je raniji od trenutnog."},
        // Counts behind a label, or before the Hungarian "alkalom", as the product words them.
        {{"sr"}, CATALOGUE_CALL(permissionsCount(3)), u"Dozvola: 3"},
        {{"hu"}, CATALOGUE_CALL(renewalsResetAfterArrivals(5)), u"Megújítás 5 alkalom után"},
        // The arrivals keep the French word for an arrival, apart from the visits of visitsIn.
        {{"fr"}, CATALOGUE_CALL(renewalsResetAfterArrivals(1)), u"Renouvellement remis à zéro après 1 arrivée"},
        {{"fr"}, CATALOGUE_CALL(arrivalsCount(QStringLiteral("3"), QStringLiteral("10"))), u"3 / 10 arrivées"},
        // The relative pronoun agrees with the images.
        {{"cs"},
         CATALOGUE_CALL(wizardAiFoundImages(QStringLiteral("Roma"), 1)),
         u"Roma — nalezli jsme 1 obrázek, se kterým můžeme pracovat."},
        {{"de"},
         CATALOGUE_CALL(wizardAiFoundImages(QStringLiteral("Roma"), 5)),
         u"Roma — 5 Bilder gefunden, mit denen wir arbeiten können."},
        // One day and two days ago in words.
        {{"he"}, CATALOGUE_CALL(networkTimeAgoDays(1)), u"לפני יום"},
        {{"he"}, CATALOGUE_CALL(networkTimeAgoDays(2)), u"לפני יומיים"},
        {{"he"}, CATALOGUE_CALL(networkTimeAgoDays(3)), u"לפני \u20683\u2069 ימים"},
        // The fixed zero in the digits of the inserted count.
        {{"bn"}, CATALOGUE_CALL(initialArrivalsHint(12)), u"ইতিমধ্যে ব্যবহৃত আগমন (0 - 12)"},
        // Days counted in full words inside a sentence.
        {{"ru"}, CATALOGUE_CALL(passFrozenForDays(1)), u"Карта заморожена на 1 день"},
        {{"ru"}, CATALOGUE_CALL(passFrozenForDays(3)), u"Карта заморожена на 3 дня"},
        {{"ru"}, CATALOGUE_CALL(passFrozenForDays(5)), u"Карта заморожена на 5 дней"},
        {{"ru"}, CATALOGUE_CALL(certificateExpiresInDays(21)), u"Сертификат истекает через 21 день"},
        {{"uk"}, CATALOGUE_CALL(passFrozenForDays(2)), u"Картку заморожено на 2 дні"},
        {{"uk"}, CATALOGUE_CALL(passFrozenForDays(11)), u"Картку заморожено на 11 днів"},
        // Counts that read as counts, not as "one of the".
        {{"ar"}, CATALOGUE_CALL(permissionsCount(4)), u"الصلاحيات: \u20684\u2069"},
        {{"ar"}, CATALOGUE_CALL(renewalsResetAfterArrivals(1)), u"يُعاد ضبط التجديد بعد زيارة واحدة"},
        {{"ar"}, CATALOGUE_CALL(renewalsResetAfterArrivals(2)), u"يُعاد ضبط التجديد بعد زيارتين"},
        {{"ar"}, CATALOGUE_CALL(renewalsResetAfterArrivals(5)), u"يُعاد ضبط التجديد بعد \u20685\u2069 زيارات"},
        // The count out of a total agrees with the total.
        {{"fr"}, CATALOGUE_CALL(stampProgress(0, 1)), u"0 tampon sur 1"},
        {{"fr"}, CATALOGUE_CALL(stampProgress(3, 10)), u"3 tampons sur 10"},
        {{"he"}, CATALOGUE_CALL(stampProgress(0, 1)), u"\u20680\u2069 מתוך חותמת אחת"},
        // The catalogue's own word for locations.
        {{"ru"},
         CATALOGUE_CALL(companyStillInUse()),
         u"Эту компанию нельзя удалить, пока на неё ссылаются счета или точки."},
        {{"ja"}, CATALOGUE_CALL(companyStillInUse()), u"請求書または店舗がこの会社を参照している間は削除できません。"},
        {{"th"}, CATALOGUE_CALL(companyStillInUse()), u"ไม่สามารถลบบริษัทนี้ได้ขณะที่ยังมีใบแจ้งหนี้หรือสาขาอ้างอิงถึงอยู่"},
        // A list of companies after a plural noun.
        {{"pl"},
         CATALOGUE_CALL(stripePricesLeftOut(QStringLiteral("A (Live), B (Test)"))),
         u"Nie udało się utworzyć ceny w Stripe dla firm: A (Live), B (Test)"},
        {{"de"},
         CATALOGUE_CALL(stripeArchiveRefused(QStringLiteral("A (Live)"))),
         u"Stripe hat den alten Preis bei folgenden Unternehmen nicht archiviert: A (Live)"},
    };
    test::expectTextCases(cases);
}

// The card reader's pass order hint names the reader tool's slot limit, in the Latin word Kestrune, in every language.
TEST(CorrectedTexts, TheReaderOrderHintNamesTheReaderTool)
{
    for (const AppLocale& locale : appLocales()) {
        const QString hint = lookupAppLocalizations(locale)->readerPassTypePriorityHint();
        EXPECT_TRUE(hint.contains(QStringLiteral("Kestrune"))) << locale.name().toStdString();
    }
}

} // namespace
} // namespace merovin
