/*
 * Holds the Japanese catalogue to its exact wording, to a set of writing rules and to Qt's own
 * Japanese button labels. Much of it deals with word order, since several texts place their
 * arguments in another order than the parameters. The writing rules are tested over
 * l10n::accessorCalls() against the English texts, after the sample arguments have been removed
 * from both. The tests share no objects, but the last one installs a translator in the application
 * and must remove it again; its button box needs an existing QApplication.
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

// Japanese has one plural category: every count takes the other text; only a zero form wins, for 0.
TEST(JapaneseCatalogue, EveryCountTakesTheOtherText)
{
    const auto ja = lookupAppLocalizations({"ja", {}, "JP"});
    ASSERT_EQ(ja->localeName(), "ja");
    // One row per count, with the texts in the order of the accessors listed first. The word after
    // the number belongs to the message and not to the count: 件, 日, 台 and 回 stay the same from 1
    // to 1000000. In row 0 only reviewBackLinksCount drops the digit, with "リンクなし".
    test::expectPluralTable(
        {
            {"audienceRuleCount", [&](qint64 n) { return ja->audienceRuleCount(n); }},
            {"triggerDaysBefore", [&](qint64 n) { return ja->triggerDaysBefore(n); }},
            {"daysLeft", [&](qint64 n) { return ja->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return ja->terminalCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return ja->loyaltyAnalyticsVisitCount(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return ja->reviewBackLinksCount(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return ja->stampRewardsToRedeem(n); }},
        },
        {
            {0,
             {u"0件の対象条件", u"0日前", u"残り 0日", u"0台の端末", u"0回来店", u"リンクなし",
              u"利用できる特典が0件あります"}},
            {1,
             {u"1件の対象条件", u"1日前", u"残り 1日", u"1台の端末", u"1回来店", u"1件のリンク",
              u"利用できる特典が1件あります"}},
            {2,
             {u"2件の対象条件", u"2日前", u"残り 2日", u"2台の端末", u"2回来店", u"2件のリンク",
              u"利用できる特典が2件あります"}},
            {5,
             {u"5件の対象条件", u"5日前", u"残り 5日", u"5台の端末", u"5回来店", u"5件のリンク",
              u"利用できる特典が5件あります"}},
            {21,
             {u"21件の対象条件", u"21日前", u"残り 21日", u"21台の端末", u"21回来店", u"21件のリンク",
              u"利用できる特典が21件あります"}},
            {1000000,
             {u"1000000件の対象条件", u"1000000日前", u"残り 1000000日", u"1000000台の端末", u"1000000回来店",
              u"1000000件のリンク", u"利用できる特典が1000000件あります"}},
        });
    // The limit is written into the text, whatever the argument.
    for (const qint64 n : {0, 1, 3, 7})
        EXPECT_EQ(ja->testPhoneMaxNumbers(n), s(u"電話番号は最大3件まで")) << n;
    EXPECT_EQ(ja->wizardAiPagesAvailable(1), s(u"1件のページを利用可能"));
    EXPECT_EQ(ja->expiredDaysAgo(1), s(u"1日前に期限切れ"));
    EXPECT_EQ(ja->campaignSummaryDaysBeforeBirthday(2), s(u"誕生日の2日前"));
}

TEST(JapaneseCatalogue, MessagesPlaceTheirArgumentsInJapaneseOrder)
{
    const auto ja = lookupAppLocalizations({"ja"});
    const QString lastScan = s(u"最終スキャン");
    // A single month is counted, not read as January.
    EXPECT_EQ(ja->validForMonths(1), s(u"1か月"));
    // The comparison word is the first parameter but comes last in the text, after the number: 以上
    // and 100 give "100以上".
    EXPECT_EQ(ja->audienceClausePoints(QVariant(s(u"以上")), QStringLiteral("100")), s(u"ポイントが100以上"));
    EXPECT_EQ(ja->audienceClauseDaysAgo(lastScan, QVariant(s(u"より前")), 7), s(u"最終スキャンが7日前より前"));
    EXPECT_EQ(ja->audienceClauseDaysFromNow(lastScan, QVariant(s(u"以降")), 1), s(u"最終スキャンが1日後以降"));
    // Here the period moves to the front: the inner call makes "30日", and the count 4 follows it.
    // The next line turns its numbers round in the same way, with the total 10 before the 3 in
    // use.
    EXPECT_EQ(ja->visitsIn(4, ja->visitsPeriodDays(30)), s(u"30日で4回"));
    EXPECT_EQ(ja->activeTemplatesCount(3, 10), s(u"10件中3件が使用中"));
    EXPECT_EQ(ja->wizardAiFoundImages(QStringLiteral("Café Roma"), 6),
              s(u"Café Roma：使用できる画像が6件見つかりました。"));
    EXPECT_EQ(ja->audienceSummaryWithCount(s(u"すべての会員"), 40), s(u"すべての会員 · 約40人"));
    EXPECT_EQ(ja->stampProgress(4, 10), s(u"4 / 10 個のスタンプ"));
    EXPECT_EQ(ja->durationHoursMinutes(1, 5), s(u"1時間5分"));
    EXPECT_EQ(ja->loyaltyAnalyticsSlot(s(u"月"), 9, 12), s(u"月 9～12時"));
    EXPECT_EQ(ja->dateRange(QVariant(QStringLiteral("2026/1/1")), QVariant(QStringLiteral("2026/1/31"))),
              s(u"2026/1/1～2026/1/31"));
    EXPECT_EQ(ja->validForDays(30), s(u"30日"));
    // The period is built first, 3 to "3か月", and then set in full-width brackets; ASCII ones would
    // fail the sweep over all texts below.
    EXPECT_EQ(ja->planDurationLabel(QVariant(s(u"ゴールド")), ja->validForMonths(3)), s(u"ゴールド（3か月）"));
    EXPECT_EQ(ja->campaignSummaryMonthly(15, QStringLiteral("9:00")), s(u"毎月15日 9:00"));
    EXPECT_EQ(ja->disconnectStripeConfirmation(s(u"本番")),
              s(u"Stripe の本番モードのアカウントの接続を解除してもよろしいですか？再接続するまで、"
                u"本番モードでは支払いを受け付けられなくなります。"));
    EXPECT_EQ(
        ja->reportAiContentEmailBody(QVariant(QStringLiteral("1.4.0")), QStringLiteral("2026-12-19 10:00")),
        s(u"生成されたデザインの問題点を記入してください:\n\n\nアプリのバージョン: 1.4.0\n日時: 2026-12-19 10:00"));
    EXPECT_EQ(ja->errorLoadingItemData(QStringLiteral("anything")), s(u"会員データの読み込みエラー"));
    // Empty arguments are inserted as they are.
    EXPECT_EQ(ja->failedToLogOut(QString()), s(u"ログアウトできませんでした："));
    EXPECT_EQ(ja->fieldIsRequired(QVariant(QString())), s(u"は必須です"));
}

TEST(JapaneseCatalogue, ConsentSentenceCarriesItsVerbInTheSuffix)
{
    const auto ja = lookupAppLocalizations({"ja"});
    // The verb comes last in Japanese, so the part after the second name cannot be empty: it holds
    // "に同意したものとみなされます。", full stop included. The next test exempts agreeSuffix from its full-stop
    // rule.
    const QString line =
        ja->byContinuingAgree() + ja->termsOfService() + ja->agreeAnd() + ja->privacyPolicy() + ja->agreeSuffix();
    EXPECT_EQ(line, s(u"続行すると、利用規約およびプライバシーポリシーに同意したものとみなされます。"));
}

// Full-width punctuation, half-width digits, one-character ellipses, no invisible characters, and a closing
// full stop exactly where the English sentence has one.
TEST(JapaneseCatalogue, TextsFollowJapaneseWritingConventions)
{
    const auto ja = lookupAppLocalizations({"ja"});
    const auto en = lookupAppLocalizations({"en"});
    // Texts that keep an ASCII colon, such as the e-mail body with "ください:". The loop compares in
    // both directions, so a listed text that loses its colon fails just as an unlisted one that
    // gains it.
    const std::set<std::string> asciiColon{"errorLoadingInvoices",
                                           "errorUploadingCertificate",
                                           "failedToLoadFormFields",
                                           "failedToSelectFile",
                                           "reportAiContentEmailBody",
                                           "contentDeepLinkHint",
                                           "enrollUrlHint",
                                           "enrollLinkHint",
                                           "enrollProgramUrlHint",
                                           "normalizeMembershipExpirationDescription",
                                           "updateManualDownloadHint"};
    // The full-width blank U+3000 is barred along with the invisible characters, so a blank in a
    // Japanese text has to be the ordinary one, as in "残り 5日".
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{200B}-\\x{200F}\\x{2060}\\x{3000}\\x{FEFF}]"));
    const QRegularExpression fullWidthDigit(QStringLiteral("[０-９]"));
    for (const auto& call : l10n::accessorCalls()) {
        QString text = call.call(*ja);
        QString english = call.call(*en);
        // Sample arguments are cut from both texts first, so that punctuation or digits inside an
        // argument are not held against the message itself.
        for (const auto& shown : call.shownArguments) {
            text.replace(shown, QString());
            english.replace(shown, QString());
        }
        EXPECT_FALSE(text.contains(u'?') || text.contains(u'!') || text.contains(u'(') || text.contains(u')'))
            << call.key;
        EXPECT_EQ(text.contains(u':'), asciiColon.count(call.key) == 1) << call.key;
        EXPECT_FALSE(text.contains(QStringLiteral("..."))) << call.key;
        EXPECT_EQ(text.contains(u'\u2026'), english.contains(u'\u2026') || english.contains(QStringLiteral("...")))
            << call.key;
        EXPECT_FALSE(text.contains(invisible)) << call.key;
        EXPECT_FALSE(text.contains(fullWidthDigit)) << call.key;
        const QString trimmed = english.trimmed();
        // A text ending in three stops also ends in a full stop, so the second test sets it apart:
        // "Wait..." ends in ".." and does not count as a sentence, while "Wait." does.
        const bool englishSentence = trimmed.endsWith(u'.') && !trimmed.endsWith(QStringLiteral(".."));
        if (call.key != std::string("agreeSuffix")) {
            EXPECT_EQ(text.endsWith(u'\u3002'), englishSentence) << call.key;
        }
    }
    EXPECT_EQ(ja->loading(), s(u"読み込み中…"));
    EXPECT_EQ(ja->startupDisabledInWindows(),
              s(u"サインイン時の Merovin の起動が Windows でオフになっています。[設定] › [アプリ] › [スタートアップ] "
                u"でオンに戻してください。"));
    EXPECT_TRUE(ja->noStripeAccountsConnected().contains(s(u"「設定」→「会社」")));
    // The range mark in this text is the wave dash U+301C, whereas dateRange uses the full-width
    // tilde U+FF5E. They look alike, but the comparison is exact.
    EXPECT_EQ(ja->vatRangeError(), s(u"0〜100の値を入力してください"));
    EXPECT_EQ(ja->networkImportanceInfo().count(u'\n'), 3);
}

TEST(JapaneseCatalogue, KeysOfOneMeaningShareTheirText)
{
    const auto ja = lookupAppLocalizations({"ja"});
    // One key of a group is fixed to its wording and the others are compared with it, so changing
    // "店舗" means changing three keys together.
    EXPECT_EQ(ja->location(), s(u"店舗"));
    EXPECT_EQ(ja->locationStepTitle(), ja->location());
    EXPECT_EQ(ja->reviewLocationLabel(), ja->location());
    EXPECT_EQ(ja->enabled(), s(u"有効"));
    EXPECT_EQ(ja->active(), ja->enabled());
    EXPECT_EQ(ja->enrollFormButton(), s(u"登録"));
    EXPECT_EQ(ja->terminalRegisterAction(), ja->enrollFormButton());
    EXPECT_EQ(ja->loyaltyAnalyticsJoined(), ja->enrollFormButton());
    // This pair and the four after it are compared with each other alone: their wording can change
    // as long as both keys change alike.
    EXPECT_EQ(ja->subtract(), ja->decrease());
    EXPECT_EQ(ja->failedToRenewPass(QStringLiteral("x")), ja->failedToUpdatePass(QStringLiteral("x")));
    EXPECT_EQ(ja->failedToDownloadAllInvoices(QStringLiteral("x")), ja->failedToDownloadInvoice(QStringLiteral("x")));
    EXPECT_EQ(ja->failedToLoadCompanies(QStringLiteral("x")), ja->failedToLoadCompany(QStringLiteral("x")));
    EXPECT_EQ(ja->nfcError(QStringLiteral("x")), ja->errorWithDetail(QStringLiteral("x")));
    EXPECT_EQ(ja->campaignDetailDeliveryStats(3, 1), s(u"送信 3 · 失敗 1"));
}

TEST(JapaneseCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto ja = lookupAppLocalizations({"ja"});
    const std::set<std::string> asEnglish{"aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128",
                                          "barcodePdf417", "cameraHd", "contentDeepLinkHint", "croatian", "english",
                                          "enrollUrlHint", "loyaltyAnalyticsSegmentVip", "loyaltyAnalyticsWallet",
                                          "nfc", "ok", "slovenian", "smsChannel", "stripeConnect", "vat", "viber",
                                          "whatsapp", "wizardAiWalletLabel",
                                          // keys that share the texts of a key above
                                          "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*ja, asEnglish);
}

// The save and cancel keys answer the toolkit's own Japanese button labels.
TEST(JapaneseCatalogue, ButtonKeysMatchTheToolkitLabels)
{
    auto translator = KitLocalizationsFallback::load({"ja"});
    ASSERT_NE(translator, nullptr) << "qtbase_ja.qm is missing: run scripts/setup";
    // Has to come before the button box, whose standard buttons fetch their labels as they are
    // created. The application does not own the translator.
    QCoreApplication::installTranslator(translator.get());
    const auto ja = lookupAppLocalizations({"ja"});
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), ja->editMemberSave());
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), ja->editMemberCancel());
    EXPECT_EQ(ja->designerCancel(), ja->editMemberCancel());
    // Undoes the install, which affects the whole process and not this test alone. A failed EXPECT
    // above does not skip it, as a failed ASSERT would.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
