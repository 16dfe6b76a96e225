#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/kit_localizations_fallback.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// Exactly 1 takes one; a whole multiple of a million is CLDR "many", which reads as other; 0 is other.
TEST(CatalanCatalogue, OneFormOnlyForACountOfOne)
{
    const auto ca = lookupAppLocalizations({"ca"});
    ASSERT_EQ(ca->localeName(), "ca");
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return ca->daysLeft(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return ca->stampRewardsToRedeem(n); }},
        },
        {
            {0, {u"Queden 0 dies", u"0 recompenses per bescanviar"}},
            {1, {u"Queda 1 dia", u"1 recompensa per bescanviar"}},
            {2, {u"Queden 2 dies", u"2 recompenses per bescanviar"}},
            {21, {u"Queden 21 dies", u"21 recompenses per bescanviar"}},
            {101, {u"Queden 101 dies", u"101 recompenses per bescanviar"}},
            {1000000, {u"Queden 1000000 dies", u"1000000 recompenses per bescanviar"}},
            {2000000, {u"Queden 2000000 dies", u"2000000 recompenses per bescanviar"}},
            {1000001, {u"Queden 1000001 dies", u"1000001 recompenses per bescanviar"}},
        });
    EXPECT_EQ(ca->expiredDaysAgo(1), s(u"Va caducar fa 1 dia"));
    EXPECT_EQ(ca->expiredDaysAgo(3), s(u"Va caducar fa 3 dies"));
    // The zero form wins over the other form.
    EXPECT_EQ(ca->reviewBackLinksCount(0), s(u"No s'ha afegit cap enllaç"));
    EXPECT_EQ(ca->reviewBackLinksCount(1), s(u"1 enllaç"));
    EXPECT_EQ(ca->reviewBackLinksCount(2), s(u"2 enllaços"));
    // Every caller passes 3, so the count is fixed.
    for (qint64 count : {1, 3, 7})
        EXPECT_EQ(ca->testPhoneMaxNumbers(count), s(u"Fins a 3 números")) << count;
}

TEST(CatalanCatalogue, MessagesWithSeveralArgumentsCountByTheRightOne)
{
    const auto ca = lookupAppLocalizations({"ca"});
    EXPECT_EQ(ca->audienceSummaryWithCount(s(u"Tots els membres"), 1), s(u"Tots els membres · ~1 persona"));
    EXPECT_EQ(ca->audienceSummaryWithCount(s(u"Tots els membres"), 40), s(u"Tots els membres · ~40 persones"));
    EXPECT_EQ(ca->wizardAiFoundImages(QStringLiteral("Cafè Roma"), 1),
              s(u"Cafè Roma: hem trobat 1 imatge per treballar-hi."));
    EXPECT_EQ(ca->wizardAiFoundImages(QStringLiteral("Cafè Roma"), 5),
              s(u"Cafè Roma: hem trobat 5 imatges per treballar-hi."));
    EXPECT_EQ(ca->audienceClauseDaysAgo(s(u"Últim escaneig"), QVariant(s(u"abans de")), 1),
              s(u"Últim escaneig abans de fa 1 dia"));
    EXPECT_EQ(ca->audienceClauseDaysFromNow(s(u"Data de caducitat"), QVariant(s(u"com a màxim")), 2),
              s(u"Data de caducitat com a màxim 2 dies des d'avui"));
    EXPECT_EQ(ca->visitsIn(1, ca->visitsPeriodDays(30)), s(u"1 visita en 30 dies"));
    EXPECT_EQ(ca->visitsIn(4, ca->visitsPeriodWeeks(2)), s(u"4 visites en 2 setmanes"));
    EXPECT_EQ(ca->loyaltyAnalyticsSlot(s(u"dl"), 9, 12), s(u"dl de 9 a 12 h"));
    EXPECT_EQ(ca->campaignSummaryMonthly(15, QStringLiteral("09:00")), s(u"Cada mes, el dia 15 a les 09:00"));
    EXPECT_EQ(ca->campaignDetailDeliveryStats(7, 2), s(u"7 enviades · 2 fallides"));
    EXPECT_EQ(ca->deleteCompanyConfirmation(QStringLiteral("Acme")),
              s(u"Segur que voleu suprimir «Acme»? Aquesta acció no es pot desfer i suprimirà totes les dades "
                u"associades."));
    EXPECT_EQ(ca->networkTimeAgoSeconds(5), s(u"Fa 5 s"));
    EXPECT_EQ(ca->networkTimeAgoDays(2), s(u"Fa 2 d"));
    // The argument is not shown; the confirmation takes none.
    EXPECT_EQ(ca->errorLoadingItemData(QStringLiteral("anything")), s(u"Error en carregar les dades del membre"));
    EXPECT_EQ(ca->checkOutConfirmationMessage(), s(u"Segur que voleu registrar la sortida?"));
}

TEST(CatalanCatalogue, ConsentLineCarriesTheArticleAndNoSuffix)
{
    const auto ca = lookupAppLocalizations({"ca"});
    EXPECT_TRUE(ca->agreeSuffix().isEmpty());
    const QString line =
        ca->byContinuingAgree() + ca->termsOfService() + ca->agreeAnd() + ca->privacyPolicy() + ca->agreeSuffix();
    EXPECT_EQ(line, s(u"En continuar, accepteu les Condicions del servei i la Política de privadesa"));
}

