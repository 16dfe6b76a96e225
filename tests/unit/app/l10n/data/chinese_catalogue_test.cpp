/*
 * Pins the Simplified Chinese catalogue in two ways: exact strings for chosen messages, and sweeps
 * that run every accessor listed by l10n::accessorCalls() through general rules. Each test looks
 * up its own catalogue, so the tests share no catalogue object and can run in any order. Plural
 * tables, the Latin word check and the comparison with English are handed to the shared helpers,
 * which strip isolates or sample arguments before they compare. The last test also installs a Qt
 * translator in the application and takes it out again before it ends.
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
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// Chinese has one plural category: every count takes the other text; only the links count has a zero text.
TEST(ChineseCatalogue, EveryCountTakesTheOtherText)
{
    // Asks with a region on purpose: "zh" with "CN" has to land on the catalogue that calls itself
    // "zh".
    const auto zh = lookupAppLocalizations({"zh", {}, "CN"});
    ASSERT_EQ(zh->localeName(), "zh");
    // Texts in a row are matched to messages by position, so a message added to the first list
    // needs a text at the same place in every row. The lambdas hold zh by reference, which is fine
    // because the table is checked before this call returns.
    test::expectPluralTable(
        {
            {"reviewBackLinksCount", [&](qint64 n) { return zh->reviewBackLinksCount(n); }},
            {"terminalCount", [&](qint64 n) { return zh->terminalCount(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return zh->stampRewardsToRedeem(n); }},
            {"daysLeft", [&](qint64 n) { return zh->daysLeft(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return zh->expiredDaysAgo(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return zh->loyaltyAnalyticsVisitCount(n); }},
        },
        {
            {0, {u"未添加链接", u"0 个终端", u"有 0 个奖励待兑换", u"剩余 0 天", u"已过期 0 天", u"0 次到访"}},
            {1, {u"1 个链接", u"1 个终端", u"有 1 个奖励待兑换", u"剩余 1 天", u"已过期 1 天", u"1 次到访"}},
            {2, {u"2 个链接", u"2 个终端", u"有 2 个奖励待兑换", u"剩余 2 天", u"已过期 2 天", u"2 次到访"}},
            {5, {u"5 个链接", u"5 个终端", u"有 5 个奖励待兑换", u"剩余 5 天", u"已过期 5 天", u"5 次到访"}},
            {21, {u"21 个链接", u"21 个终端", u"有 21 个奖励待兑换", u"剩余 21 天", u"已过期 21 天", u"21 次到访"}},
            {22, {u"22 个链接", u"22 个终端", u"有 22 个奖励待兑换", u"剩余 22 天", u"已过期 22 天", u"22 次到访"}},
        });
    // The limit is written into the text, whatever the argument.
    for (const qint64 n : {0, 1, 3, 7})
        EXPECT_EQ(zh->testPhoneMaxNumbers(n), s(u"最多 3 个号码")) << n;
    EXPECT_EQ(zh->wizardAiPagesAvailable(1), s(u"1 个可用的公共主页"));
    // Seven digits show that counts go in without grouping separators: 1234567, not 1,234,567.
    EXPECT_EQ(zh->audienceRuleCount(1234567), s(u"1234567 条受众规则"));
    EXPECT_EQ(zh->checkOutConfirmationMessage(), s(u"确定要签退吗？"));
}

TEST(ChineseCatalogue, MessagesPlaceTheirArgumentsInChineseOrder)
{
    const auto zh = lookupAppLocalizations({"zh"});
    const QString lastScan = s(u"上次扫描");
    // The period is itself a catalogue text passed in as an argument. The call takes the count
    // first, but the sentence puts the period first: visitsPeriodDays(30) fills the front and 4
    // follows.
    EXPECT_EQ(zh->visitsIn(4, zh->visitsPeriodDays(30)), s(u"30 天内 4 次到访"));
    // A single month is counted, not read as January.
    EXPECT_EQ(zh->validForMonths(1), s(u"1 个月"));
    // The comparison word comes from the caller, while the catalogue supplies the direction at the
    // end: 前 for days ago here, 后 for days from now in the next check.
    EXPECT_EQ(zh->audienceClauseDaysAgo(lastScan, QVariant(s(u"早于")), 7), s(u"上次扫描早于 7 天前"));
    EXPECT_EQ(zh->audienceClauseDaysFromNow(lastScan, QVariant(s(u"晚于")), 1), s(u"上次扫描晚于 1 天后"));
    EXPECT_EQ(zh->audienceClausePoints(QVariant(s(u"至少")), QStringLiteral("100")), s(u"积分至少 100"));
    EXPECT_EQ(zh->campaignSummaryWeekly(s(u"周一"), QStringLiteral("9:00")), s(u"每周一 9:00"));
    EXPECT_EQ(zh->wizardAiFoundImages(QStringLiteral("Café Roma"), 6), s(u"Café Roma——找到 6 张图片可供使用。"));
    EXPECT_EQ(zh->audienceSummaryWithCount(s(u"所有会员"), 40), s(u"所有会员 · 约 40 人"));
    EXPECT_EQ(zh->activeTemplatesCount(3, 10), s(u"已启用 3/10 个"));
    EXPECT_EQ(zh->durationHoursMinutes(1, 5), s(u"1 小时 5 分钟"));
    // The hours are passed as bare numbers; the ":00" and the en dash between them belong to the
    // catalogue text, so 9 and 12 become 9:00–12:00.
    EXPECT_EQ(zh->loyaltyAnalyticsSlot(s(u"周一"), 9, 12), s(u"周一 9:00–12:00"));
    EXPECT_EQ(zh->wizardStepOf(2, 5), s(u"第 2 步，共 5 步"));
    // Nested again: validForMonths(3) gives "3 个月", which is then set inside full-width
    // parentheses after the plan name.
    EXPECT_EQ(zh->planDurationLabel(QVariant(s(u"金卡")), zh->validForMonths(3)), s(u"金卡（3 个月）"));
    // One argument fills two places, and the text keeps a space on both sides of each, even around
    // a Chinese mode name.
    EXPECT_EQ(zh->disconnectStripeConfirmation(s(u"正式")),
              s(u"确定要断开您的 Stripe 正式 模式账户吗？重新关联之前，您将无法在 正式 模式下收款。"));
    EXPECT_EQ(zh->reportAiContentEmailBody(QVariant(QStringLiteral("1.4.0")), QStringLiteral("2026-12-19 10:00")),
              s(u"请描述生成的设计有什么问题：\n\n\n应用版本：1.4.0\n时间：2026-12-19 10:00"));
    // The argument is accepted but does not appear in the result, so callers cannot rely on this
    // message to show the error detail.
    EXPECT_EQ(zh->errorLoadingItemData(QStringLiteral("anything")), s(u"会员数据加载出错"));
    EXPECT_EQ(zh->failedToRenewPass(QStringLiteral("x")), s(u"卡券续期失败：x"));
    EXPECT_EQ(zh->errorRenewingPass(QStringLiteral("x")), s(u"卡券续期出错：x"));
    // Empty arguments are inserted as they are.
    EXPECT_EQ(zh->fieldIsRequired(QVariant(QString())), s(u"为必填项"));
    EXPECT_EQ(zh->editMemberFieldRequired(QVariant(QString())), s(u"为必填项"));
    // With nothing inserted, the spaces from both sides of the argument remain, hence the two
    // spaces in a row.
    EXPECT_EQ(zh->connectStripeMode(QString()), s(u"关联 Stripe  模式"));
}

TEST(ChineseCatalogue, ConsentSentenceReadsAsOne)
{
    // The five fragments are joined with no separator, so any spacing or punctuation has to be
    // inside the fragments themselves. Changing one of them alone can break the sentence.
    const auto zh = lookupAppLocalizations({"zh"});
    const QString line =
        zh->byContinuingAgree() + zh->termsOfService() + zh->agreeAnd() + zh->privacyPolicy() + zh->agreeSuffix();
    EXPECT_EQ(line, s(u"继续即表示您同意服务条款和隐私政策"));
}

// Full-width punctuation, ASCII digits, one-character ellipses, no invisible characters, and a space between a
// Latin word or a number and a Chinese character.
TEST(ChineseCatalogue, TextsFollowChineseWritingConventions)
{
    const auto zh = lookupAppLocalizations({"zh"});
    const std::set<std::string> asciiParens{"normalizeMembershipExpirationDescription"};
    // These characters cannot be told from an ordinary space, or from nothing, when reading the
    // source, so only a pattern finds them: no-break and ideographic spaces, zero-width
    // characters, direction marks and the byte order mark.
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{200B}-\\x{200F}\\x{2060}\\x{3000}\\x{FEFF}]"));
    const QRegularExpression fullWidthDigit(QStringLiteral("[０-９]"));
    // Checks both orders, Chinese then Latin and Latin then Chinese. "第2步" matches at "第2", while
    // "第 2 步" passes. Full-width punctuation lies outside the ideograph range, so "版本：1.4.0" needs
    // no space after the colon.
    const QRegularExpression touching(
        QStringLiteral("[\\x{4E00}-\\x{9FFF}][A-Za-z0-9]|[A-Za-z0-9][\\x{4E00}-\\x{9FFF}]"));
    for (const auto& call : l10n::accessorCalls()) {
        // Sample arguments are not catalogue text and must not trip the rules below. A space takes
        // their place so that the pieces on either side do not join into a false match.
        QString text = call.call(*zh);
        for (const auto& shown : call.shownArguments)
            text.replace(shown, QStringLiteral(" "));
        // The comma is looked for together with its following space, the way it separates clauses
        // in English; a comma directly between two characters is not reported.
        EXPECT_FALSE(text.contains(u'?') || text.contains(u'!') || text.contains(u'(') || text.contains(u')') ||
                     text.contains(QStringLiteral(", ")) || text.contains(u';'))
            << call.key;
        EXPECT_FALSE(text.contains(QStringLiteral("..."))) << call.key;
        EXPECT_FALSE(text.contains(invisible)) << call.key;
        EXPECT_FALSE(text.contains(fullWidthDigit)) << call.key;
        EXPECT_FALSE(text.contains(touching)) << call.key << ": " << text.toStdString();
    }
    // The sample address keeps its placeholder letters, and the mail subject the product's English name.
    test::expectLatinOnlyInNames(*zh, test::kLatinPhrases + QStringList{"Merovin for Windows"},
                                 test::kLatinNames + QStringList{"XX"});
    EXPECT_EQ(zh->loading(), s(u"正在加载…"));
    EXPECT_EQ(zh->startupDisabledInWindows(),
              s(u"Windows 已关闭登录时启动 Merovin。请在“设置 › 应用 › 启动”中重新开启。"));
    // "for" is not among the accepted Latin names, which is why the whole product phrase is passed
    // to the Latin check above.
    EXPECT_EQ(zh->reportAiContentEmailSubject(), s(u"AI 内容举报 – Merovin for Windows"));
    // This key is exempt from the Latin check, so its exact text is pinned here.
    EXPECT_EQ(zh->contentDeepLinkHint(), QStringLiteral("merovin://pass/…"));
    EXPECT_EQ(zh->networkImportanceInfo().count(u'\n'), 3);
    EXPECT_EQ(zh->stornoWarning(), s(u"• 如使用银行卡支付，将发起退款\n• 创建一张冲销发票\n• 此操作无法撤销"));
}

TEST(ChineseCatalogue, GlossaryTermsAreUsedThroughout)
{
    const auto zh = lookupAppLocalizations({"zh"});
    EXPECT_EQ(zh->pass(), s(u"卡券"));
    EXPECT_EQ(zh->location(), s(u"门店"));
    // Keys that name the same thing are compared with each other, so rewording one without its
    // partner fails.
    EXPECT_EQ(zh->locationStepTitle(), zh->location());
    EXPECT_EQ(zh->reviewLocationLabel(), zh->location());
    EXPECT_EQ(zh->cardReader(), zh->reader());
    EXPECT_EQ(zh->campaignDialogDeliveryStats(3, 1), s(u"已发送 3 · 失败 1"));
    EXPECT_EQ(zh->failedToLoadCompanies(QStringLiteral("x")), zh->failedToLoadCompany(QStringLiteral("x")));
    EXPECT_EQ(zh->nfcError(QStringLiteral("x")), s(u"错误：x"));
    // The long label must contain the short verb, which keeps the two in step without fixing the
    // rest of the wording.
    EXPECT_TRUE(zh->freezePass().contains(zh->freeze()));
    EXPECT_TRUE(zh->unfreezePass().contains(zh->unfreeze()));
}

TEST(ChineseCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto zh = lookupAppLocalizations({"zh"});
    // The list works in both directions: translating a listed key means removing it here, and a
    // key that starts to match English must be added. A misspelt entry shows up as a failure of
    // the real key.
    const std::set<std::string> asEnglish{"agreeSuffix", "aiInstagram", "barcodeAztec", "barcodeCode128",
                                          "barcodePdf417", "contentDeepLinkHint", "croatian", "english",
                                          "enrollUrlHint", "loyaltyAnalyticsSegmentVip", "nfc", "slovenian",
                                          "stripeConnect", "viber", "whatsapp",
                                          // patterns that join their arguments as English does
                                          "dateRange",
                                          // keys that share the texts of a key above
                                          "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*zh, asEnglish);
}

// The save and cancel keys answer the toolkit's own Simplified Chinese button labels.
TEST(ChineseCatalogue, ButtonKeysMatchTheToolkitLabels)
{
    auto translator = KitLocalizationsFallback::load({"zh"});
    ASSERT_NE(translator, nullptr) << "qtbase_zh_CN.qm is missing: run scripts/setup";
    // Must come before the button box is built, since the buttons take their labels from the
    // translators installed at that moment.
    QCoreApplication::installTranslator(translator.get());
    const auto zh = lookupAppLocalizations({"zh"});
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    // Compared exactly, so a mnemonic such as "(&S)" in the toolkit label would count as a
    // difference. EXPECT lets the test carry on to the removal below after a mismatch.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), zh->editMemberSave());
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), zh->editMemberCancel());
    EXPECT_EQ(zh->designerCancel(), zh->editMemberCancel());
    // Installation affects the whole application, so the translator is withdrawn while it is still
    // alive and before another test runs.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
