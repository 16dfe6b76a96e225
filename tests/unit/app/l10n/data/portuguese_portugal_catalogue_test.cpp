/*
 * Checks the texts of the European Portuguese catalogue and how it builds on the Brazilian one it
 * inherits from. Catalogues come from lookupAppLocalizations inside each test that needs them,
 * with region PT for the European texts and the bare language for the Brazilian ones, so the tests
 * can run in any order. Expected values are literal texts where the European wording is fixed
 * here, and the parent's own output where a message is inherited. The plural rule is checked both
 * through rendered messages and directly as categories.
 */
#include <gtest/gtest.h>

#include <QVariant>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/plural_rules.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One for 1 only; 0 and every other count take other; nonzero multiples of a million take many, which reads as
// other; the links message has its own zero text.
TEST(PortuguesePortugalCatalogue, PluralFormsFollowTheCount)
{
    const auto pt = lookupAppLocalizations({"pt", {}, "PT"});
    // Stops the test if another catalogue answers, since the rows below would then fail one by one
    // for a reason that has nothing to do with plurals.
    ASSERT_EQ(pt->localeName(), "pt_PT");
    // Each row lists its texts in the order of the accessors. The row for 0 needs the plural noun,
    // as in 0 dias, and the row for 1000000 falls in the many category yet expects the same nouns
    // as 2.
    test::expectPluralTable(
        {
            {"reviewBackLinksCount", [&](qint64 n) { return pt->reviewBackLinksCount(n); }},
            {"campaignSummaryDaysBeforeExpiry", [&](qint64 n) { return pt->campaignSummaryDaysBeforeExpiry(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return pt->expiredDaysAgo(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return pt->loyaltyAnalyticsVisitCount(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return pt->stampRewardsToRedeem(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return pt->wizardAiPagesAvailable(n); }},
        },
        {
            {0,
             {u"Nenhuma ligação adicionada", u"0 dias antes da expiração", u"Expirou há 0 dias", u"0 visitas",
              u"0 recompensas por resgatar", u"0 páginas disponíveis"}},
            {1,
             {u"1 ligação", u"1 dia antes da expiração", u"Expirou há 1 dia", u"1 visita", u"1 recompensa por resgatar",
              u"1 página disponível"}},
            {2,
             {u"2 ligações", u"2 dias antes da expiração", u"Expirou há 2 dias", u"2 visitas",
              u"2 recompensas por resgatar", u"2 páginas disponíveis"}},
            {1000000,
             {u"1000000 ligações", u"1000000 dias antes da expiração", u"Expirou há 1000000 dias", u"1000000 visitas",
              u"1000000 recompensas por resgatar", u"1000000 páginas disponíveis"}},
        });
    // The limit of three is part of the text whatever the argument.
    EXPECT_EQ(pt->testPhoneMaxNumbers(3), s(u"Até 3 números"));
    // If the argument were counted, 1 would call for a singular noun, so the unchanged plural
    // shows that it is ignored.
    EXPECT_EQ(pt->testPhoneMaxNumbers(1), s(u"Até 3 números"));
    EXPECT_EQ(pt->wizardAiFoundImages(s(u"Café"), 0), s(u"Café — encontrámos 0 imagens para trabalhar."));
    EXPECT_EQ(pt->wizardAiFoundImages(s(u"Café"), 1), s(u"Café — encontrámos 1 imagem para trabalhar."));
}

// The many forms read as other, so the categories themselves: 0 is one only in the Brazilian rule.
TEST(PortuguesePortugalCatalogue, PortugalRuleSeparatesZeroAndMillions)
{
    using l10n::PluralCategory;
    struct Row {
        qint64 count;
        PluralCategory portugal, brazil;
    };
    // 2000000 shows that many belongs to multiples of a million and not to one number. 1000001
    // leaves a remainder of 1 and drops back to other, not to one.
    for (const Row& row :
         {Row{0, PluralCategory::other, PluralCategory::one}, Row{1, PluralCategory::one, PluralCategory::one},
          Row{2, PluralCategory::other, PluralCategory::other},
          Row{1000000, PluralCategory::many, PluralCategory::many},
          Row{2000000, PluralCategory::many, PluralCategory::many},
          Row{1000001, PluralCategory::other, PluralCategory::other}}) {
        EXPECT_EQ(l10n::pluralCategory("pt_PT", row.count), row.portugal) << row.count;
        // The bare language code selects the Brazilian rule; the region after the underscore is
        // what separates the two.
        EXPECT_EQ(l10n::pluralCategory("pt", row.count), row.brazil) << row.count;
    }
}

// Inherited plural messages keep the parent's texts but count by this catalogue's rule: 0 is other here.
TEST(PortuguesePortugalCatalogue, InheritedPluralsCountByPortugal)
{
    const auto pt = lookupAppLocalizations({"pt"});
    const auto ptPt = lookupAppLocalizations({"pt", {}, "PT"});
    // The parent's text for 0 cannot be the expected value, as its rule gives the singular there.
    // Its text for 2 has the plural noun, and swapping the digit turns 2 dias antes into 0 dias
    // antes. replace changes each 2 in the string, so this suits a text whose sole 2 is the count.
    EXPECT_EQ(ptPt->triggerDaysBefore(0), pt->triggerDaysBefore(2).replace(u'2', u'0'));
    // At 1 and 5 both rules pick the same category, so the inherited texts must match as they are.
    EXPECT_EQ(ptPt->triggerDaysBefore(1), pt->triggerDaysBefore(1));
    EXPECT_EQ(ptPt->triggerDaysBefore(5), pt->triggerDaysBefore(5));
    EXPECT_EQ(ptPt->daysLeft(0), pt->daysLeft(2).replace(u'2', u'0'));
    const auto en = lookupAppLocalizations({"en"});
    // The literal texts for 0 are compared only if the Brazilian pass label differs from the
    // English one. The pair then shows the split within one message: dias for Portugal, dia for
    // Brazil.
    if (pt->pass() != en->pass()) {
        EXPECT_EQ(ptPt->triggerDaysBefore(0), s(u"0 dias antes"));
        EXPECT_EQ(pt->triggerDaysBefore(0), s(u"0 dia antes"));
    }
    EXPECT_EQ(ptPt->triggerDaysBefore(1), s(u"1 dia antes"));
}

TEST(PortuguesePortugalCatalogue, InheritedTextsAreTheBrazilianOnes)
{
    const auto pt = lookupAppLocalizations({"pt"});
    const auto ptPt = lookupAppLocalizations({"pt", {}, "PT"});
    // The expected values are read from the parent, so rewording a Brazilian text needs no change
    // here, while a European override with other wording fails.
    EXPECT_EQ(ptPt->pass(), pt->pass());
    EXPECT_EQ(ptPt->company(), pt->company());
    EXPECT_EQ(ptPt->errorRenewingPass(QStringLiteral("x")), pt->errorRenewingPass(QStringLiteral("x")));
    EXPECT_EQ(ptPt->frozenUntilDate(QStringLiteral("1/5")), pt->frozenUntilDate(QStringLiteral("1/5")));
    EXPECT_EQ(ptPt->networkTimeAgoMinutes(3), pt->networkTimeAgoMinutes(3));
}

TEST(PortuguesePortugalCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto pt = lookupAppLocalizations({"pt", {}, "PT"});
    // Unequal numbers make a swap visible: exchanged, they would read Passo 5 de 2.
    EXPECT_EQ(pt->wizardStepOf(2, 5), s(u"Passo 2 de 5"));
    EXPECT_EQ(pt->loadMoreSessions(20, 45), s(u"Carregar mais sessões (20 de 45)"));
    // These words do not follow the count, so 1 still reads falhadas.
    EXPECT_EQ(pt->campaignDetailDeliveryStats(7, 1), s(u"7 enviadas · 1 falhadas"));
    EXPECT_EQ(pt->campaignDialogDeliveryStats(7, 1), pt->campaignDetailDeliveryStats(7, 1));
    // The first argument names the connected mode and the second the mode to authorise at the end.
    // The words produção and teste in the middle are fixed text.
    EXPECT_EQ(pt->connectStripeOtherModeMessage(QStringLiteral("teste"), QStringLiteral("produção")),
              s(u"O modo teste da Stripe já está ligado para esta empresa. Os modos de produção e de teste são "
                u"autorizações Stripe separadas — terá de iniciar sessão novamente na Stripe para autorizar o modo "
                u"produção."));
    // The period is rendered first and passed in as finished text, so each number picks its own
    // noun: 0 gives visitas and 30 gives dias, then 1 gives visita and semana.
    EXPECT_EQ(pt->visitsIn(0, pt->visitsPeriodDays(30)), s(u"0 visitas em 30 dias"));
    EXPECT_EQ(pt->visitsIn(1, pt->visitsPeriodWeeks(1)), s(u"1 visita em 1 semana"));
    EXPECT_EQ(pt->campaignSummaryWeekly(s(u"segunda-feira"), s(u"09:00")),
              s(u"Todas as semanas, segunda-feira, às 09:00"));
    EXPECT_EQ(pt->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"A verificação do passe falhou 3 vezes seguidas — a restabelecer a ligação… (timeout)"));
    // Three line breaks leave two empty lines between the prompt and the version, which arrives in
    // a QVariant and must print as plain text.
    const QString body = pt->reportAiContentEmailBody(QVariant(QStringLiteral("1.2.0")), QStringLiteral("10:00"));
    EXPECT_EQ(body, s(u"Descreva o que estava errado no design gerado:\n\n\nVersão da aplicação: 1.2.0\nHora: 10:00"));
}

TEST(PortuguesePortugalCatalogue, OverriddenTextsKeepTheirForm)
{
    const auto pt = lookupAppLocalizations({"pt", {}, "PT"});
    EXPECT_EQ(pt->hidePassword(), s(u"Ocultar palavra-passe"));
    EXPECT_EQ(pt->password(), s(u"Palavra-passe"));
    EXPECT_EQ(pt->delete_(), s(u"Eliminar"));
    EXPECT_EQ(pt->loading(), s(u"A carregar..."));
    // Both end in three full stops, while loadingTemplate below ends in the single character
    // U+2026; the two endings look alike but compare as different.
    EXPECT_EQ(pt->uploading(), pt->loading());
    EXPECT_EQ(pt->loadingTemplate(), s(u"A carregar modelo…"));
    EXPECT_EQ(pt->cameraLive(), s(u"EM DIRETO"));
    EXPECT_EQ(pt->contentTitleHint(), s(u"p. ex. Feliz aniversário!"));
    EXPECT_EQ(pt->networkTimeAgoSeconds(5), s(u"há 5 s"));
    EXPECT_EQ(pt->disconnectStripeMode(QStringLiteral("teste")), s(u"Desligar a Stripe no modo teste"));
    EXPECT_EQ(pt->business(), s(u"Empresa"));
    EXPECT_EQ(pt->roleViewer(), s(u"Leitor"));
    EXPECT_EQ(pt->failedToLoadDocument(), s(u"Não foi possível carregar o documento"));
    EXPECT_EQ(pt->terminalOffline(), s(u"Offline"));
    EXPECT_EQ(pt->audienceClauseWallet(QStringLiteral("Apple")), s(u"Wallet: Apple"));
    // Names in straight double quotes, not apostrophes.
    EXPECT_EQ(pt->deleteLocationConfirmation(s(u"Centro")),
              s(u"Tem a certeza de que pretende eliminar \"Centro\"? Esta ação não pode ser anulada."));
    EXPECT_EQ(pt->durationHoursMinutes(1, 30), s(u"1 h 30 min"));
    EXPECT_EQ(pt->stornoWarning(), s(u"• Emitir um reembolso se o pagamento tiver sido feito com cartão\n• Criar "
                                     u"uma fatura de anulação\n• Esta ação não pode ser anulada"));
    // The prefix alone is compared, so the text after it can change without touching this test.
    EXPECT_TRUE(pt->updateManualDownloadHint().startsWith(s(u"Também pode transferir a versão mais recente em ")));
}

} // namespace
} // namespace merovin