// The user is addressed as vós: no tu or vostè forms, confirmations ask "Segur que voleu".
TEST(CatalanCatalogue, PoliteRegisterThroughout)
{
    const auto ca = lookupAppLocalizations({"ca"});
    const auto en = lookupAppLocalizations({"en"});
    const auto unicode = QRegularExpression::UseUnicodePropertiesOption;
    const QRegularExpression singular(QStringLiteral("\\b([Tt]u|[Tt]eu|[Tt]eva|[Tt]eus|[Tt]eves|et|t'|vostè|Vostè)\\b"),
                                      unicode);
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*ca);
        EXPECT_FALSE(text.contains(singular)) << call.key;
        if (call.call(*en).startsWith(QStringLiteral("Are you sure you want to"))) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("Segur que voleu "))) << call.key;
        }
    }
    EXPECT_EQ(ca->activateConfirm(), s(u"Segur que voleu activar aquest passi?"));
    EXPECT_EQ(ca->enrollFormButton(), s(u"Inscriu-me"));
    EXPECT_EQ(ca->selectMembershipPlan(), s(u"Selecciona un pla d'abonament"));
    EXPECT_EQ(ca->selectAMembershipPlan(), s(u"Seleccioneu un pla d'abonament"));
}

TEST(CatalanCatalogue, ApostrophesDotsAndDashes)
{
    const auto ca = lookupAppLocalizations({"ca"});
    const auto en = lookupAppLocalizations({"en"});
    const std::set<std::string> curly{"copyPassId", "passFromOtherTemplate", "reportAiContent",
                                      "reportAiContentEmailBody", "reportAiContentEmailSubject"};
    const QRegularExpression spaceBefore(QStringLiteral(" [:;?!]"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*ca);
        const QString english = call.call(*en);
        const bool isCurly = curly.count(call.key) == 1;
        EXPECT_FALSE(text.contains(u'\'') && text.contains(u'\u2019')) << call.key;
        if (!isCurly) {
            EXPECT_FALSE(text.contains(u'\u2019')) << call.key;
        }
        EXPECT_FALSE(text.contains(u'\u2014')) << call.key;
        EXPECT_EQ(text.contains(u'\u2013'), call.key == std::string("reportAiContentEmailSubject")) << call.key;
        EXPECT_EQ(text.contains(u'\u2026'), english.contains(u'\u2026')) << call.key;
        EXPECT_EQ(text.contains(QStringLiteral("...")), english.contains(QStringLiteral("..."))) << call.key;
        EXPECT_FALSE(text.contains(spaceBefore)) << call.key;
        EXPECT_FALSE(text.contains(u'¿') || text.contains(u'¡')) << call.key;
        // The geminate l takes the middle dot, never a full stop or the ŀ letter.
        EXPECT_FALSE(text.contains(QStringLiteral("l.l")) || text.contains(u'\u0140')) << call.key;
    }
    EXPECT_EQ(ca->cancelInvitation(), s(u"Cancel·la la invitació"));
    EXPECT_EQ(ca->copyPassId(), s(u"Copia l’ID del passi"));
    EXPECT_EQ(ca->stornoWarning().split(u'\n').size(), 3);
    for (const QString& line : ca->stornoWarning().split(u'\n'))
        EXPECT_TRUE(line.startsWith(s(u"\u2022 "))) << line.toStdString();
    EXPECT_TRUE(ca->noStripeAccountsConnected().contains(s(u"Configuració → Empreses")));
    EXPECT_TRUE(ca->startupDisabledInWindows().contains(s(u"Configuració › Aplicacions › Inici")));
}

TEST(CatalanCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto ca = lookupAppLocalizations({"ca"});
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417",
        "baseAmount", "cameraHd", "contentDeepLinkHint", "croatian", "dateRange", "digital", "english", "enrollUrlHint",
        "error", "general", "loyaltyAnalyticsPercentPoints", "loyaltyAnalyticsSegmentVip", "loyaltyAnalyticsWallet",
        "nfc", "nfcError", "planDurationLabel", "repeatTapWindowSeconds", "roleEditor", "slovenian", "smsChannel",
        "stripeConnect", "stripeMode", "subtotal", "terminalsTitle", "total", "viber", "whatsapp",
        "wizardAiWalletLabel", "wizardLogoFormOriginal", "wizardTiersFinal", "wizardUploadErrorWithDetail",
        // "terminal" is the Catalan word too
        "terminalCount",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint", "errorWithDetail"};
    test::expectOnlyListedKeysReadAsInEnglish(*ca, asEnglish);
}

// The save and cancel keys answer the toolkit's own Catalan labels.
TEST(CatalanCatalogue, ToolkitLabelsMatchTheToolkitTranslation)
{
    auto translator = KitLocalizationsFallback::load({"ca"});
    ASSERT_NE(translator, nullptr) << "qtbase_ca.qm is missing: run scripts/setup";
    QCoreApplication::installTranslator(translator.get());
    const auto ca = lookupAppLocalizations({"ca"});
    EXPECT_EQ(ca->editMemberCancel(), QCoreApplication::translate("QPlatformTheme", "Cancel"));
    EXPECT_EQ(ca->cancel(), QCoreApplication::translate("QPlatformTheme", "Cancel"));
    EXPECT_EQ(ca->editMemberSave(), QCoreApplication::translate("QPlatformTheme", "Save"));
    EXPECT_EQ(ca->save(), QCoreApplication::translate("QPlatformTheme", "Save"));
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
