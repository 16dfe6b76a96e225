/*
 * Checks the Traditional Chinese catalogue both on its own and against the Simplified one it
 * builds on. Exact strings cover plurals, argument order and vocabulary, while a sweep over
 * l10n::accessorCalls() applies the writing rules to every key. Other tests compare the two
 * catalogues to tell inherited texts from replaced ones, and follow locale resolution from a
 * region to the right catalogue. The last test installs a Qt translator for the application and
 * removes it before it ends.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>
#include <QVariant>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/kit_localizations_fallback.h"
#include "app/l10n/locale_resolution.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// Gives the caller its own catalogue, requested by script with no region. Tests must keep the
// pointer alive while their lambdas use it.
std::unique_ptr<AppLocalizations> traditional()
{
    return lookupAppLocalizations({"zh", "Hant"});
}

// Chinese has only the other category; the exact 0 and 1 texts win where a message has them.
TEST(ChineseTraditionalCatalogue, ExactCountsBeforeTheOtherText)
{
    const auto zh = traditional();
    // Stops here if the lookup fell back to the Simplified parent, since every row below would
    // then fail for that one reason.
    ASSERT_EQ(zh->localeName(), "zh_Hant");
    // Only the first message words zero differently, as "尚未新增連結"; the others print the digit, as
    // in "0 次來店". Each row lists its texts in the order of the messages above it.
    test::expectPluralTable(
        {
            {"reviewBackLinksCount", [&](qint64 n) { return zh->reviewBackLinksCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return zh->loyaltyAnalyticsVisitCount(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return zh->wizardAiPagesAvailable(n); }},
            {"terminalCount", [&](qint64 n) { return zh->terminalCount(n); }},
            {"daysLeft", [&](qint64 n) { return zh->daysLeft(n); }},
            {"triggerDaysBefore", [&](qint64 n) { return zh->triggerDaysBefore(n); }},
        },
        {
            {0, {u"尚未新增連結", u"0 次來店", u"有 0 個可用的粉絲專頁", u"0 部終端機", u"剩餘 0 天", u"提前 0 天"}},
            {1, {u"1 個連結", u"1 次來店", u"有 1 個可用的粉絲專頁", u"1 部終端機", u"剩餘 1 天", u"提前 1 天"}},
            {2, {u"2 個連結", u"2 次來店", u"有 2 個可用的粉絲專頁", u"2 部終端機", u"剩餘 2 天", u"提前 2 天"}},
            {3, {u"3 個連結", u"3 次來店", u"有 3 個可用的粉絲專頁", u"3 部終端機", u"剩餘 3 天", u"提前 3 天"}},
            {11, {u"11 個連結", u"11 次來店", u"有 11 個可用的粉絲專頁", u"11 部終端機", u"剩餘 11 天", u"提前 11 天"}},
        });
    // The 3 belongs to the text and is not taken from the argument: 7 still gives "最多 3 個號碼".
    for (const qint64 n : {0, 1, 3, 7})
        EXPECT_EQ(zh->testPhoneMaxNumbers(n), s(u"最多 3 個號碼")) << n;
    // The counts 1 and 6 must give the same sentence apart from the number.
    EXPECT_EQ(zh->wizardAiFoundImages(QStringLiteral("Café"), 1), s(u"Café：找到 1 張圖片可供使用。"));
    EXPECT_EQ(zh->wizardAiFoundImages(QStringLiteral("Café"), 6), s(u"Café：找到 6 張圖片可供使用。"));
}

TEST(ChineseTraditionalCatalogue, MessagesPlaceTheirArguments)
{
    const auto zh = traditional();
    // Visits within a period are worded with 入場, unlike the visit count in the plural table, which
    // uses 來店. The period text is produced first and passed in as an argument.
    EXPECT_EQ(zh->visitsIn(1, zh->visitsPeriodDays(30)), s(u"30 天內入場 1 次"));
    EXPECT_EQ(zh->visitsIn(4, zh->visitsPeriodWeeks(2)), s(u"2 週內入場 4 次"));
    // The count lands in the middle of the sentence and the error detail goes to the end,
    // untranslated, in full-width parentheses.
    EXPECT_EQ(zh->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"票卡驗證連續失敗 3 次，正在重新連線…（timeout）"));
    EXPECT_EQ(zh->activeTemplatesCount(3, 10), s(u"已啟用 3/10 個"));
    // The mode appears twice and closes up with the characters around it, where the Simplified
    // text keeps spaces.
    EXPECT_EQ(zh->disconnectStripeConfirmation(s(u"正式")),
              s(u"確定要中斷 Stripe 正式模式帳戶的連結嗎？在重新連結之前，您將無法在正式模式下收款。"));
    EXPECT_EQ(zh->reportAiContentEmailBody(QVariant(QStringLiteral("1.4.0")), QStringLiteral("10:00")),
              s(u"請描述產生的設計有什麼問題：\n\n\n應用程式版本：1.4.0\n時間：10:00"));
    // The argument is left out of the text, so "anything" must not show up in the result.
    EXPECT_EQ(zh->errorLoadingItemData(QStringLiteral("anything")), s(u"載入會員資料時發生錯誤"));
    EXPECT_EQ(zh->checkOutConfirmationMessage(), s(u"確定要簽退嗎？"));
    EXPECT_EQ(zh->failedToRenewPass(QStringLiteral("x")), s(u"無法續期票卡：x"));
    EXPECT_EQ(zh->errorRenewingPass(QStringLiteral("x")), s(u"續期票卡時發生錯誤：x"));
    // Empty arguments leave the literal parts as they are.
    EXPECT_EQ(zh->fieldIsRequired(QVariant(QString())), s(u"為必填"));
    EXPECT_EQ(zh->continueWithStripeMode(QString()), s(u"以模式繼續"));
}

// Keys the catalogue does not replace give exactly the Simplified texts, with plural choice run for "zh_Hant".
TEST(ChineseTraditionalCatalogue, InheritedKeysGiveTheSimplifiedTexts)
{
    // Both sides are computed rather than written out, so a change to a Simplified text carries
    // over without touching this test. Giving one of these keys a different Traditional text makes
    // it fail, and the key then no longer belongs here.
    const auto hant = traditional();
    const auto hans = lookupAppLocalizations({"zh"});
    EXPECT_EQ(hant->wizardStepOf(2, 5), hans->wizardStepOf(2, 5));
    EXPECT_EQ(hant->share(), hans->share());
    EXPECT_EQ(hant->today(), hans->today());
    EXPECT_EQ(hant->back(), hans->back());
    EXPECT_EQ(hant->editMemberCancel(), hans->editMemberCancel());
    // Repeats the comparison for 0, 1 and 2, since a plural message could match its parent for one
    // count and differ for another.
    for (const qint64 n : {0, 1, 2})
        EXPECT_EQ(hant->audienceClauseDaysAgo(s(u"x"), QVariant(s(u"y")), n),
                  hans->audienceClauseDaysAgo(s(u"x"), QVariant(s(u"y")), n))
            << n;
    // Guards the equalities above: if both lookups returned the same catalogue they would all hold
    // trivially, but this check would fail.
    EXPECT_NE(hant->pass(), hans->pass());
    EXPECT_EQ(hant->pass(), s(u"票卡"));
    EXPECT_EQ(hant->location(), s(u"據點"));
    EXPECT_EQ(hant->stornoWarning(), s(u"• 若以信用卡付款，將辦理退款\n• 建立一張作廢發票\n• 此動作無法復原"));
}

// Locales of Taiwan, Hong Kong and Macau without a script end in this catalogue; a Simplified script does not.
TEST(ChineseTraditionalCatalogue, RegionsWithoutScriptResolveHere)
{
    const auto hant = traditional();
    for (const AppLocale& locale : {AppLocale{"zh", "", "TW"}, AppLocale{"zh", "", "HK"}, AppLocale{"zh", "", "MO"}}) {
        // Resolution and lookup are separate steps: the first may give no result, so it is
        // asserted before it is dereferenced for the second.
        const auto resolved = resolveAppLocale(locale);
        ASSERT_TRUE(resolved) << locale.name().toStdString();
        // The word for a pass differs between the two catalogues, 票卡 against 卡券, so it tells which
        // one was reached.
        EXPECT_EQ(lookupAppLocalizations(*resolved)->pass(), hant->pass()) << locale.name().toStdString();
    }
    // An explicit script outranks the region: "Hans" with "TW" must give the Simplified catalogue.
    const auto simplified = resolveAppLocale({"zh", "Hans", "TW"});
    ASSERT_TRUE(simplified);
    EXPECT_EQ(lookupAppLocalizations(*simplified)->localeName(), "zh");
}

// Full-width punctuation, one-character ellipses, and a space between a Latin word or a number and a Han character.
TEST(ChineseTraditionalCatalogue, TextsFollowTheWritingConventions)
{
    const auto zh = traditional();
    // Either order counts as touching: "3個" matches and "3/10 個" does not. Full-width punctuation
    // is outside the range and may stand directly beside a digit.
    const QRegularExpression touching(
        QStringLiteral("[\\x{4E00}-\\x{9FFF}][A-Za-z0-9]|[A-Za-z0-9][\\x{4E00}-\\x{9FFF}]"));
    for (const auto& call : l10n::accessorCalls()) {
        // Arguments give way to a space, so that sample values are not judged as catalogue text
        // and their neighbours do not run together.
        QString text = call.call(*zh);
        for (const auto& shown : call.shownArguments)
            text.replace(shown, QStringLiteral(" "));
        EXPECT_FALSE(text.contains(u'?') || text.contains(u'!') || text.contains(u'(') || text.contains(u')') ||
                     text.contains(QStringLiteral(", ")) || text.contains(QStringLiteral("...")))
            << call.key;
        EXPECT_FALSE(text.contains(touching)) << call.key << ": " << text.toStdString();
    }
    // The two lists act differently: a phrase is cut out wherever it occurs, while a name must
    // equal a whole run of Latin letters. "App" therefore accepts the word App but not Apps.
    test::expectLatinOnlyInNames(*zh, test::kLatinPhrases + QStringList{"Merovin for Windows", "fiscalization"},
                                 test::kLatinNames + QStringList{"App"});
}

// The save, OK and copy keys answer the toolkit's own Traditional Chinese labels.
TEST(ChineseTraditionalCatalogue, ButtonKeysMatchTheToolkitLabels)
{
    auto translator = KitLocalizationsFallback::load({"zh", "Hant"});
    ASSERT_NE(translator, nullptr) << "qtbase_zh_TW.qm is missing: run scripts/setup";
    // Has to precede both the button box and the direct translate call below, which read from the
    // installed translators.
    QCoreApplication::installTranslator(translator.get());
    const auto zh = traditional();
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Ok);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), zh->editMemberSave());
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), zh->ok());
    // The toolkit appends the shortcut to its Chinese label as "(&C)", which is stripped before
    // comparing. If no translation were found, translate would return "&Copy" itself and the check
    // would fail.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy").remove(QStringLiteral("(&C)")), zh->copy());
    // Reached even when a label differs, because the comparisons above do not end the test.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
