/*
 * Checks the Spanish texts the app gets from the localization registry: singular and plural, the
 * place of each argument, punctuation and form of address, and the keys that may equal the English
 * text. Each test looks the catalogue up anew, so none depends on another having run. Selected
 * messages are compared word for word, while the rules of style are applied to the result of every
 * call in the shared accessor list. A new message in that list is thus held to these rules at
 * once, without a literal of its own here.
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

// Only 1 takes the one form; 0 and the multiples of a million (CLDR "many", which no Spanish message gives) take other.
TEST(SpanishCatalogue, OnlyOneReadsInTheSingular)
{
    // A Mexican region with an empty script is answered by the catalogue named "es", so the region
    // does not lead to a separate name. ASSERT ends the test if another catalogue comes back.
    const auto es = lookupAppLocalizations({"es", "", "MX"});
    ASSERT_EQ(es->localeName(), "es");
    // Texts stand in the order of the accessors. In daysLeft the verb follows the count as well,
    // "Queda 1 día" against "Quedan 2 días". The row for 21 shows that a final 1 does not make a
    // singular, and the two large rows also fix that numbers are printed without grouping marks.
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return es->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return es->terminalCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return es->loyaltyAnalyticsVisitCount(n); }},
        },
        {
            {0, {u"Quedan 0 días", u"0 terminales", u"0 visitas"}},
            {1, {u"Queda 1 día", u"1 terminal", u"1 visita"}},
            {2, {u"Quedan 2 días", u"2 terminales", u"2 visitas"}},
            {5, {u"Quedan 5 días", u"5 terminales", u"5 visitas"}},
            {21, {u"Quedan 21 días", u"21 terminales", u"21 visitas"}},
            {1000000, {u"Quedan 1000000 días", u"1000000 terminales", u"1000000 visitas"}},
            {2000000, {u"Quedan 2000000 días", u"2000000 terminales", u"2000000 visitas"}},
        });
    EXPECT_EQ(es->expiredDaysAgo(1), s(u"Caducó hace 1 día"));
    // Zero counts as plural, so it reads "0 días" like 2 or 5 would.
    EXPECT_EQ(es->expiredDaysAgo(0), s(u"Caducó hace 0 días"));
    EXPECT_EQ(es->stampRewardsToRedeem(1), s(u"1 recompensa por canjear"));
    EXPECT_EQ(es->wizardAiPagesAvailable(3), s(u"3 páginas disponibles"));
    // Only this message has a zero form.
    EXPECT_EQ(es->reviewBackLinksCount(0), s(u"Sin enlaces añadidos"));
    // Past zero this message returns to the usual pair: 1 gives "enlace" and 2 gives "enlaces".
    EXPECT_EQ(es->reviewBackLinksCount(1), s(u"1 enlace"));
    EXPECT_EQ(es->reviewBackLinksCount(2), s(u"2 enlaces"));
    EXPECT_EQ(es->testPhoneMaxNumbers(3), s(u"Hasta 3 números"));
}

TEST(SpanishCatalogue, MessagesWithSeveralArgumentsCountByTheRightOne)
{
    const auto es = lookupAppLocalizations({"es"});
    // The name comes first, but the form has to follow the second argument: 1 gives "persona" and
    // 40 gives "personas".
    EXPECT_EQ(es->audienceSummaryWithCount(s(u"Todos los miembros"), 1), s(u"Todos los miembros · ~1 persona"));
    EXPECT_EQ(es->audienceSummaryWithCount(s(u"Todos los miembros"), 40), s(u"Todos los miembros · ~40 personas"));
    EXPECT_EQ(es->wizardAiFoundImages(QStringLiteral("Café Sol"), 1),
              s(u"Café Sol: 1 imagen encontrada para trabajar."));
    EXPECT_EQ(es->wizardAiFoundImages(QStringLiteral("Café Sol"), 5),
              s(u"Café Sol: 5 imágenes encontradas para trabajar."));
    EXPECT_EQ(es->audienceClauseDaysAgo(s(u"Último escaneo"), QVariant(s(u"antes de")), 1),
              s(u"Último escaneo antes de hace 1 día"));
    // The count is the third argument, after field and operator, which are inserted as given; 7
    // gives "días".
    EXPECT_EQ(es->audienceClauseDaysFromNow(s(u"Fecha de caducidad"), QVariant(s(u"después de")), 7),
              s(u"Fecha de caducidad después de dentro de 7 días"));
    // This pair proves which number decides. One visit in 30 days keeps "visita" although 30 is
    // plural, and four visits in one week read "visitas" although the period is singular.
    EXPECT_EQ(es->visitsIn(1, es->visitsPeriodDays(30)), s(u"1 visita en 30 días"));
    EXPECT_EQ(es->visitsIn(4, es->visitsPeriodWeeks(1)), s(u"4 visitas en 1 semana"));
    EXPECT_EQ(es->stampProgress(3, 10), s(u"3 de 10 sellos"));
    EXPECT_EQ(es->scanValidationFailedRepeatedly(4, QStringLiteral("timeout")),
              s(u"La comprobación del pase ha fallado 4 veces seguidas; reconectando… (timeout)"));
    // Both arguments are numbers, so a swap would compile; with 20 and 45 the order is visible in
    // the text.
    EXPECT_EQ(es->loadMoreSessions(20, 45), s(u"Cargar más turnos (20 de 45)"));
    // The dash between the hours and the closing "h" belong to the message, as the caller passes
    // only the day and two numbers.
    EXPECT_EQ(es->loyaltyAnalyticsSlot(s(u"lun."), 9, 12), s(u"lun. 9–12 h"));
    EXPECT_EQ(es->networkTimeAgoMinutes(5), s(u"hace 5min"));
    // The text stays general: the detail passed in does not appear in it.
    EXPECT_EQ(es->errorLoadingItemData(QStringLiteral("anything")), s(u"Error al cargar los datos del miembro"));
    EXPECT_EQ(es->checkOutConfirmationMessage(), s(u"¿Seguro que quieres registrar la salida?"));
    EXPECT_EQ(es->deleteCompanyConfirmation(QStringLiteral("Acme")),
              s(u"¿Seguro que quieres eliminar «Acme»? Esta acción no se puede deshacer y eliminará todos los datos "
                u"asociados."));
    // The location name stands in straight single quotes, the company name above in angle quotes;
    // the literals fix each as it is.
    EXPECT_EQ(es->deleteLocationConfirmation(QStringLiteral("Centro")),
              s(u"¿Seguro que quieres eliminar 'Centro'? Esta acción no se puede deshacer."));
    // Keys that answer alike.
    EXPECT_EQ(es->campaignDetailDeliveryStats(5, 1), es->campaignDialogDeliveryStats(5, 1));
    EXPECT_EQ(es->errorWithDetail(QStringLiteral("x")), es->nfcError(QStringLiteral("x")));
    EXPECT_EQ(es->expiresOn(QStringLiteral("1 de mayo")), es->passFormExpiresOn(QStringLiteral("1 de mayo")));
}

// Questions and exclamations open with their inverted mark; no blank before : ; ? !; no em dash, no no-break
// space; the user is addressed as tú, never as usted or vosotros.
TEST(SpanishCatalogue, PunctuationAndRegisterHoldInEveryText)
{
    const auto es = lookupAppLocalizations({"es"});
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*es);
        // One loop covers many messages, so a failure prints both the key and the full text.
        const std::string where = std::string(call.key) + ": " + text.toStdString();
        // Both sides ask only whether the mark occurs, so a text with neither passes as well as
        // one with both. Looking anywhere in the text matters, because the opening mark may follow
        // other words, as in "p. ej., ¡Feliz cumpleaños!" below.
        EXPECT_EQ(text.contains(u'?'), text.contains(u'¿')) << where;
        EXPECT_EQ(text.contains(u'!'), text.contains(u'¡')) << where;
        EXPECT_FALSE(text.contains(u'\u2014') || text.contains(u'\u00A0') || text.contains(u'\u202F')) << where;
        // The percent sign is left out of this set on purpose of the texts themselves: "20 % de
        // descuento" below keeps its blank.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral(" [:;?!]")))) << where;
        // The word boundaries keep longer words that merely contain these letters from matching,
        // and ignoring case catches the word at the start of a sentence. The last alternative
        // covers the four forms from "vuestro" to "vuestras".
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\b(usted|ustedes|vosotros|vuestr[oa]s?)\\b"),
                                                      QRegularExpression::CaseInsensitiveOption)))
            << where;
    }
    EXPECT_EQ(es->activateConfirm(), s(u"¿Seguro que quieres activar este pase?"));
    EXPECT_EQ(es->wizardEnrollMethodBothBody(),
              s(u"Envía pases tú mismo y deja que la gente se apunte por su cuenta."));
    EXPECT_EQ(es->contentTitleHint(), s(u"p. ej., ¡Feliz cumpleaños!"));
    EXPECT_EQ(es->wizardTiersRewardHint(), s(u"20 % de descuento en el total"));
    // split keeps empty parts by default, so a line break at the end of the text would give 4
    // parts and fail.
    EXPECT_EQ(es->stornoWarning().split(u'\n').size(), 3);
    // Each line must open with a bullet and one blank; the line itself is printed on failure, as
    // the loop gives no index.
    for (const auto& line : es->stornoWarning().split(u'\n'))
        EXPECT_TRUE(line.startsWith(s(u"\u2022 "))) << line.toStdString();
}

TEST(SpanishCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto es = lookupAppLocalizations({"es"});
    // List a key only when its Spanish text is meant to equal the English one, as "total" or
    // "error" suggest. Keys sharing a wording have to be entered together: nfcError and
    // errorWithDetail answer alike, so both are here. The set ignores the order of its entries.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldPlan", "barcodeAztec", "barcodeCode128", "barcodePdf417",
        "baseAmount", "cameraHd", "contentDeepLinkHint", "croatian", "dateRange", "digital", "english", "enrollUrlHint",
        "error", "general", "loyaltyAnalyticsPercentPoints", "loyaltyAnalyticsSegmentVip", "loyaltyAnalyticsSlot",
        "loyaltyAnalyticsWallet", "nfc", "nfcError", "planDurationLabel", "repeatTapWindowSeconds", "roleEditor",
        "slovenian", "smsChannel", "stripeConnect", "subtotal", "total", "triggerWeekdayInitialSat", "viber",
        "whatsapp", "wizardAiWalletLabel", "wizardBannerLabel", "wizardLogoFormOriginal", "wizardTiersFinal",
        "wizardUploadErrorWithDetail",
        // keys that share the texts of the keys above
        "enrollLinkHint", "enrollProgramUrlHint", "errorWithDetail"};
    test::expectOnlyListedKeysReadAsInEnglish(*es, asEnglish);
    // The consent line joins five keys into one sentence; the suffix is empty.
    EXPECT_EQ(es->agreeSuffix(), QString());
    // The pieces are joined without separators in exactly this order, so the blanks around the two
    // document names have to be inside the texts.
    EXPECT_EQ(es->byContinuingAgree() + es->termsOfService() + es->agreeAnd() + es->privacyPolicy() + es->agreeSuffix(),
              s(u"Al continuar, aceptas los Términos del servicio y Política de privacidad"));
}

} // namespace
} // namespace merovin
