/*
 * Checks the Korean catalogue against literal texts, against itself, against the English catalogue
 * and against Qt's own Korean button labels. Each test looks up the catalogues it needs. Most
 * tests call chosen accessors, while the writing conventions are checked by running the entries of
 * l10n::accessorCalls() on Korean and English side by side. The last test also installs a
 * translator in the application, which is state shared by the whole process, and takes it out
 * again before it ends.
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

// Korean has one plural category: every count takes the other text; only a zero form wins, for 0.
TEST(KoreanCatalogue, EveryCountTakesTheOtherText)
{
    // The region is given only here; "ko" as the locale name shows that it leads to the plain
    // language catalogue.
    const auto ko = lookupAppLocalizations({"ko", {}, "KR"});
    ASSERT_EQ(ko->localeName(), "ko");
    // Texts in a row follow the order of the accessors above. Only reviewBackLinksCount changes
    // its wording, for 0; in the other cells just the number differs, so 1 and 21 share one
    // pattern. The counting word depends on the noun, such as 개 for rules and 대 for terminals, and
    // belongs to the text of each key.
    test::expectPluralTable(
        {
            {"audienceRuleCount", [&](qint64 n) { return ko->audienceRuleCount(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return ko->reviewBackLinksCount(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return ko->expiredDaysAgo(n); }},
            {"terminalCount", [&](qint64 n) { return ko->terminalCount(n); }},
            {"daysLeft", [&](qint64 n) { return ko->daysLeft(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return ko->loyaltyAnalyticsVisitCount(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return ko->wizardAiPagesAvailable(n); }},
        },
        {
            {0,
             {u"대상 규칙 0개", u"추가한 링크 없음", u"0일 전에 만료됨", u"단말기 0대", u"0일 남음", u"방문 0회",
              u"사용 가능한 페이지 0개"}},
            {1,
             {u"대상 규칙 1개", u"링크 1개", u"1일 전에 만료됨", u"단말기 1대", u"1일 남음", u"방문 1회",
              u"사용 가능한 페이지 1개"}},
            {2,
             {u"대상 규칙 2개", u"링크 2개", u"2일 전에 만료됨", u"단말기 2대", u"2일 남음", u"방문 2회",
              u"사용 가능한 페이지 2개"}},
            {5,
             {u"대상 규칙 5개", u"링크 5개", u"5일 전에 만료됨", u"단말기 5대", u"5일 남음", u"방문 5회",
              u"사용 가능한 페이지 5개"}},
            {21,
             {u"대상 규칙 21개", u"링크 21개", u"21일 전에 만료됨", u"단말기 21대", u"21일 남음", u"방문 21회",
              u"사용 가능한 페이지 21개"}},
        });
    // The limit is written into the text, whatever the argument.
    for (const qint64 n : {0, 1, 3, 7})
        EXPECT_EQ(ko->testPhoneMaxNumbers(n), s(u"번호는 최대 3개까지")) << n;
    EXPECT_EQ(ko->audienceSummaryWithCount(s(u"모든 회원"), 1), s(u"모든 회원 · 약 1명"));
    EXPECT_EQ(ko->campaignSummaryDaysBeforeBirthday(2), s(u"생일 2일 전"));
}

// The verb stands last, so several messages put the total, the period or the value first.
TEST(KoreanCatalogue, MessagesPlaceTheirArgumentsInKoreanOrder)
{
    const auto ko = lookupAppLocalizations({"ko"});
    // The field name comes from the catalogue, as do the operators below, so the clause checks
    // also show that these separate texts fit together.
    const QString lastScan = ko->audienceFieldLastScan();
    // The total leads: (2, 5) must read "5단계 중 2단계", with the current step last.
    EXPECT_EQ(ko->wizardStepOf(2, 5), s(u"5단계 중 2단계"));
    EXPECT_EQ(ko->loadMoreSessions(20, 57), s(u"근무 기록 더 불러오기(57개 중 20개)"));
    EXPECT_EQ(ko->activeTemplatesCount(3, 10), s(u"10개 중 3개 활성"));
    EXPECT_EQ(ko->stampProgress(4, 10), s(u"스탬프 10개 중 4개"));
    // Both arguments are strings here, and unlike in the messages above the part stays ahead of
    // the total.
    EXPECT_EQ(ko->arrivalsCount(QStringLiteral("3"), QStringLiteral("10")), s(u"방문 3/10회"));
    // The finished period text is passed second and goes first in the sentence.
    EXPECT_EQ(ko->visitsIn(5, ko->visitsPeriodDays(30)), s(u"30일 동안 5회 방문"));
    EXPECT_EQ(ko->validForDays(30), s(u"30일"));
    EXPECT_EQ(ko->planDurationLabel(QVariant(s(u"골드")), ko->validForMonths(1)), s(u"골드(1개월)"));
    // The operator is the first argument but follows the value in Korean: (이상, "100") gives "포인트
    // 100 이상".
    EXPECT_EQ(ko->audienceClausePoints(QVariant(ko->audienceOpAtLeast()), QStringLiteral("100")),
              s(u"포인트 100 이상"));
    EXPECT_EQ(ko->audienceClauseDaysAgo(lastScan, QVariant(ko->audienceOpBefore()), 30),
              s(u"마지막 스캔 30일 전 이전"));
    EXPECT_EQ(ko->wizardAiFoundImages(QStringLiteral("Café Roma"), 6),
              s(u"Café Roma — 사용할 이미지 6개를 찾았습니다."));
    EXPECT_EQ(ko->durationHoursMinutes(1, 5), s(u"1시간 5분"));
    // The hour unit is written once, after the end of the range, so 9 and 12 give "9~12시".
    EXPECT_EQ(ko->loyaltyAnalyticsSlot(ko->triggerWeekdayInitialMon(), 9, 12), s(u"월 9~12시"));
    EXPECT_EQ(ko->requestFailedWithDetail(503, QStringLiteral("busy")), s(u"요청에 실패했습니다(503): busy"));
    EXPECT_EQ(ko->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"패스 확인이 3회 연속 실패했습니다 — 다시 연결하는 중…(timeout)"));
    // Zero gets no special wording in this message; both counts are printed as 0.
    EXPECT_EQ(ko->campaignDetailDeliveryStats(0, 0), s(u"0건 전송 · 0건 실패"));
    EXPECT_EQ(ko->disconnectStripeConfirmation(ko->stripeTestMode()),
              s(u"Stripe 테스트 모드 계정의 연결을 해제하시겠습니까? 다시 연결할 때까지 테스트 모드에서 결제를 받을 수 "
                u"없습니다."));
    // The three line breaks after the prompt leave two empty lines for the user's own words, ahead
    // of the version and time.
    EXPECT_EQ(ko->reportAiContentEmailBody(QVariant(QStringLiteral("1.4.0")), QStringLiteral("2026-12-19 10:00")),
              s(u"생성된 디자인에서 잘못된 점을 적어 주세요:\n\n\n앱 버전: 1.4.0\n시간: 2026-12-19 10:00"));
    EXPECT_EQ(ko->errorLoadingItemData(QStringLiteral("anything")),
              s(u"회원 데이터를 불러오는 중 오류가 발생했습니다"));
}

// Particles after an argument are written in both forms and never picked at run time.
TEST(KoreanCatalogue, ParticlesAfterAnArgumentDoNotAdapt)
{
    const auto ko = lookupAppLocalizations({"ko"});
    // 강남점 ends in a consonant and would take 으로, while 서울 ends in ㄹ and would take 로. Code that
    // picked the particle at run time would therefore fail on both names. The empty name shows
    // that the fixed wording stays the same with nothing before it.
    for (const QString& name : {s(u"강남점"), s(u"서울"), QString()}) {
        EXPECT_EQ(ko->currentLocationSet(name), s(u"현재 지점을 ") + name + s(u"(으)로 설정했습니다"))
            << name.toStdString();
        EXPECT_EQ(ko->testPhoneCodeSent(name), name + s(u"(으)로 코드를 보냈습니다")) << name.toStdString();
        EXPECT_EQ(ko->couldNotOpenUrl(name), name + s(u"을(를) 열 수 없습니다")) << name.toStdString();
        EXPECT_EQ(ko->fieldIsRequired(QVariant(name)), name + s(u"은(는) 필수 항목입니다")) << name.toStdString();
        // The closing quote stands between the name and the particle, and the particle still keeps
        // both forms.
        EXPECT_EQ(ko->deleteLocationConfirmation(name),
                  s(u"'") + name + s(u"'을(를) 삭제하시겠습니까? 이 작업은 되돌릴 수 없습니다."))
            << name.toStdString();
    }
    EXPECT_EQ(ko->deleteCompanyConfirmation(s(u"커피 클럽")),
              s(u"\"커피 클럽\"을(를) 삭제하시겠습니까? 이 작업은 되돌릴 수 없으며 연결된 모든 데이터가 삭제됩니다."));
    // The honorific 님 always follows the name and ends in a consonant, so 을 fits whatever name is
    // given and no double form is needed.
    EXPECT_EQ(ko->deleteMemberConfirm(s(u"김지우")), s(u"김지우님을 삭제하시겠습니까? 이 작업은 되돌릴 수 없습니다."));
}

TEST(KoreanCatalogue, ConsentSentenceCarriesItsVerbInTheSuffix)
{
    const auto ko = lookupAppLocalizations({"ko"});
    // Joined without separators, so the spaces between the parts have to be in the texts
    // themselves. The agreement verb can only come after both document names.
    const QString line =
        ko->byContinuingAgree() + ko->termsOfService() + ko->agreeAnd() + ko->privacyPolicy() + ko->agreeSuffix();
    EXPECT_EQ(line, s(u"계속하면 서비스 약관 및 개인정보 처리방침에 동의합니다"));
}

// No invisible characters, Western digits, and the closing mark of every text as in English.
TEST(KoreanCatalogue, TextsFollowKoreanWritingConventions)
{
    const auto ko = lookupAppLocalizations({"ko"});
    const auto en = lookupAppLocalizations({"en"});
    // The consent hint ends in a colon before the agreement text that follows it.
    const std::set<std::string> ownEnding{"agreeSuffix", "enrollConsentHint"};
    // Covers no-break, zero-width and full-width spaces, direction marks and the byte order mark.
    // Ordinary blanks and line breaks are allowed.
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{200B}-\\x{200F}\\x{2060}\\x{3000}\\x{FEFF}]"));
    // Arabic-Indic and full-width digits.
    const QRegularExpression otherDigit(QStringLiteral("[\\x{0660}-\\x{0669}\\x{FF10}-\\x{FF19}]"));
    // Returns the mark that ends a text, or an empty string if there is none, so two texts without
    // a mark count as equal. Three stops must be tried before the single stop: "불러오는 중..." also
    // ends in "." and would otherwise be reported as that.
    const auto closing = [](const QString& text) {
        const QString t = text.trimmed();
        for (const QString& mark : {QStringLiteral("..."), QStringLiteral("…"), QStringLiteral("."),
                                    QStringLiteral("!"), QStringLiteral("?")})
            if (t.endsWith(mark))
                return mark;
        return QString();
    };
    for (const auto& call : l10n::accessorCalls()) {
        QString text = call.call(*ko);
        QString english = call.call(*en);
        // Inserted sample arguments are removed from both texts first, so that the checks judge
        // the catalogue's wording alone. Otherwise an argument at the end of a text could supply
        // or hide the closing mark.
        for (const auto& shown : call.shownArguments) {
            text.replace(shown, QString());
            english.replace(shown, QString());
        }
        EXPECT_FALSE(text.contains(invisible)) << call.key;
        EXPECT_FALSE(text.contains(otherDigit)) << call.key;
        // The listed keys skip only the comparison of closing marks; the two character checks
        // above still apply to them.
        if (ownEnding.count(call.key) == 0) {
            EXPECT_EQ(closing(text), closing(english)) << call.key;
        }
    }
    EXPECT_EQ(ko->loading(), s(u"불러오는 중..."));
    EXPECT_EQ(ko->loadingTemplate(), s(u"템플릿을 불러오는 중…"));
    EXPECT_EQ(ko->networkImportanceInfo().count(u'\n'), 3);
    // closing() trims its input and would not notice a line break at the end, so that is checked
    // here.
    EXPECT_FALSE(ko->stornoWarning().endsWith(u'\n'));
    EXPECT_EQ(ko->enrollConsentHint(), s(u"‘가입하기’를 클릭하면 다음 내용에 동의하게 됩니다:"));
    EXPECT_TRUE(ko->updateManualDownloadHint().endsWith(s(u"에서 최신 버전을 직접 다운로드할 수도 있습니다")));
    EXPECT_EQ(ko->wizardAiUrlHint(), QStringLiteral("yourbusiness.co.kr"));
}

TEST(KoreanCatalogue, KeysOfOneMeaningShareTheirText)
{
    const auto ko = lookupAppLocalizations({"ko"});
    // The literal fixes the wording once and the keys after it are compared with this one, so a
    // new word for the place has to be changed in all of them together.
    EXPECT_EQ(ko->location(), s(u"지점"));
    EXPECT_EQ(ko->locationStepTitle(), ko->location());
    EXPECT_EQ(ko->reviewLocationLabel(), ko->location());
    EXPECT_EQ(ko->email(), s(u"이메일"));
    EXPECT_EQ(ko->enrollFieldEmail(), ko->email());
    EXPECT_EQ(ko->enrollFieldPhone(), s(u"전화번호"));
    EXPECT_EQ(ko->editMemberFieldPhone(), ko->enrollFieldPhone());
    EXPECT_EQ(ko->enabled(), s(u"사용"));
    // 사용 serves both for something switched on and for a reward that has been used.
    EXPECT_EQ(ko->loyaltyAnalyticsRedeemed(), ko->enabled());
    EXPECT_EQ(ko->pending(), s(u"대기 중"));
    EXPECT_EQ(ko->loyaltyAnalyticsWaiting(), ko->pending());
    // 일 is both the initial of Sunday and the word for day, which is why a weekday key can equal a
    // unit key.
    EXPECT_EQ(ko->triggerWeekdayInitialSun(), ko->days());
    EXPECT_EQ(ko->day(), ko->days());
    EXPECT_EQ(ko->failedToLoadCompanies(QStringLiteral("x")), ko->failedToLoadCompany(QStringLiteral("x")));
    EXPECT_EQ(ko->failedToDownloadAllInvoices(QStringLiteral("x")), ko->failedToDownloadInvoice(QStringLiteral("x")));
    // These two must stay different, so that a failed renewal can be told from a failed update.
    EXPECT_NE(ko->failedToRenewPass(QStringLiteral("x")), ko->failedToUpdatePass(QStringLiteral("x")));
    EXPECT_EQ(ko->nfcError(QStringLiteral("x")), ko->errorWithDetail(QStringLiteral("x")));
    EXPECT_EQ(ko->editMemberFieldRequired(QVariant(QStringLiteral("x"))),
              ko->fieldIsRequired(QVariant(QStringLiteral("x"))));
}

TEST(KoreanCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto ko = lookupAppLocalizations({"ko"});
    // wizardAiUrlHint is not listed, because the Korean text has an example address of its own.
    const std::set<std::string> asEnglish{"aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128",
                                          "barcodePdf417", "cameraHd", "contentDeepLinkHint", "croatian", "dateRange",
                                          "english", "enrollUrlHint", "loyaltyAnalyticsSegmentVip",
                                          "loyaltyAnalyticsWallet", "nfc", "slovenian", "smsChannel", "stripeConnect",
                                          "viber", "whatsapp", "wizardAiWalletLabel",
                                          // keys that share the texts of a key above
                                          "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*ko, asEnglish);
}

// The save, cancel and OK keys answer the toolkit's own Korean button labels.
TEST(KoreanCatalogue, ButtonKeysMatchTheToolkitLabels)
{
    auto translator = KitLocalizationsFallback::load({"ko"});
    // Ends the test before anything is installed, so an early exit leaves no translator behind.
    ASSERT_NE(translator, nullptr) << "qtbase_ko.qm is missing: run scripts/setup";
    // Installed before the button box is built, so that its standard buttons get Korean labels.
    // The application does not take ownership; translator keeps the object alive until the end of
    // the test.
    QCoreApplication::installTranslator(translator.get());
    const auto ko = lookupAppLocalizations({"ko"});
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), ko->editMemberSave());
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), ko->editMemberCancel());
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), ko->ok());
    EXPECT_EQ(ko->confirm(), ko->ok());
    EXPECT_EQ(ko->designerCancel(), ko->editMemberCancel());
    // Reached even when a comparison above fails, since EXPECT does not leave the test. Without
    // it, later tests in the same process could see Korean labels.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
