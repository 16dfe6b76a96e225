#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "app/l10n/app_locale.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

// Plural forms at the counts where each language changes form, a message with two arguments, and texts that hold
// a zero-width non-joiner.
TEST(PluralAndArgumentTextsNbToSrLatn, EachCallGivesItsText)
{
    const std::vector<test::TextCase> cases{
        // Norwegian Bokmål: one for 1 alone; the phone limit chooses its noun by the argument.
        {{"nb"}, CATALOGUE_CALL(triggerDaysBefore(0)), u"0 dager før"},
        {{"nb"}, CATALOGUE_CALL(triggerDaysBefore(1)), u"1 dag før"},
        {{"nb"}, CATALOGUE_CALL(triggerDaysBefore(2)), u"2 dager før"},
        {{"nb"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Ingen lenker lagt til"},
        {{"nb"}, CATALOGUE_CALL(testPhoneMaxNumbers(3)), u"Opptil 3 numre"},
        {{"nb"}, CATALOGUE_CALL(testPhoneMaxNumbers(1)), u"Opptil 1 nummer"},
        {{"nb"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"Trinn 2 av 5"},
        // Dutch: one for 1 alone.
        {{"nl"}, CATALOGUE_CALL(triggerDaysBefore(0)), u"0 dagen van tevoren"},
        {{"nl"}, CATALOGUE_CALL(triggerDaysBefore(1)), u"1 dag van tevoren"},
        {{"nl"}, CATALOGUE_CALL(triggerDaysBefore(2)), u"2 dagen van tevoren"},
        {{"nl"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Geen links toegevoegd"},
        {{"nl"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"Stap 2 van 5"},
        // Odia: the classifier joins the count; the step count comes first; a joiner before case endings.
        {{"or"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"କୌଣସି ଲିଙ୍କ୍ ଯୋଡ଼ାଯାଇନାହିଁ"},
        {{"or"}, CATALOGUE_CALL(reviewBackLinksCount(1)), u"1ଟି ଲିଙ୍କ୍"},
        {{"or"}, CATALOGUE_CALL(reviewBackLinksCount(2)), u"2ଟି ଲିଙ୍କ୍"},
        {{"or"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"5 ମଧ୍ୟରୁ ପଦକ୍ଷେପ 2"},
        {{"or"}, CATALOGUE_CALL(certificateExpiresInDays(1)), u"ସର୍ଟିଫିକେଟ୍\u200Cର ମିଆଦ 1 ଦିନରେ ଶେଷ ହେବ"},
        {{"or"}, CATALOGUE_CALL(failedToTooglePass(QStringLiteral("x"))), u"ପାସ୍\u200Cର ସ୍ଥିତି ବଦଳାଇହେଲା ନାହିଁ: x"},
        // Punjabi: 0 takes the one form with the singular noun.
        {{"pa"}, CATALOGUE_CALL(loyaltyAnalyticsVisitCount(0)), u"0 ਵਿਜ਼ਿਟ"},
        {{"pa"}, CATALOGUE_CALL(loyaltyAnalyticsVisitCount(1)), u"1 ਵਿਜ਼ਿਟ"},
        {{"pa"}, CATALOGUE_CALL(loyaltyAnalyticsVisitCount(2)), u"2 ਵਿਜ਼ਿਟਾਂ"},
        {{"pa"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"ਕੋਈ ਲਿੰਕ ਨਹੀਂ ਜੋੜਿਆ"},
        {{"pa"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"ਕਦਮ 2 / 5"},
        // Polish: one for 1, few for 2 to 4 and 22 to 24 but not 12 to 14, many for the rest.
        {{"pl"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Nie dodano linków"},
        {{"pl"}, CATALOGUE_CALL(reviewBackLinksCount(1)), u"1 link"},
        {{"pl"}, CATALOGUE_CALL(reviewBackLinksCount(2)), u"2 linki"},
        {{"pl"}, CATALOGUE_CALL(reviewBackLinksCount(5)), u"5 linków"},
        {{"pl"}, CATALOGUE_CALL(reviewBackLinksCount(12)), u"12 linków"},
        {{"pl"}, CATALOGUE_CALL(reviewBackLinksCount(22)), u"22 linki"},
        {{"pl"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"Krok 2 z 5"},
        // Brazilian Portuguese: 0 and 1 take one; a million takes many, which reads as other.
        {{"pt"}, CATALOGUE_CALL(triggerDaysBefore(0)), u"0 dia antes"},
        {{"pt"}, CATALOGUE_CALL(triggerDaysBefore(1)), u"1 dia antes"},
        {{"pt"}, CATALOGUE_CALL(triggerDaysBefore(2)), u"2 dias antes"},
        {{"pt"}, CATALOGUE_CALL(triggerDaysBefore(1000000)), u"1000000 dias antes"},
        {{"pt"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Nenhum link adicionado"},
        {{"pt"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"Etapa 2 de 5"},
        // European Portuguese: the inherited day count takes other for 0.
        {{"pt", {}, "PT"}, CATALOGUE_CALL(triggerDaysBefore(0)), u"0 dias antes"},
        {{"pt", {}, "PT"}, CATALOGUE_CALL(triggerDaysBefore(1)), u"1 dia antes"},
        {{"pt", {}, "PT"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Nenhuma ligação adicionada"},
        {{"pt", {}, "PT"}, CATALOGUE_CALL(reviewBackLinksCount(2)), u"2 ligações"},
        {{"pt", {}, "PT"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"Passo 2 de 5"},
        // Romanian: few for 0, 2 to 19 and 101 to 119; "de" before the noun from 20.
        {{"ro"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Niciun link adăugat"},
        {{"ro"}, CATALOGUE_CALL(reviewBackLinksCount(1)), u"Un link"},
        {{"ro"}, CATALOGUE_CALL(reviewBackLinksCount(2)), u"2 linkuri"},
        {{"ro"}, CATALOGUE_CALL(reviewBackLinksCount(20)), u"20 de linkuri"},
        {{"ro"}, CATALOGUE_CALL(reviewBackLinksCount(101)), u"101 linkuri"},
        {{"ro"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"Pasul 2 din 5"},
        // Russian: one for 1 and 21 but not 11, few for 2 and 22, many for 5 and 11.
        {{"ru"}, CATALOGUE_CALL(triggerDaysBefore(1)), u"За 1 день"},
        {{"ru"}, CATALOGUE_CALL(triggerDaysBefore(2)), u"За 2 дня"},
        {{"ru"}, CATALOGUE_CALL(triggerDaysBefore(5)), u"За 5 дней"},
        {{"ru"}, CATALOGUE_CALL(triggerDaysBefore(11)), u"За 11 дней"},
        {{"ru"}, CATALOGUE_CALL(triggerDaysBefore(21)), u"За 21 день"},
        {{"ru"}, CATALOGUE_CALL(triggerDaysBefore(22)), u"За 22 дня"},
        {{"ru"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Ссылки не добавлены"},
        {{"ru"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"Шаг 2 из 5"},
        // Slovak: few for 2 to 4 only, so 22 reads like 0 and 5.
        {{"sk"}, CATALOGUE_CALL(triggerDaysBefore(0)), u"0 dní vopred"},
        {{"sk"}, CATALOGUE_CALL(triggerDaysBefore(1)), u"1 deň vopred"},
        {{"sk"}, CATALOGUE_CALL(triggerDaysBefore(2)), u"2 dni vopred"},
        {{"sk"}, CATALOGUE_CALL(triggerDaysBefore(5)), u"5 dní vopred"},
        {{"sk"}, CATALOGUE_CALL(triggerDaysBefore(22)), u"22 dní vopred"},
        {{"sk"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Žiadne odkazy"},
        {{"sk"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"Krok 2 z 5"},
        // Slovenian: one, two and few by the last two digits, so 101 and 102 read like 1 and 2.
        {{"sl"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Ni dodanih povezav"},
        {{"sl"}, CATALOGUE_CALL(reviewBackLinksCount(1)), u"1 povezava"},
        {{"sl"}, CATALOGUE_CALL(reviewBackLinksCount(2)), u"2 povezavi"},
        {{"sl"}, CATALOGUE_CALL(reviewBackLinksCount(3)), u"3 povezave"},
        {{"sl"}, CATALOGUE_CALL(reviewBackLinksCount(5)), u"5 povezav"},
        {{"sl"}, CATALOGUE_CALL(reviewBackLinksCount(101)), u"101 povezava"},
        {{"sl"}, CATALOGUE_CALL(reviewBackLinksCount(102)), u"102 povezavi"},
        {{"sl"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"Korak 2 od 5"},
        // Serbian, and its Latin-script locale with the same rules: one for 1 and 21, few for 2 and 22.
        {{"sr"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Nema dodatih linkova"},
        {{"sr"}, CATALOGUE_CALL(reviewBackLinksCount(1)), u"1 link"},
        {{"sr"}, CATALOGUE_CALL(reviewBackLinksCount(2)), u"2 linka"},
        {{"sr"}, CATALOGUE_CALL(reviewBackLinksCount(5)), u"5 linkova"},
        {{"sr"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"Korak 2 od 5"},
        {{"sr", "Latn"}, CATALOGUE_CALL(reviewBackLinksCount(11)), u"11 linkova"},
        {{"sr", "Latn"}, CATALOGUE_CALL(reviewBackLinksCount(21)), u"21 link"},
        {{"sr", "Latn"}, CATALOGUE_CALL(reviewBackLinksCount(22)), u"22 linka"},
        {{"sr", "Latn"},
         CATALOGUE_CALL(requestFailedWithDetail(404, QStringLiteral("Not Found"))),
         u"Zahtev nije uspeo (404): Not Found"},
    };
    test::expectTextCases(cases);
}

} // namespace
} // namespace merovin
