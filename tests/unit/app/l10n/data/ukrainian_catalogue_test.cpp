/*
 * Checks how the Ukrainian catalogue inflects with a count, where arguments land, which script and
 * quotation marks it uses, and whether its button texts agree with the toolkit. Most expectations
 * are literals; shared helpers walk the plural table, look for Latin letters and compare the texts
 * with the English ones. Ukrainian chooses a form by the last digits of a number, which is why the
 * table runs on past 100. Each test looks up the catalogue for itself, and only the last one
 * changes application-wide state, by a translator that it removes at its end.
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

// One for 1, 21, 101 but not 11; few for 2-4, 22, 122 but not 12-14; many for 0, 5-20, 25, 111; a zero form wins at 0.
TEST(UkrainianCatalogue, PluralFormsFollowTheCount)
{
    // With the region UA given, the lookup must still end at the catalogue named plain "uk".
    const auto uk = lookupAppLocalizations({"uk", {}, "UA"});
    ASSERT_EQ(uk->localeName(), "uk");
    // The last two digits decide before the last one: 12 and 112 end in 2 but take many, while 122
    // leaves 22 and takes few. Some messages inflect more than the noun, as in "Залишився 1 день"
    // against "Залишилося 2 дні", or "Доступна", "Доступні" and "Доступно". The link column reads
    // "посилання" for both one and few, so it cannot show a mix-up of these two; the other columns
    // do. Texts in a row follow the order of the accessors above.
    test::expectPluralTable(
        {
            {"triggerDaysBefore", [&](qint64 n) { return uk->triggerDaysBefore(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return uk->reviewBackLinksCount(n); }},
            {"daysLeft", [&](qint64 n) { return uk->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return uk->terminalCount(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return uk->wizardAiPagesAvailable(n); }},
            {"loyaltyAnalyticsRangeDays", [&](qint64 n) { return uk->loyaltyAnalyticsRangeDays(n); }},
        },
        {
            {0,
             {u"За 0 днів", u"Посилань не додано", u"Залишилося 0 днів", u"0 терміналів", u"Доступно 0 сторінок",
              u"0 днів"}},
            {1, {u"За 1 день", u"1 посилання", u"Залишився 1 день", u"1 термінал", u"Доступна 1 сторінка", u"1 день"}},
            {2, {u"За 2 дні", u"2 посилання", u"Залишилося 2 дні", u"2 термінали", u"Доступні 2 сторінки", u"2 дні"}},
            {4, {u"За 4 дні", u"4 посилання", u"Залишилося 4 дні", u"4 термінали", u"Доступні 4 сторінки", u"4 дні"}},
            {5,
             {u"За 5 днів", u"5 посилань", u"Залишилося 5 днів", u"5 терміналів", u"Доступно 5 сторінок", u"5 днів"}},
            {11,
             {u"За 11 днів", u"11 посилань", u"Залишилося 11 днів", u"11 терміналів", u"Доступно 11 сторінок",
              u"11 днів"}},
            {12,
             {u"За 12 днів", u"12 посилань", u"Залишилося 12 днів", u"12 терміналів", u"Доступно 12 сторінок",
              u"12 днів"}},
            {14,
             {u"За 14 днів", u"14 посилань", u"Залишилося 14 днів", u"14 терміналів", u"Доступно 14 сторінок",
              u"14 днів"}},
            {21,
             {u"За 21 день", u"21 посилання", u"Залишився 21 день", u"21 термінал", u"Доступна 21 сторінка",
              u"21 день"}},
            {22,
             {u"За 22 дні", u"22 посилання", u"Залишилося 22 дні", u"22 термінали", u"Доступні 22 сторінки",
              u"22 дні"}},
            {25,
             {u"За 25 днів", u"25 посилань", u"Залишилося 25 днів", u"25 терміналів", u"Доступно 25 сторінок",
              u"25 днів"}},
            {101,
             {u"За 101 день", u"101 посилання", u"Залишився 101 день", u"101 термінал", u"Доступна 101 сторінка",
              u"101 день"}},
            {111,
             {u"За 111 днів", u"111 посилань", u"Залишилося 111 днів", u"111 терміналів", u"Доступно 111 сторінок",
              u"111 днів"}},
            {112,
             {u"За 112 днів", u"112 посилань", u"Залишилося 112 днів", u"112 терміналів", u"Доступно 112 сторінок",
              u"112 днів"}},
            {122,
             {u"За 122 дні", u"122 посилання", u"Залишилося 122 дні", u"122 термінали", u"Доступні 122 сторінки",
              u"122 дні"}},
        });
    // The constant 3 is counted, whatever the argument.
    EXPECT_EQ(uk->testPhoneMaxNumbers(3), s(u"Максимум 3 номери"));
    // Counting the argument would give the singular "номер" here; "номери" shows that the form
    // goes with the fixed 3.
    EXPECT_EQ(uk->testPhoneMaxNumbers(1), s(u"Максимум 3 номери"));
    // These two repeat the rule for messages outside the table: 22 takes few and 5 takes many.
    EXPECT_EQ(uk->certificateExpiresInDays(22), s(u"Сертифікат діє ще 22 дні"));
    EXPECT_EQ(uk->stampRewardsToRedeem(5), s(u"5 винагород до отримання"));
    // 1000000 ends in 0 and takes many; its digits come without grouping.
    EXPECT_EQ(uk->daysLeft(1000000), s(u"Залишилося 1000000 днів"));
    // For a negative count only the sign and the blanks around the number are fixed, not the form
    // of the noun.
    EXPECT_TRUE(uk->daysLeft(-2).contains(QStringLiteral(" -2 ")));
    // Abbreviated units do not change with the count.
    EXPECT_EQ(uk->networkTimeAgoDays(21), s(u"21 дн. тому"));
}

// Each message is called with arguments that differ from one another, so exchanged places change
// the text. Where a count is among them, it must also choose the form of the noun, whatever its
// position.
TEST(UkrainianCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto uk = lookupAppLocalizations({"uk"});
    const QString field = s(u"Останнє сканування");
    const QString op = s(u"раніше");
    // The count is the third argument and still governs the noun: 21 gives "21 день тому" here,
    // and 12 gives "через 12 днів" on the next line.
    EXPECT_EQ(uk->audienceClauseDaysAgo(field, op, 21), s(u"Останнє сканування раніше 21 день тому"));
    EXPECT_EQ(uk->audienceClauseDaysFromNow(field, op, 12), s(u"Останнє сканування раніше через 12 днів"));
    // 1, 3 and 11 go through the three forms "особа", "особи" and "осіб"; 11 would wrongly read as
    // one if only its last digit counted.
    EXPECT_EQ(uk->audienceSummaryWithCount(s(u"Усі учасники"), 1), s(u"Усі учасники · ~1 особа"));
    EXPECT_EQ(uk->audienceSummaryWithCount(s(u"Усі учасники"), 3), s(u"Усі учасники · ~3 особи"));
    EXPECT_EQ(uk->audienceSummaryWithCount(s(u"Усі учасники"), 11), s(u"Усі учасники · ~11 осіб"));
    // "зображення" is the form for one, and 25 needs the many form "зображень". The accented
    // letter in the name has to pass through unchanged.
    EXPECT_EQ(uk->wizardAiFoundImages(QStringLiteral("Café Roma"), 1),
              s(u"Café Roma — знайдено 1 зображення для роботи."));
    EXPECT_EQ(uk->wizardAiFoundImages(QStringLiteral("Café Roma"), 25),
              s(u"Café Roma — знайдено 25 зображень для роботи."));
    // The two numbers are inflected apart from each other: in the second call 5 gives
    // "відвідувань" (many), while 2 gives "тижні" (few) inside the nested period text.
    EXPECT_EQ(uk->visitsIn(1, uk->visitsPeriodDays(30)), s(u"1 відвідування за 30 днів"));
    EXPECT_EQ(uk->visitsIn(5, uk->visitsPeriodWeeks(2)), s(u"5 відвідувань за 2 тижні"));
    // No noun follows either number, so this wording needs no plural forms.
    EXPECT_EQ(uk->activeTemplatesCount(2, 5), s(u"Активно: 2 з 5"));
    EXPECT_EQ(uk->activeTemplatesCount(3, 10), s(u"Активно: 3 з 10"));
    // The hours are joined by an en dash, and the abbreviation "год" stays the same for any hour.
    EXPECT_EQ(uk->loyaltyAnalyticsSlot(s(u"Пн"), 9, 11), s(u"Пн 9–11 год"));
    EXPECT_EQ(uk->requestFailedWithDetail(503, QStringLiteral("timeout")), s(u"Помилка запиту (503): timeout"));
    // The mode fills two places, each inside its own pair of Ukrainian quotation marks.
    EXPECT_EQ(uk->disconnectStripeConfirmation(QStringLiteral("test")),
              s(u"Відключити обліковий запис Stripe у режимі «test»? Ви не зможете приймати оплату в режимі «test», "
                u"доки не підключите його знову."));
    // The version goes in as a QVariant and the time as a QString; both must come out as plain
    // text.
    EXPECT_EQ(uk->reportAiContentEmailBody(QVariant(QStringLiteral("2.1")), QStringLiteral("10:00")),
              s(u"Опишіть, що було не так зі створеним дизайном:\n\n\nВерсія застосунку: 2.1\nЧас: 10:00"));
}

// Arguments go in unchanged, quotation marks and apostrophes are Ukrainian, and one text serves several keys.
TEST(UkrainianCatalogue, EdgeCasesOfTheTexts)
{
    const auto uk = lookupAppLocalizations({"uk"});
    // With an empty name the quotation marks stay and enclose nothing, and the rest of the
    // sentence does not change.
    EXPECT_EQ(uk->deleteLocationConfirmation(QString()), s(u"Видалити «»? Цю дію не можна скасувати."));
    // The apostrophe is the typographic U+2019. It is written as an escape because it is easily
    // taken for the ASCII one, which would not compare equal.
    EXPECT_EQ(uk->deleteCompanyConfirmation(QStringLiteral("Gold")),
              s(u"Видалити «Gold»? Цю дію не можна скасувати, а всі пов\u2019язані дані буде видалено."));
    // "Gold" must not show up: this message has the same text for any argument.
    EXPECT_EQ(uk->errorLoadingItemData(QStringLiteral("Gold")), s(u"Помилка завантаження даних учасника"));
    EXPECT_EQ(uk->checkOutConfirmationMessage(), s(u"Відмітити вихід?"));
    // A failure count of 0 is still written out, and both numbers stand after a colon, so no noun
    // has to agree with them.
    EXPECT_EQ(uk->campaignDialogDeliveryStats(3, 0), s(u"Надіслано: 3 · Помилок: 0"));
    // Both keys get the same argument and must give the same text, so neither can be reworded
    // alone.
    EXPECT_EQ(uk->nfcError(QVariant(QStringLiteral("x"))), uk->errorWithDetail(QVariant(QStringLiteral("x"))));
    EXPECT_EQ(uk->pass(), s(u"Картка"));
    EXPECT_EQ(uk->membershipPlan(), s(u"Абонемент"));
    EXPECT_EQ(uk->checkIn(), s(u"Відмітити вхід"));
    // The ellipsis is the single character U+2026; three full stops would fail.
    EXPECT_EQ(uk->loading(), s(u"Завантаження\u2026"));
    EXPECT_EQ(uk->triggerWeekdayInitialSun(), s(u"Нд"));
    EXPECT_EQ(uk->appMinimized(), s(u"Merovin працює у фоні"));
    EXPECT_EQ(uk->stornoWarning(), s(u"• Кошти буде повернено, якщо оплату здійснено карткою\n"
                                     u"• Буде створено рахунок сторно\n"
                                     u"• Цю дію не можна скасувати"));
    // Three line feeds make four lines, whatever the lines say.
    EXPECT_EQ(uk->networkImportanceInfo().count(u'\n'), 3);
    EXPECT_TRUE(uk->updateManualDownloadHint().startsWith(s(u"Останню версію також можна завантажити з ")));
}

// A Latin letter inside a Cyrillic word looks just like its Cyrillic twin, as with "a", "c" or
// "o", so it is hard to find by reading.
TEST(UkrainianCatalogue, LatinScriptOnlyForNamesAndAbbreviations)
{
    const auto uk = lookupAppLocalizations({"uk"});
    // The phrase and the name added here hold for Ukrainian alone: joining the lists makes new
    // ones and leaves the shared lists as they are.
    test::expectLatinOnlyInNames(*uk, test::kLatinPhrases + QStringList{QStringLiteral("Stripe Price")},
                                 test::kLatinNames + QStringList{QStringLiteral("OK")});
}

TEST(UkrainianCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto uk = lookupAppLocalizations({"uk"});
    // "ok" belongs here because the button reads "OK" in Latin letters, which is also why the
    // Latin check adds that name. If the text changes, both places need a look.
    const std::set<std::string> asEnglish{"agreeSuffix", "aiInstagram", "barcodeAztec", "barcodeCode128",
                                          "barcodePdf417", "cameraHd", "contentDeepLinkHint", "croatian", "english",
                                          "enrollUrlHint", "loyaltyAnalyticsSegmentVip", "nfc", "ok",
                                          "planDurationLabel", "slovenian", "smsChannel", "stripeConnect", "viber",
                                          "whatsapp", "wizardUploadErrorWithDetail",
                                          // keys that share the texts of a key above
                                          "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*uk, asEnglish);
}

// The save, cancel and close keys answer the toolkit's own Ukrainian labels.
TEST(UkrainianCatalogue, ToolkitLabelsMatchTheToolkitTranslation)
{
    // The translator belongs to this pointer, not to the application, so it has to live until it
    // is removed below.
    auto translator = KitLocalizationsFallback::load({"uk"});
    ASSERT_NE(translator, nullptr) << "qtbase_uk.qm is missing: run scripts/setup";
    QCoreApplication::installTranslator(translator.get());
    const auto uk = lookupAppLocalizations({"uk"});
    // Qt keeps the standard button labels in the context "QPlatformTheme"; asking for them
    // directly spares the test a widget.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    // translate() returns the source text when it finds no translation. Without this stop, a
    // toolkit file lacking the label would look like a mistake in the catalogue.
    ASSERT_NE(cancel, QStringLiteral("Cancel"));
    EXPECT_EQ(uk->editMemberCancel(), cancel);
    EXPECT_EQ(uk->designerCancel(), cancel);
    EXPECT_EQ(uk->editMemberSave(), QCoreApplication::translate("QPlatformTheme", "Save"));
    EXPECT_EQ(uk->networkClose(), QCoreApplication::translate("QPlatformTheme", "Close"));
    // networkClose() has just been matched with the toolkit, so this line ties close() to the same
    // label.
    EXPECT_EQ(uk->close(), uk->networkClose());
    // Taken out so that tests which run later in the same process do not get Ukrainian toolkit
    // texts.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
