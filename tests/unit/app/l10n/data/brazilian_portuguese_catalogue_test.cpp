#include <gtest/gtest.h>

#include <QVariant>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// 0 and 1 take the one form, multiples of a million the many form (same words as other), every other count other.
TEST(BrazilianPortugueseCatalogue, ZeroAndOneReadInTheSingular)
{
    const auto pt = lookupAppLocalizations({"pt", {}, "BR"});
    ASSERT_EQ(pt->localeName(), "pt");
    test::expectPluralTable(
        {
            {"triggerDaysBefore", [&](qint64 n) { return pt->triggerDaysBefore(n); }},
            {"daysLeft", [&](qint64 n) { return pt->daysLeft(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return pt->reviewBackLinksCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return pt->loyaltyAnalyticsVisitCount(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return pt->wizardAiPagesAvailable(n); }},
        },
        {
            {0, {u"0 dia antes", u"Falta 0 dia", u"Nenhum link adicionado", u"0 visita", u"0 página disponível"}},
            {1, {u"1 dia antes", u"Falta 1 dia", u"1 link", u"1 visita", u"1 página disponível"}},
            {2, {u"2 dias antes", u"Faltam 2 dias", u"2 links", u"2 visitas", u"2 páginas disponíveis"}},
            {5, {u"5 dias antes", u"Faltam 5 dias", u"5 links", u"5 visitas", u"5 páginas disponíveis"}},
            {21, {u"21 dias antes", u"Faltam 21 dias", u"21 links", u"21 visitas", u"21 páginas disponíveis"}},
            {1000000,
             {u"1000000 dias antes", u"Faltam 1000000 dias", u"1000000 links", u"1000000 visitas",
              u"1000000 páginas disponíveis"}},
            {1000001,
             {u"1000001 dias antes", u"Faltam 1000001 dias", u"1000001 links", u"1000001 visitas",
              u"1000001 páginas disponíveis"}},
        });
    // The limit of three is part of the text whatever the argument.
    EXPECT_EQ(pt->testPhoneMaxNumbers(1), s(u"Até 3 números"));
    EXPECT_EQ(pt->testPhoneMaxNumbers(3), s(u"Até 3 números"));
    // Counted days and permissions read in the singular for one.
    EXPECT_EQ(pt->certificateExpiresInDays(1), s(u"O certificado expira em 1 dia"));
    EXPECT_EQ(pt->permissionsCount(1), s(u"1 permissão"));
}

// The Portugal catalogue keeps the Brazilian words but counts 0 as other.
TEST(BrazilianPortugueseCatalogue, PortugalChoosesItsOwnPluralForZero)
{
    const auto pt = lookupAppLocalizations({"pt", {}, "BR"});
    const auto ptPt = lookupAppLocalizations({"pt", {}, "PT"});
    ASSERT_EQ(ptPt->localeName(), "pt_PT");
    EXPECT_EQ(pt->triggerDaysBefore(0), s(u"0 dia antes"));
    EXPECT_EQ(ptPt->triggerDaysBefore(0), s(u"0 dias antes"));
    EXPECT_EQ(ptPt->triggerDaysBefore(1), s(u"1 dia antes"));
}

TEST(BrazilianPortugueseCatalogue, MessagesWithSeveralArgumentsCountByTheRightOne)
{
    const auto pt = lookupAppLocalizations({"pt"});
    const QString field = s(u"Última leitura");
    const QVariant op(s(u"antes de"));
    EXPECT_EQ(pt->audienceClauseDaysAgo(field, op, 0), s(u"Última leitura antes de 0 dia atrás"));
    EXPECT_EQ(pt->audienceClauseDaysFromNow(field, op, 7), s(u"Última leitura antes de 7 dias a partir de hoje"));
    EXPECT_EQ(pt->audienceSummaryWithCount(s(u"Todos os membros"), 1), s(u"Todos os membros · ~1 pessoa"));
    EXPECT_EQ(pt->audienceSummaryWithCount(s(u"Todos os membros"), 40), s(u"Todos os membros · ~40 pessoas"));
    EXPECT_EQ(pt->wizardAiFoundImages(s(u"Café Sol"), 0), s(u"Café Sol — 0 imagem encontrada para usar."));
    EXPECT_EQ(pt->wizardAiFoundImages(s(u"Café Sol"), 5), s(u"Café Sol — 5 imagens encontradas para usar."));
    EXPECT_EQ(pt->visitsIn(1, pt->visitsPeriodDays(30)), s(u"1 visita em 30 dias"));
    EXPECT_EQ(pt->visitsIn(4, pt->visitsPeriodWeeks(1)), s(u"4 visitas em 1 semana"));
    EXPECT_EQ(pt->wizardStepOf(2, 5), s(u"Etapa 2 de 5"));
    EXPECT_EQ(pt->requestFailedWithDetail(503, QStringLiteral("timeout")), s(u"A solicitação falhou (503): timeout"));
    EXPECT_EQ(pt->connectStripeOtherModeMessage(QStringLiteral("teste"), QStringLiteral("produção")),
              s(u"O modo teste do Stripe já está conectado para esta empresa. Os modos de produção e de teste são "
                u"autorizações separadas no Stripe — você precisará entrar no Stripe novamente para autorizar o modo "
                u"produção."));
    EXPECT_EQ(pt->disconnectStripeConfirmation(QStringLiteral("teste")),
              s(u"Tem certeza de que deseja desconectar sua conta Stripe no modo teste? Você não poderá receber "
                u"pagamentos no modo teste até conectá-la novamente."));
    EXPECT_EQ(pt->scanValidationFailedRepeatedly(4, QStringLiteral("timeout")),
              s(u"A verificação do passe falhou 4 vezes seguidas — reconectando… (timeout)"));
    EXPECT_EQ(pt->loyaltyAnalyticsSlot(s(u"seg."), 9, 12), s(u"seg. 9h–12h"));
    const QString body = pt->reportAiContentEmailBody(QVariant(QStringLiteral("1.2.0")), QStringLiteral("10:00"));
    EXPECT_EQ(body, s(u"Descreva o que estava errado no design gerado:\n\n\nVersão do app: 1.2.0\nHorário: 10:00"));
}

TEST(BrazilianPortugueseCatalogue, ArgumentsAndSpacingStayAsWritten)
{
    const auto pt = lookupAppLocalizations({"pt"});
    EXPECT_EQ(pt->activeTemplateSet(QString()), s(u"Modelo ativo: "));
    EXPECT_EQ(pt->networkTimeAgoSeconds(5), s(u"há 5s"));
    EXPECT_EQ(pt->networkTimeAgoMinutes(5), s(u"há 5 min"));
    EXPECT_EQ(pt->networkTimeAgoDays(2), s(u"há 2 d"));
    EXPECT_EQ(pt->deleteCompanyConfirmation(QStringLiteral("Acme")),
              s(u"Tem certeza de que deseja excluir \"Acme\"? Esta ação não pode ser desfeita e removerá todos os "
                u"dados associados."));
    EXPECT_EQ(pt->errorLoadingItemData(QStringLiteral("member")), s(u"Erro ao carregar os dados do membro"));
    EXPECT_EQ(pt->stornoWarning(), s(u"• Emitir um reembolso se o pagamento foi feito com cartão\n• Criar uma fatura "
                                     u"de estorno\n• Esta ação não pode ser desfeita"));
    // Progress texts keep their own ending.
    EXPECT_EQ(pt->loading(), s(u"Carregando..."));
    EXPECT_EQ(pt->loadingTemplate(), s(u"Carregando modelo…"));
    // Keys that share one text, and two that do not.
    EXPECT_EQ(pt->retry(), s(u"Tentar novamente"));
    EXPECT_EQ(pt->networkRetry(), pt->retry());
    EXPECT_EQ(pt->wizardTryAgain(), pt->retry());
    EXPECT_EQ(pt->entries(), pt->entryLogs());
    EXPECT_EQ(pt->pleaseEnterCertificatePassword(), pt->enterCertificatePassword());
    EXPECT_EQ(pt->campaignDialogDeliveryStats(7, 1), s(u"7 enviadas · 1 com falha"));
    EXPECT_EQ(pt->fieldIsRequired(QStringLiteral("Nome")), pt->editMemberFieldRequired(QVariant(s(u"Nome"))));
    EXPECT_NE(pt->couldNotLoadDocument(), pt->failedToLoadDocument());
    EXPECT_EQ(pt->byContinuingAgree() + pt->termsOfService() + pt->agreeAnd() + pt->privacyPolicy() + pt->agreeSuffix(),
              s(u"Ao continuar, você concorda com os Termos de Serviço e a Política de Privacidade"));
}

} // namespace
} // namespace merovin
