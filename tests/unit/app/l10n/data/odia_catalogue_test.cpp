/*
 * Pins the Odia texts by exact strings for chosen calls and by rules run over every entry of
 * l10n::accessorCalls(). Each test looks up its own catalogue, so the tests share no state and can
 * run in any order. The sweeping tests make each listed call on the catalogue and print its key on
 * failure, which names the text to mend. One of them makes the same call on the English catalogue
 * too and uses that text as the reference for sentence ends and questions.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

TEST(OdiaCatalogue, EveryRegionGetsTheOdiaCatalogue)
{
    // The same language is asked for bare, with a region, and with script and region. The name
    // check shows which catalogue was chosen, and the terminal text shows that it really delivers
    // Odia content.
    for (const AppLocale& locale : {AppLocale{"or"}, AppLocale{"or", {}, "IN"}, AppLocale{"or", "Orya", "IN"}}) {
        const auto odia = lookupAppLocalizations(locale);
        EXPECT_EQ(odia->localeName(), "or") << locale.name().toStdString();
        EXPECT_EQ(odia->terminalCount(2), s(u"2ଟି ଟର୍ମିନାଲ୍")) << locale.name().toStdString();
    }
}

// Only 1 takes the one form; the counting suffix sits on the number with no blank.
TEST(OdiaCatalogue, OnlyOneTakesTheOneForm)
{
    const auto odia = lookupAppLocalizations({"or"});
    // The first list gives the columns and each later row gives a count with its texts in the same
    // column order. A new call therefore needs a text at the same position in every row.
    // wizardAiFoundImages takes the site name before the count, so its lambda fixes the name and
    // passes only n on.
    test::expectPluralTable(
        {
            {"triggerDaysBefore", [&](qint64 n) { return odia->triggerDaysBefore(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return odia->reviewBackLinksCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return odia->loyaltyAnalyticsVisitCount(n); }},
            {"wizardAiFoundImages", [&](qint64 n) { return odia->wizardAiFoundImages(s(u"ସାଇଟ୍"), n); }},
            {"daysLeft", [&](qint64 n) { return odia->daysLeft(n); }},
        },
        {
            {0, {u"0 ଦିନ ପୂର୍ବରୁ", u"କୌଣସି ଲିଙ୍କ୍ ଯୋଡ଼ାଯାଇନାହିଁ", u"0ଟି ଭିଜିଟ୍", u"ସାଇଟ୍ — କାମ କରିବାକୁ 0ଟି ଛବି ମିଳିଲା।", u"0 ଦିନ ବାକି"}},
            {1, {u"1 ଦିନ ପୂର୍ବରୁ", u"1ଟି ଲିଙ୍କ୍", u"1ଟି ଭିଜିଟ୍", u"ସାଇଟ୍ — କାମ କରିବାକୁ 1ଟି ଛବି ମିଳିଲା।", u"1 ଦିନ ବାକି"}},
            {2, {u"2 ଦିନ ପୂର୍ବରୁ", u"2ଟି ଲିଙ୍କ୍", u"2ଟି ଭିଜିଟ୍", u"ସାଇଟ୍ — କାମ କରିବାକୁ 2ଟି ଛବି ମିଳିଲା।", u"2 ଦିନ ବାକି"}},
            {5, {u"5 ଦିନ ପୂର୍ବରୁ", u"5ଟି ଲିଙ୍କ୍", u"5ଟି ଭିଜିଟ୍", u"ସାଇଟ୍ — କାମ କରିବାକୁ 5ଟି ଛବି ମିଳିଲା।", u"5 ଦିନ ବାକି"}},
            {21, {u"21 ଦିନ ପୂର୍ବରୁ", u"21ଟି ଲିଙ୍କ୍", u"21ଟି ଭିଜିଟ୍", u"ସାଇଟ୍ — କାମ କରିବାକୁ 21ଟି ଛବି ମିଳିଲା।", u"21 ଦିନ ବାକି"}},
        });
    // The limit of 3 is written into the text, so the argument must leave no trace: 1, 3 and 7 all
    // give the same string.
    for (const qint64 any : {1, 3, 7})
        EXPECT_EQ(odia->testPhoneMaxNumbers(any), s(u"ସର୍ବାଧିକ 3ଟି ନମ୍ବର")) << any;
    // The period is worded first by visitsPeriodDays and then handed to visitsIn as a finished
    // piece. It stands before the count, so 30 precedes 1 although the count is the first
    // argument.
    EXPECT_EQ(odia->visitsIn(1, odia->visitsPeriodDays(30)), s(u"30 ଦିନରେ 1 ଭିଜିଟ୍"));
    EXPECT_EQ(odia->visitsIn(4, odia->visitsPeriodDays(30)), s(u"30 ଦିନରେ 4 ଭିଜିଟ୍"));
}

// Totals stand first, case endings join their argument, and arguments go in unchanged, empty ones included.
TEST(OdiaCatalogue, ArgumentsStandWhereOdiaPutsThem)
{
    const auto odia = lookupAppLocalizations({"or"});
    // The two numbers differ on purpose in these calls: with (2, 5) the total 5 must come out
    // first, and a swap of the placeholders would still read as a sentence but fail here.
    EXPECT_EQ(odia->wizardStepOf(2, 5), s(u"5 ମଧ୍ୟରୁ ପଦକ୍ଷେପ 2"));
    EXPECT_EQ(odia->activeTemplatesCount(3, 10), s(u"10 ମଧ୍ୟରୁ 3 ସକ୍ରିୟ"));
    EXPECT_EQ(odia->stampProgress(4, 10), s(u"10 ମଧ୍ୟରୁ 4ଟି ଷ୍ଟାମ୍ପ"));
    EXPECT_EQ(odia->loadMoreSessions(20, 45), s(u"ଆହୁରି ସେସନ୍ ଲୋଡ୍ କରନ୍ତୁ (45 ମଧ୍ୟରୁ 20)"));
    // Only the price is an argument; the 160 belongs to the text.
    EXPECT_EQ(odia->messagingPricePerSms(QStringLiteral("€0.05")), s(u"ପ୍ରତି 160 ଅକ୍ଷର €0.05"));
    EXPECT_EQ(odia->messagingPricePerMessage(QStringLiteral("€0.02")), s(u"ପ୍ରତି ବାର୍ତ୍ତା €0.02"));
    EXPECT_EQ(odia->loyaltyAnalyticsSlot(QStringLiteral("Mon"), 9, 11), s(u"Mon 9–11ଟା"));
    // The same case ending follows a blank after the address but joins the phone number directly
    // in the next text, so the two must not be made alike.
    EXPECT_EQ(odia->signInCodeSentTo(QStringLiteral("a@b.c")), s(u"a@b.c କୁ ଆମେ ପଠାଇଥିବା କୋଡ୍ ଲେଖନ୍ତୁ।"));
    EXPECT_EQ(odia->testPhoneCodeSent(QStringLiteral("+385")), s(u"ଆମେ +385କୁ ଏକ କୋଡ୍ ପଠାଇଛୁ"));
    // The mode name is used twice, and both places must receive it. The non-joiner is written as
    // an escape because it can't be seen in the source.
    EXPECT_EQ(odia->disconnectStripeConfirmation(QStringLiteral("Live")),
              s(u"ଆପଣ ନିଶ୍ଚିତ କି ଆପଣଙ୍କ Stripe Live ମୋଡ୍ ଆକାଉଣ୍ଟ ବିଚ୍ଛିନ୍ନ କରିବାକୁ ଚାହୁଁଛନ୍ତି? ପୁଣି ସଂଯୋଗ ନ କରିବା "
                u"ପର୍ଯ୍ୟନ୍ତ ଆପଣ Live ମୋଡ୍\u200Cରେ ପେମେଣ୍ଟ ଗ୍ରହଣ କରିପାରିବେ ନାହିଁ।"));
    EXPECT_EQ(odia->deleteCompanyConfirmation(QStringLiteral("Ana d.o.o.")),
              s(u"ଆପଣ ନିଶ୍ଚିତ କି \"Ana d.o.o.\" ଡିଲିଟ୍ କରିବାକୁ ଚାହୁଁଛନ୍ତି? ଏହାକୁ ଫେରାଇହେବ ନାହିଁ ଏବଂ ସମ୍ବନ୍ଧିତ ସମସ୍ତ "
                u"ତଥ୍ୟ ହଟିଯିବ।"));
    EXPECT_EQ(odia->requestFailedWithDetail(503, QStringLiteral("Service Unavailable")),
              s(u"ଅନୁରୋଧ ବିଫଳ ହେଲା (503): Service Unavailable"));
    // A null QString goes in as nothing, so the text opens with the bare case ending; in the next
    // message the blank after the colon must survive untrimmed.
    EXPECT_EQ(odia->deleteMemberConfirm(QString()), s(u"ଙ୍କୁ ଡିଲିଟ୍ କରିବେ? ଏହାକୁ ଫେରାଇହେବ ନାହିଁ।"));
    EXPECT_EQ(odia->errorWithDetail(QString()), s(u"ତ୍ରୁଟି: "));
    EXPECT_EQ(odia->nfcError(QStringLiteral("x")), odia->errorWithDetail(QStringLiteral("x")));
    EXPECT_EQ(odia->certificateExpiresInDays(1), s(u"ସର୍ଟିଫିକେଟ୍\u200Cର ମିଆଦ 1 ଦିନରେ ଶେଷ ହେବ"));
    EXPECT_EQ(odia->permissionsCount(1), s(u"1ଟି ଅନୁମତି"));
    EXPECT_EQ(odia->campaignDetailDeliveryStats(7, 1), s(u"7 ପଠାଗଲା · 1 ବିଫଳ"));
    // Only the tail of the body is pinned. The three line breaks leave two empty lines between the
    // request and the version line.
    const QString body = odia->reportAiContentEmailBody(QStringLiteral("1.2.3"), QStringLiteral("10:00"));
    EXPECT_TRUE(body.contains(s(u"ଭୁଲ ଥିଲା ତାହା ବର୍ଣ୍ଣନା କରନ୍ତୁ:\n\n\nଆପ୍ ସଂସ୍କରଣ: 1.2.3\nସମୟ: 10:00")));
}

// The non-joiner parts a virama-final word from its case ending; it never stands anywhere else.
TEST(OdiaCatalogue, NonJoinerSitsBetweenViramaAndCaseEnding)
{
    const auto odia = lookupAppLocalizations({"or"});
    EXPECT_EQ(odia->failedToTooglePass(QStringLiteral("x")), s(u"ପାସ୍\u200Cର ସ୍ଥିତି ବଦଳାଇହେଲା ନାହିଁ: x"));
    EXPECT_EQ(odia->scanQrCode(), s(u"ଆପଣଙ୍କ ଫୋନ୍\u200Cରେ QR କୋଡ୍ ସ୍କାନ୍ କରନ୍ତୁ"));
    EXPECT_TRUE(odia->aiFinishInBrowser().startsWith(s(u"ଆପଣଙ୍କ ବ୍ରାଉଜର୍\u200Cରେ ")));
    EXPECT_TRUE(odia->startupDisabledInWindows().contains(s(u"ଷ୍ଟାର୍ଟଅପ୍\u200Cରେ")));
    // Either half matching means a fault: a non-joiner with no virama (U+0B4D) before it, or one
    // with no consonant from U+0B15 to U+0B39 after it. In the pass text above, the virama
    // precedes and U+0B30 follows, so neither half matches. A non-joiner at the very end of a text
    // matches the second half.
    const QRegularExpression misplaced(QStringLiteral("(?<!\\x{0B4D})\\x{200C}|\\x{200C}(?![\\x{0B15}-\\x{0B39}])"));
    // U+200C is left out of the ranges because the pattern above already judges it; the other
    // zero-width characters, direction marks and special blanks here are barred everywhere.
    const QRegularExpression otherInvisible(
        QStringLiteral("[\\x{00A0}\\x{200B}\\x{200D}-\\x{200F}\\x{2009}\\x{202F}]"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*odia);
        EXPECT_FALSE(text.contains(misplaced)) << call.key;
        EXPECT_FALSE(text.contains(otherInvisible)) << call.key;
    }
}

// Script rules over every text: ASCII digits, the danda where English ends a sentence, three full stops only on
// the five progress texts, and the questions English asks.
TEST(OdiaCatalogue, EveryTextFollowsTheScriptRules)
{
    const auto odia = lookupAppLocalizations({"or"});
    const auto en = lookupAppLocalizations({"en"});
    const QRegularExpression odiaDigit(QStringLiteral("[\\x{0B66}-\\x{0B6F}]"));
    // The stop must directly follow an Odia character and end a word. "1.2.3" passes because
    // digits precede its stops, and a closing "..." passes because its first stop is followed by
    // another stop, not by a blank or the end.
    const QRegularExpression odiaFullStop(QStringLiteral("[\\x{0B00}-\\x{0B7F}]\\.(\\s|$)"));
    // These keys are excused from the full stop check alone; the other rules in the loop still
    // apply to them.
    const std::set<std::string> abbreviated{
        "welcomePassEventHolder", "welcomePassLoyaltyHolder", "welcomePassMembershipHolder", "networkTimeAgoDays",
        "networkTimeAgoHours",    "networkTimeAgoMinutes",    "networkTimeAgoSeconds"};
    const std::set<std::string> threeDots{"uploading", "connecting", "preparingNfcTag", "processing", "loading"};
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*odia);
        const QString english = call.call(*en);
        // Texts must be stored already composed. For Odia this means that U+0B5C must be written
        // as U+0B21 with U+0B3C, since form C splits that letter.
        EXPECT_EQ(text, text.normalized(QString::NormalizationForm_C)) << call.key;
        EXPECT_FALSE(text.contains(odiaDigit)) << call.key;
        if (!abbreviated.count(call.key)) {
            EXPECT_FALSE(text.contains(odiaFullStop)) << call.key;
        }
        if (threeDots.count(call.key)) {
            EXPECT_TRUE(text.endsWith(QStringLiteral("..."))) << call.key;
        }
        // An English text ending in "..." is a progress text, not a sentence, so it asks for no
        // danda (U+0964).
        const bool englishSentence = english.endsWith(u'.') && !english.endsWith(QStringLiteral("..."));
        if (englishSentence) {
            EXPECT_TRUE(text.endsWith(u'\u0964')) << call.key;
        }
        // Only the number of question marks is compared, so Odia word order may move them.
        EXPECT_EQ(text.count(u'?'), english.count(u'?')) << call.key;
    }
    EXPECT_EQ(odia->uploading(), s(u"ଅପଲୋଡ୍ ହେଉଛି..."));
    EXPECT_EQ(odia->updateChecking(), s(u"ଅପଡେଟ୍ ଯାଞ୍ଚ ହେଉଛି…"));
}

// Latin script stays only for names and abbreviations; any other Latin word is an English text left untranslated.
TEST(OdiaCatalogue, LatinScriptOnlyForNamesAndAbbreviations)
{
    const auto odia = lookupAppLocalizations({"or"});
    // Adding to the shared lists yields new ones, so these extra words are allowed for Odia alone.
    // A new Latin word in an Odia text has to be listed here or in the shared lists.
    test::expectLatinOnlyInNames(
        *odia, test::kLatinPhrases + QStringList{QStringLiteral("Stripe Price"), QStringLiteral("Stripe price")},
        test::kLatinNames + QStringList{QStringLiteral("PC"), QStringLiteral("pp"), QStringLiteral("price"),
                                        QStringLiteral("checkout")});
}

// The consent pieces read as one sentence; one text serves several keys and the weekday initials stay distinct.
TEST(OdiaCatalogue, SharedAndDistinctLabels)
{
    const auto odia = lookupAppLocalizations({"or"});
    // The pieces are joined with nothing between them, so the blanks around the document names
    // must be part of the pieces themselves.
    EXPECT_EQ(odia->byContinuingAgree() + odia->termsOfService() + odia->agreeAnd() + odia->privacyPolicy() +
                  odia->agreeSuffix(),
              s(u"ଜାରି ରଖି ଆପଣ ଏଥିରେ ସହମତ ହେଉଛନ୍ତି: ସେବା ସର୍ତ୍ତାବଳୀ ଓ ଗୋପନୀୟତା ନୀତି"));
    // The hint quotes the button's label, so rewording the button means rewording the hint as
    // well.
    EXPECT_EQ(odia->enrollConsentHint(),
              u'\u2018' + odia->enrollFormButton() + s(u"’ କ୍ଲିକ୍ କରି ଆପଣ ଆମର ଏଥିରେ ସହମତ ହେଉଛନ୍ତି:"));
    for (const QString& audience : {odia->roleViewer(), odia->campaignDetailAudience(), odia->reviewAudienceLabel()})
        EXPECT_EQ(audience, s(u"ଦର୍ଶକ"));
    for (const QString& points : {odia->points(), odia->wizardPointsDepictionLabel(), odia->passPreviewPointsLabel()})
        EXPECT_EQ(points, s(u"ପଏଣ୍ଟ"));
    for (const QString& employee : {odia->employee(), odia->employees(), odia->planTypeEmployees()})
        EXPECT_EQ(employee, s(u"କର୍ମଚାରୀ"));
    // These pairs are compared with each other, not with a literal: the wording may change as long
    // as both keys change together. Several are a singular and its plural, which share one form
    // here.
    EXPECT_EQ(odia->member(), odia->wizardIntroPassMemberLabel());
    EXPECT_EQ(odia->cameraLive(), odia->stripeLiveMode());
    EXPECT_EQ(odia->reader(), odia->terminalReadersLabel());
    EXPECT_EQ(odia->networkClose(), odia->close());
    EXPECT_EQ(odia->pass(), odia->passes());
    EXPECT_EQ(odia->day(), odia->days());
    EXPECT_EQ(odia->month(), odia->months());
    EXPECT_EQ(odia->company(), odia->companies());
    EXPECT_EQ(odia->activeTemplate(), odia->activeTemplates());
    const QStringList initials{odia->triggerWeekdayInitialMon(), odia->triggerWeekdayInitialTue(),
                               odia->triggerWeekdayInitialWed(), odia->triggerWeekdayInitialThu(),
                               odia->triggerWeekdayInitialFri(), odia->triggerWeekdayInitialSat(),
                               odia->triggerWeekdayInitialSun()};
    // The set drops duplicates, so two equal initials would leave 6 against a list of 7.
    EXPECT_EQ(QSet<QString>(initials.begin(), initials.end()).size(), initials.size());
}

} // namespace
} // namespace merovin
