/*
 * Compares the Russian catalogue with literal texts and, for the save, cancel and close labels,
 * with Qt's own translation. Plural forms come first, then messages with several arguments, then
 * typography and keys that must agree with each other. The last test differs from the rest in
 * changing application-wide state: it loads a translator, installs it, compares and removes it
 * again. It depends on Qt's Russian translation file and stops with a hint when the translator
 * cannot be loaded.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/kit_localizations_fallback.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One for 1 and 21 but not 11, few for 2-4 but not 12-14, many for 0, 5-20 and the rest; a zero form wins at 0.
TEST(RussianCatalogue, PluralFormsFollowTheCount)
{
    const auto ru = lookupAppLocalizations({"ru", {}, "RU"});
    ASSERT_EQ(ru->localeName(), "ru");
    // The last digit decides unless the last two are 11 to 14: 21 reads день like 1 and 22 reads
    // дня like 2, but 11, 12 and 111 read дней. In the days-left and pages columns the verb
    // changes along with the noun, as in Остался 21 день against Осталось 22 дня, so the whole
    // phrase belongs to the form.
    test::expectPluralTable(
        {
            {"triggerDaysBefore", [&](qint64 n) { return ru->triggerDaysBefore(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return ru->reviewBackLinksCount(n); }},
            {"daysLeft", [&](qint64 n) { return ru->daysLeft(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return ru->expiredDaysAgo(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return ru->wizardAiPagesAvailable(n); }},
            {"loyaltyAnalyticsRangeDays", [&](qint64 n) { return ru->loyaltyAnalyticsRangeDays(n); }},
        },
        {
            {0,
             {u"За 0 дней", u"Ссылки не добавлены", u"Осталось 0 дней", u"Истекла 0 дней назад", u"Доступно 0 страниц",
              u"0 дней"}},
            {1,
             {u"За 1 день", u"1 ссылка", u"Остался 1 день", u"Истекла 1 день назад", u"Доступна 1 страница",
              u"1 день"}},
            {2,
             {u"За 2 дня", u"2 ссылки", u"Осталось 2 дня", u"Истекла 2 дня назад", u"Доступно 2 страницы", u"2 дня"}},
            {5,
             {u"За 5 дней", u"5 ссылок", u"Осталось 5 дней", u"Истекла 5 дней назад", u"Доступно 5 страниц",
              u"5 дней"}},
            {11,
             {u"За 11 дней", u"11 ссылок", u"Осталось 11 дней", u"Истекла 11 дней назад", u"Доступно 11 страниц",
              u"11 дней"}},
            {12,
             {u"За 12 дней", u"12 ссылок", u"Осталось 12 дней", u"Истекла 12 дней назад", u"Доступно 12 страниц",
              u"12 дней"}},
            {21,
             {u"За 21 день", u"21 ссылка", u"Остался 21 день", u"Истекла 21 день назад", u"Доступна 21 страница",
              u"21 день"}},
            {22,
             {u"За 22 дня", u"22 ссылки", u"Осталось 22 дня", u"Истекла 22 дня назад", u"Доступно 22 страницы",
              u"22 дня"}},
            {111,
             {u"За 111 дней", u"111 ссылок", u"Осталось 111 дней", u"Истекла 111 дней назад", u"Доступно 111 страниц",
              u"111 дней"}},
        });
    // The constant 3 is counted, whatever the argument.
    EXPECT_EQ(ru->testPhoneMaxNumbers(3), s(u"Не более 3 номеров"));
    // The words Не более call for the genitive номеров, which fits the fixed 3; passing 1 changes
    // neither the number nor the ending.
    EXPECT_EQ(ru->testPhoneMaxNumbers(1), s(u"Не более 3 номеров"));
    // Abbreviated units do not change with the count.
    EXPECT_EQ(ru->certificateExpiresInDays(1), s(u"Сертификат истекает через 1 день"));
    EXPECT_EQ(ru->networkTimeAgoDays(21), s(u"21 дн. назад"));
    // The preposition после takes the genitive, so 1 gives посещения here, where visitsIn gives
    // посещение for the same count.
    EXPECT_EQ(ru->renewalsResetAfterArrivals(1), s(u"Продление сбрасывается после 1 посещения"));
}

TEST(RussianCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto ru = lookupAppLocalizations({"ru"});
    const QString field = s(u"Последнее сканирование");
    const QString op = s(u"раньше");
    // 21 takes the one form, день. The message itself adds the comma and чем after the operator.
    EXPECT_EQ(ru->audienceClauseDaysAgo(field, op, 21), s(u"Последнее сканирование раньше, чем 21 день назад"));
    // The one and many forms are both человек, so 1 and 5 look alike; человека at 3 is what shows
    // that the forms are told apart.
    EXPECT_EQ(ru->audienceSummaryWithCount(s(u"Все участники"), 1), s(u"Все участники · ~1 человек"));
    EXPECT_EQ(ru->audienceSummaryWithCount(s(u"Все участники"), 3), s(u"Все участники · ~3 человека"));
    EXPECT_EQ(ru->audienceSummaryWithCount(s(u"Все участники"), 5), s(u"Все участники · ~5 человек"));
    EXPECT_EQ(ru->wizardAiFoundImages(QStringLiteral("Café Roma"), 3),
              s(u"Café Roma — найдено 3 изображения для работы."));
    // The period has already chosen дней for 30 when it enters the sentence, and the outer 1 picks
    // посещение separately. In the next check 5 gives посещений and 2 gives недели.
    EXPECT_EQ(ru->visitsIn(1, ru->visitsPeriodDays(30)), s(u"1 посещение за 30 дней"));
    EXPECT_EQ(ru->visitsIn(5, ru->visitsPeriodWeeks(2)), s(u"5 посещений за 2 недели"));
    EXPECT_EQ(ru->wizardStepOf(2, 5), s(u"Шаг 2 из 5"));
    EXPECT_EQ(ru->requestFailedWithDetail(503, QStringLiteral("timeout")), s(u"Ошибка запроса (503): timeout"));
    // The argument fills a place in each sentence and goes in as given, so test stays in Latin
    // script.
    EXPECT_EQ(ru->disconnectStripeConfirmation(QStringLiteral("test")),
              s(u"Отключить аккаунт Stripe в режиме test? Вы не сможете принимать платежи в режиме test, пока не "
                u"подключите его снова."));
    EXPECT_EQ(ru->reportAiContentEmailBody(QVariant(QStringLiteral("2.1")), QStringLiteral("10:00")),
              s(u"Опишите, что было не так с созданным дизайном:\n\n\nВерсия приложения: 2.1\nВремя: 10:00"));
    // Both ends arrive as strings inside QVariants, so 1.05 is not reformatted as a number. The en
    // dash has a space on each side.
    EXPECT_EQ(ru->dateRange(QVariant(QStringLiteral("1.05")), QVariant(QStringLiteral("7.05"))), s(u"1.05 – 7.05"));
}

// Arguments go in unchanged, typography is Russian, and one text serves several keys.
TEST(RussianCatalogue, EdgeCasesOfTheTexts)
{
    const auto ru = lookupAppLocalizations({"ru"});
    EXPECT_EQ(ru->activeTemplateSet(QString()), s(u"Активный шаблон: "));
    // The guillemets belong to the message, so they remain around an empty name.
    EXPECT_EQ(ru->deleteCompanyConfirmation(QString()),
              s(u"Удалить «»? Это действие нельзя отменить: все связанные данные будут удалены."));
    // The argument is the upper end of a range whose lower end, 0, is fixed text.
    EXPECT_EQ(ru->initialArrivalsHint(10), s(u"Уже использованные посещения (0–10)"));
    // The argument has no place in the Russian text, so Gold does not appear in the result.
    EXPECT_EQ(ru->errorLoadingItemData(QStringLiteral("Gold")), s(u"Ошибка загрузки данных участника"));
    EXPECT_EQ(ru->checkOutConfirmationMessage(), s(u"Отметить уход?"));
    // The two keys get the same argument and are compared with each other, here and in the next
    // two checks, so their wording can change as long as both change together.
    EXPECT_EQ(ru->failedToDeleteMember(QStringLiteral("x")), ru->couldNotDeleteMember(QStringLiteral("x")));
    EXPECT_EQ(ru->fieldIsRequired(QStringLiteral("Имя")), ru->editMemberFieldRequired(QStringLiteral("Имя")));
    EXPECT_EQ(ru->nfcError(QVariant(QStringLiteral("x"))), ru->errorWithDetail(QVariant(QStringLiteral("x"))));
    EXPECT_EQ(ru->clickStampsToSet(), ru->tapStampsToSet());
    EXPECT_EQ(ru->emailRequired(), s(u"Введите корректный адрес эл. почты"));
    EXPECT_EQ(ru->invalidEmail(), ru->emailRequired());
    // The abbreviation is not inflected, which lets the singular and plural keys share it.
    EXPECT_EQ(ru->week(), s(u"нед."));
    EXPECT_EQ(ru->weeks(), ru->week());
    // This is the single ellipsis character, written as an escape so that it is not mistaken for
    // three full stops.
    EXPECT_EQ(ru->loading(), s(u"Загрузка\u2026"));
    EXPECT_EQ(ru->uploading(), ru->loading());
    EXPECT_EQ(ru->finish(), s(u"Готово"));
    EXPECT_EQ(ru->done(), ru->finish());
    EXPECT_EQ(ru->activitySignedUp(), ru->enrollQrDesignSignUp());
    EXPECT_EQ(ru->triggerWeekdayInitialMon(), s(u"Пн"));
    EXPECT_EQ(ru->triggerWeekdayInitialSun(), s(u"Вс"));
    // The question ends in a colon and the warning opens with a bullet, so they read as one text
    // once a line break joins them. Neither text brings that break itself.
    EXPECT_EQ(ru->stornoConfirmMessage() + QStringLiteral("\n") + ru->stornoWarning(),
              s(u"Отменить этот счёт? Будет выполнено следующее:\n"
                u"• Возврат средств, если оплата была картой\n"
                u"• Создание сторнирующего счёта\n"
                u"• Это действие нельзя отменить"));
    EXPECT_EQ(ru->enrollConsentHint(), s(u"Нажимая «Зарегистрироваться», вы принимаете наши"));
    EXPECT_TRUE(ru->updateManualDownloadHint().startsWith(s(u"Последнюю версию также можно скачать на ")));
}

// The save, cancel and close keys answer the toolkit's own Russian labels.
TEST(RussianCatalogue, ToolkitLabelsMatchTheToolkitTranslation)
{
    auto translator = KitLocalizationsFallback::load({"ru"});
    ASSERT_NE(translator, nullptr) << "qtbase_ru.qm is missing: run scripts/setup";
    // The application refers to the translator without owning it, so the pointer above must keep
    // it alive while it is installed.
    QCoreApplication::installTranslator(translator.get());
    const auto ru = lookupAppLocalizations({"ru"});
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    // translate returns the source text when it finds no entry. Stopping here keeps the checks
    // below from asking the catalogue for an English label.
    ASSERT_NE(cancel, QStringLiteral("Cancel"));
    EXPECT_EQ(ru->editMemberCancel(), cancel);
    EXPECT_EQ(ru->cancel(), cancel);
    // Qt finds an entry by context and source text together, so Save and Close are looked up in
    // the same QPlatformTheme context as Cancel.
    EXPECT_EQ(ru->editMemberSave(), QCoreApplication::translate("QPlatformTheme", "Save"));
    EXPECT_EQ(ru->networkClose(), QCoreApplication::translate("QPlatformTheme", "Close"));
    EXPECT_EQ(ru->close(), ru->networkClose());
    // Installed translators serve the whole application, so this one is taken out again to keep
    // Russian labels out of tests that run later in the same process.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
