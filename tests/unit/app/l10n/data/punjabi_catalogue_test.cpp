/*
 * Checks the Punjabi catalogue in two ways: chosen messages are compared with literal texts, and
 * general rules are run over the calls listed by accessorCalls. That sweep makes the same call on
 * the Punjabi and the English catalogue, so English supplies the expected sentence ending and
 * number of question marks, while two sets of keys hold the exceptions. Messages made of other
 * messages, such as visits with their period or the consent line, are assembled in the tests from
 * the accessors that supply the parts.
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

TEST(PunjabiCatalogue, EveryRegionGetsThePunjabiCatalogue)
{
    // A bare language, a language with region, and one with script and region must lead to the
    // same catalogue, whose localeName stays pa. The streamed locale name tells which of the three
    // failed.
    for (const AppLocale& locale : {AppLocale{"pa"}, AppLocale{"pa", {}, "IN"}, AppLocale{"pa", "Guru", "IN"}}) {
        const auto pa = lookupAppLocalizations(locale);
        EXPECT_EQ(pa->localeName(), "pa") << locale.name().toStdString();
        EXPECT_EQ(pa->terminalCount(2), s(u"2 ਟਰਮੀਨਲ")) << locale.name().toStdString();
    }
}

// 0 and 1 take the one form, every other count the other form.
TEST(PunjabiCatalogue, ZeroAndOneTakeTheOneForm)
{
    const auto pa = lookupAppLocalizations({"pa"});
    // The word for days is the same at each count, so the columns that tell the forms apart are
    // people and visits: ਵਿਅਕਤੀ at 0 and 1 becomes ਲੋਕ at 2, and ਵਿਜ਼ਿਟ becomes ਵਿਜ਼ਿਟਾਂ. 21 goes
    // with 5 and not with 1, so the last digit plays no part.
    test::expectPluralTable(
        {
            {"triggerDaysBefore", [&](qint64 n) { return pa->triggerDaysBefore(n); }},
            {"audienceSummaryWithCount", [&](qint64 n) { return pa->audienceSummaryWithCount(s(u"ਸਾਰੇ"), n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return pa->loyaltyAnalyticsVisitCount(n); }},
            {"daysLeft", [&](qint64 n) { return pa->daysLeft(n); }},
        },
        {
            {0, {u"0 ਦਿਨ ਪਹਿਲਾਂ", u"ਸਾਰੇ · ~0 ਵਿਅਕਤੀ", u"0 ਵਿਜ਼ਿਟ", u"0 ਦਿਨ ਬਾਕੀ"}},
            {1, {u"1 ਦਿਨ ਪਹਿਲਾਂ", u"ਸਾਰੇ · ~1 ਵਿਅਕਤੀ", u"1 ਵਿਜ਼ਿਟ", u"1 ਦਿਨ ਬਾਕੀ"}},
            {2, {u"2 ਦਿਨ ਪਹਿਲਾਂ", u"ਸਾਰੇ · ~2 ਲੋਕ", u"2 ਵਿਜ਼ਿਟਾਂ", u"2 ਦਿਨ ਬਾਕੀ"}},
            {5, {u"5 ਦਿਨ ਪਹਿਲਾਂ", u"ਸਾਰੇ · ~5 ਲੋਕ", u"5 ਵਿਜ਼ਿਟਾਂ", u"5 ਦਿਨ ਬਾਕੀ"}},
            {21, {u"21 ਦਿਨ ਪਹਿਲਾਂ", u"ਸਾਰੇ · ~21 ਲੋਕ", u"21 ਵਿਜ਼ਿਟਾਂ", u"21 ਦਿਨ ਬਾਕੀ"}},
        });
    // The links message alone has a zero form, which wins over the one category for 0.
    EXPECT_EQ(pa->reviewBackLinksCount(0), s(u"ਕੋਈ ਲਿੰਕ ਨਹੀਂ ਜੋੜਿਆ"));
    EXPECT_EQ(pa->reviewBackLinksCount(1), s(u"1 ਲਿੰਕ"));
    EXPECT_EQ(pa->reviewBackLinksCount(21), s(u"21 ਲਿੰਕ"));
    for (const qint64 any : {1, 3, 7})
        EXPECT_EQ(pa->testPhoneMaxNumbers(any), s(u"ਵੱਧ ਤੋਂ ਵੱਧ 3 ਨੰਬਰ")) << any;
}

// Totals stand first and postpositions after them; arguments go in unchanged, empty ones included.
TEST(PunjabiCatalogue, ArgumentsStandWherePunjabiPutsThem)
{
    const auto pa = lookupAppLocalizations({"pa"});
    // The call passes the part first and the total second, but the text wants the total in front:
    // 3 and 10 give 10 ਵਿੱਚੋਂ 3. Filling the places in call order would swap the numbers.
    EXPECT_EQ(pa->activeTemplatesCount(3, 10), s(u"10 ਵਿੱਚੋਂ 3 ਕਿਰਿਆਸ਼ੀਲ"));
    EXPECT_EQ(pa->stampProgress(4, 10), s(u"10 ਵਿੱਚੋਂ 4 ਸਟੈਂਪ"));
    EXPECT_EQ(pa->visitsIn(2, pa->visitsPeriodDays(30)), s(u"30 ਦਿਨ ਵਿੱਚ 2 ਵਿਜ਼ਿਟਾਂ"));
    // The step counter keeps the call order, unlike the counts out of a total above.
    EXPECT_EQ(pa->wizardStepOf(2, 5), s(u"ਕਦਮ 2 / 5"));
    EXPECT_EQ(pa->audienceClauseDaysAgo(pa->audienceFieldLastScan(), QVariant(pa->audienceOpBefore()), 1),
              s(u"ਆਖਰੀ ਸਕੈਨ ਤੋਂ ਪਹਿਲਾਂ: 1 ਦਿਨ ਪਹਿਲਾਂ"));
    // The mode is named in both sentences, so one argument has to fill two places.
    EXPECT_EQ(pa->disconnectStripeConfirmation(QStringLiteral("Live")),
              s(u"ਕੀ ਤੁਸੀਂ ਯਕੀਨਨ ਆਪਣਾ Stripe Live ਮੋਡ ਖਾਤਾ ਡਿਸਕਨੈਕਟ ਕਰਨਾ ਚਾਹੁੰਦੇ ਹੋ? ਦੁਬਾਰਾ ਕਨੈਕਟ ਕਰਨ ਤੱਕ ਤੁਸੀਂ Live "
                u"ਮੋਡ ਵਿੱਚ ਭੁਗਤਾਨ ਸਵੀਕਾਰ ਨਹੀਂ ਕਰ ਸਕੋਗੇ।"));
    EXPECT_EQ(pa->deleteCompanyConfirmation(QStringLiteral("Ana d.o.o.")),
              s(u"ਕੀ ਤੁਸੀਂ ਯਕੀਨਨ \"Ana d.o.o.\" ਨੂੰ ਮਿਟਾਉਣਾ ਚਾਹੁੰਦੇ ਹੋ? ਇਸ ਕਾਰਵਾਈ ਨੂੰ ਵਾਪਸ ਨਹੀਂ ਲਿਆ ਜਾ ਸਕਦਾ ਅਤੇ ਇਸ "
                u"ਨਾਲ ਜੁੜਿਆ ਸਾਰਾ ਡਾਟਾ ਹਟ ਜਾਵੇਗਾ।"));
    EXPECT_EQ(pa->requestFailedWithDetail(503, QStringLiteral("Service Unavailable")),
              s(u"ਬੇਨਤੀ ਅਸਫਲ ਰਹੀ (503): Service Unavailable"));
    // A null QString goes in as empty text and the pattern around it stays, so the space after the
    // colon is kept. enrollFormJoin below likewise keeps its leading space.
    EXPECT_EQ(pa->errorWithDetail(QString()), s(u"ਗੜਬੜ: "));
    EXPECT_EQ(pa->nfcError(QStringLiteral("x")), pa->errorWithDetail(QStringLiteral("x")));
    EXPECT_EQ(pa->enrollFormJoin(QString()), s(u" ਨਾਲ ਜੁੜੋ"));
    EXPECT_EQ(pa->campaignDetailDeliveryStats(7, 1), s(u"7 ਭੇਜੇ · 1 ਅਸਫਲ"));
    const QString body = pa->reportAiContentEmailBody(QStringLiteral("1.2.3"), QStringLiteral("10:00"));
    // The tail checked next holds one of the four line breaks, between version and time; the other
    // three come before the version line.
    EXPECT_EQ(body.count(u'\n'), 4);
    EXPECT_TRUE(body.endsWith(s(u"ਐਪ ਵਰਜ਼ਨ: 1.2.3\nਸਮਾਂ: 10:00")));
}

TEST(PunjabiCatalogue, ConsentLinesQuoteTheirParts)
{
    const auto pa = lookupAppLocalizations({"pa"});
    // The parts are joined with no separator, so they must bring their own spaces; trimming them
    // would run words together.
    const QString line =
        pa->byContinuingAgree() + pa->termsOfService() + pa->agreeAnd() + pa->privacyPolicy() + pa->agreeSuffix();
    EXPECT_EQ(line, s(u"ਜਾਰੀ ਰੱਖ ਕੇ ਤੁਸੀਂ ਇਨ੍ਹਾਂ ਨਾਲ ਸਹਿਮਤ ਹੁੰਦੇ ਹੋ: ਸੇਵਾ ਦੀਆਂ ਸ਼ਰਤਾਂ ਅਤੇ ਪਰਦੇਦਾਰੀ ਨੀਤੀ"));
    // The quoted word is the form's own button.
    EXPECT_EQ(pa->enrollConsentHint(),
              u'\u201C' + pa->enrollFormButton() + s(u"” 'ਤੇ ਕਲਿੱਕ ਕਰਕੇ, ਤੁਸੀਂ ਇਨ੍ਹਾਂ ਨਾਲ ਸਹਿਮਤ ਹੁੰਦੇ ਹੋ:"));
}

// Script rules over every text: ASCII digits, the danda where English ends a sentence, three full stops only on
// the five progress texts, the polite address, NFC form and no invisible characters.
TEST(PunjabiCatalogue, EveryTextFollowsTheScriptRules)
{
    const auto pa = lookupAppLocalizations({"pa"});
    const auto en = lookupAppLocalizations({"en"});
    const QRegularExpression gurmukhiDigit(QStringLiteral("[\\x{0A66}-\\x{0A6F}]"));
    // Covers no-break, thin and narrow no-break spaces, and the zero-width characters and
    // direction marks from U+200B to U+200F. They look like a plain space or like nothing, so
    // reading the text would not reveal them.
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{200B}-\\x{200F}\\x{2009}\\x{202F}]"));
    // Matches a full stop right after a Gurmukhi character and before a space or the end, where a
    // danda belongs. The dots in 1.2.3 or d.o.o. follow other characters and do not match.
    const QRegularExpression gurmukhiFullStop(QStringLiteral("[\\x{0A00}-\\x{0A7F}]\\.(\\s|$)"));
    // In these keys a full stop marks a shortened word, so the full stop check skips them.
    const std::set<std::string> abbreviated{"welcomePassEventHolder", "welcomePassLoyaltyHolder",
                                            "welcomePassMembershipHolder", "durationHoursMinutes", "durationMinutes"};
    const std::set<std::string> threeDots{"uploading", "connecting", "preparingNfcTag", "processing", "loading"};
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*pa);
        const QString english = call.call(*en);
        // NFC keeps letters such as ਸ਼ as base letter plus nukta, because Unicode excludes their
        // single-character forms from composition. A text typed with the single character
        // therefore fails.
        EXPECT_EQ(text, text.normalized(QString::NormalizationForm_C)) << call.key;
        EXPECT_FALSE(text.contains(gurmukhiDigit)) << call.key;
        EXPECT_FALSE(text.contains(invisible)) << call.key;
        EXPECT_FALSE(text.contains(s(u"ਤੂੰ"))) << call.key;
        if (!abbreviated.count(call.key)) {
            EXPECT_FALSE(text.contains(gurmukhiFullStop)) << call.key;
        }
        // The equality works both ways: a listed key that loses its dots fails, and so does an
        // unlisted key that gains them.
        EXPECT_EQ(text.endsWith(QStringLiteral("...")), threeDots.count(call.key) == 1) << call.key;
        // Three dots also end in a full stop, so they are ruled out here; otherwise a progress
        // text would be required to end in a danda.
        const bool englishSentence = english.endsWith(u'.') && !english.endsWith(QStringLiteral("..."));
        EXPECT_EQ(text.endsWith(u'\u0964'), englishSentence) << call.key;
        EXPECT_EQ(text.count(u'?'), english.count(u'?')) << call.key;
    }
    // This ends in the single character U+2026, which is why loadingTemplate is absent from
    // threeDots while loading is in it.
    EXPECT_EQ(pa->loadingTemplate(), s(u"ਟੈਂਪਲੇਟ ਲੋਡ ਹੋ ਰਿਹਾ ਹੈ…"));
    EXPECT_EQ(pa->loading(), s(u"ਲੋਡ ਹੋ ਰਿਹਾ ਹੈ..."));
}

// Latin script stays only for names and abbreviations; any other Latin word is an English text left untranslated.
TEST(PunjabiCatalogue, LatinScriptOnlyForNamesAndAbbreviations)
{
    const auto pa = lookupAppLocalizations({"pa"});
    // The + builds new lists, so the extra phrase and names count for this catalogue and leave the
    // shared lists as they are.
    test::expectLatinOnlyInNames(*pa, test::kLatinPhrases + QStringList{QStringLiteral("Stripe Price")},
                                 test::kLatinNames + QStringList{QStringLiteral("PC"), QStringLiteral("pp")});
}

// One text serves several keys, and the weekday initials stay distinct.
TEST(PunjabiCatalogue, SharedAndDistinctLabels)
{
    const auto pa = lookupAppLocalizations({"pa"});
    // The keys are compared with each other, so a new wording passes as long as both change
    // together.
    EXPECT_EQ(pa->pass(), pa->passes());
    EXPECT_EQ(pa->day(), pa->days());
    EXPECT_EQ(pa->year(), pa->years());
    for (const QString& employee : {pa->employee(), pa->employees()})
        EXPECT_EQ(employee, s(u"ਕਰਮਚਾਰੀ"));
    EXPECT_EQ(pa->entryLogs(), pa->entries());
    EXPECT_EQ(pa->networkConnected(), pa->connected());
    const QStringList initials{pa->triggerWeekdayInitialMon(), pa->triggerWeekdayInitialTue(),
                               pa->triggerWeekdayInitialWed(), pa->triggerWeekdayInitialThu(),
                               pa->triggerWeekdayInitialFri(), pa->triggerWeekdayInitialSat(),
                               pa->triggerWeekdayInitialSun()};
    // A set drops duplicates: if two days shared an initial, it would hold 6 entries against the
    // list's 7.
    EXPECT_EQ(QSet<QString>(initials.begin(), initials.end()).size(), initials.size());
}

} // namespace
} // namespace merovin
