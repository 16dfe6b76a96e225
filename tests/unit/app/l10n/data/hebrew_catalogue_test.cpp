/*
 * Compares the Hebrew texts returned by lookupAppLocalizations with expected literals, and runs
 * script rules over the accessors listed by l10n::accessorCalls(). Each test looks up its own
 * catalogue, calls message accessors on it, and usually passes the result through test::written
 * before comparing. The consent line and the checks for labels inside longer texts read the raw
 * result instead. The toolkit test also changes application-wide state: it installs a Qt
 * translator, reads Qt's labels through it and removes it at the end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/kit_localizations_fallback.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One and two are words without a digit; every other count, zero and negatives included, takes the digits.
TEST(HebrewCatalogue, PluralFormsNameOneAndTwoInWords)
{
    // The region is given here, yet the catalogue found must still name itself plain "he".
    const auto he = lookupAppLocalizations({"he", {}, "IL"});
    // Stops the test at once when the lookup ends in another catalogue, since no expected text
    // below could match then.
    ASSERT_EQ(he->localeName(), "he");
    // The first list sets the columns and each row gives a count with its texts in that same
    // order, so a new accessor needs one more text in every row. For 2, the second text belongs to
    // daysLeft and has its own word for two days. At 0, reviewBackLinksCount answers with a
    // sentence that holds no number. The row for -2 keeps its digits, which shows that the form
    // for two is not picked by absolute value.
    test::expectPluralTable(
        {
            {"terminalCount", [&](qint64 n) { return he->terminalCount(n); }},
            {"daysLeft", [&](qint64 n) { return he->daysLeft(n); }},
            {"audienceRuleCount", [&](qint64 n) { return he->audienceRuleCount(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return he->reviewBackLinksCount(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return he->expiredDaysAgo(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return he->stampRewardsToRedeem(n); }},
        },
        {
            {0,
             {u"0 מסופים", u"נותרו 0 ימים", u"0 כללי קהל", u"לא נוספו קישורים", u"התוקף פג לפני 0 ימים",
              u"0 הטבות למימוש"}},
            {1, {u"מסוף אחד", u"נותר יום אחד", u"כלל קהל אחד", u"קישור אחד", u"התוקף פג לפני יום", u"הטבה אחת למימוש"}},
            {2,
             {u"שני מסופים", u"נותרו יומיים", u"שני כללי קהל", u"שני קישורים", u"התוקף פג לפני יומיים",
              u"שתי הטבות למימוש"}},
            {5,
             {u"5 מסופים", u"נותרו 5 ימים", u"5 כללי קהל", u"5 קישורים", u"התוקף פג לפני 5 ימים", u"5 הטבות למימוש"}},
            {11,
             {u"11 מסופים", u"נותרו 11 ימים", u"11 כללי קהל", u"11 קישורים", u"התוקף פג לפני 11 ימים",
              u"11 הטבות למימוש"}},
            {21,
             {u"21 מסופים", u"נותרו 21 ימים", u"21 כללי קהל", u"21 קישורים", u"התוקף פג לפני 21 ימים",
              u"21 הטבות למימוש"}},
            {1000,
             {u"1000 מסופים", u"נותרו 1000 ימים", u"1000 כללי קהל", u"1000 קישורים", u"התוקף פג לפני 1000 ימים",
              u"1000 הטבות למימוש"}},
            {-2,
             {u"-2 מסופים", u"נותרו -2 ימים", u"-2 כללי קהל", u"-2 קישורים", u"התוקף פג לפני -2 ימים",
              u"-2 הטבות למימוש"}},
        });
    // Counted with the constant 3 whatever the caller passes.
    for (const qint64 n : {0, 1, 3, 50})
        EXPECT_EQ(test::written(he->testPhoneMaxNumbers(n)), s(u"עד 3 מספרים")) << n;
    // Counted days name one in words and keep the plural noun for larger counts.
    EXPECT_EQ(test::written(he->passFrozenForDays(1)), s(u"הכרטיס הוקפא ליום אחד"));
    // The prefix letter takes a hyphen before digits, while the text for one day above joins the
    // prefix straight to the word.
    EXPECT_EQ(test::written(he->passFrozenForDays(30)), s(u"הכרטיס הוקפא ל-30 ימים"));
    // Four digits stay ungrouped: 1000, not 1,000.
    EXPECT_EQ(test::written(he->loyaltyAnalyticsRangeDays(1000)), s(u"1000 ימים"));
}

TEST(HebrewCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    // "iw" is the older language code for Hebrew and has to reach the same catalogue as "he",
    // which the next assertion confirms.
    const auto he = lookupAppLocalizations({"iw"});
    ASSERT_EQ(he->localeName(), "he");
    // Field and operator are handed over as finished text, and the message only joins them in
    // front of its date phrase.
    const QString field = s(u"סריקה אחרונה");
    const QString op = s(u"לפני");
    // The count is the third argument here; one and two leave it out.
    EXPECT_EQ(test::written(he->audienceClauseDaysAgo(field, op, 1)), s(u"סריקה אחרונה לפני התאריך שלפני יום"));
    EXPECT_EQ(test::written(he->audienceClauseDaysAgo(field, op, 2)), s(u"סריקה אחרונה לפני התאריך שלפני יומיים"));
    // With 5 the digits come back, and the forward-looking message below places field and operator
    // in the same way with 21.
    EXPECT_EQ(test::written(he->audienceClauseDaysAgo(field, op, 5)), s(u"סריקה אחרונה לפני התאריך שלפני 5 ימים"));
    EXPECT_EQ(test::written(he->audienceClauseDaysFromNow(field, op, 21)),
              s(u"סריקה אחרונה לפני התאריך שבעוד 21 ימים"));
    // The two form equals the other form here, digits included.
    const QString all = s(u"כל חברי המועדון");
    // One person is written in words, but the tilde for an approximate count stays in front of it.
    EXPECT_EQ(test::written(he->audienceSummaryWithCount(all, 1)), s(u"כל חברי המועדון · ~אדם אחד"));
    EXPECT_EQ(test::written(he->audienceSummaryWithCount(all, 2)), s(u"כל חברי המועדון · ~2 אנשים"));
    EXPECT_EQ(test::written(he->audienceSummaryWithCount(all, 3)), s(u"כל חברי המועדון · ~3 אנשים"));
    // The period is rendered first and passed in as text, so the two plural choices are
    // independent: one visit in words beside 30 days in digits here, two visits in digits beside
    // one week in words below.
    EXPECT_EQ(test::written(he->visitsIn(1, he->visitsPeriodDays(30))), s(u"כניסה אחת תוך 30 ימים"));
    EXPECT_EQ(test::written(he->visitsIn(2, he->visitsPeriodWeeks(1))), s(u"2 כניסות תוך שבוע אחד"));
    // The count is the second argument; the verb agrees inside each form.
    const QString cafe = QStringLiteral("Café Roma");
    EXPECT_EQ(test::written(he->wizardAiFoundImages(cafe, 1)), s(u"Café Roma — נמצאה תמונה אחת לעבודה."));
    EXPECT_EQ(test::written(he->wizardAiFoundImages(cafe, 2)), s(u"Café Roma — נמצאו שתי תמונות לעבודה."));
    // The plural verb is the same as for 2; only the word for two gives way to the digits.
    EXPECT_EQ(test::written(he->wizardAiFoundImages(cafe, 7)), s(u"Café Roma — נמצאו 7 תמונות לעבודה."));
    // The two numbers differ on purpose in these calls: swapped arguments would read 42 out of 10
    // and fail.
    EXPECT_EQ(test::written(he->loadMoreSessions(10, 42)), s(u"טעינת משמרות נוספות (10 מתוך 42)"));
    EXPECT_EQ(test::written(he->activeTemplatesCount(2, 5)), s(u"2 מתוך 5 פעילות"));
    // The arguments are bare hours and the message adds ":00" itself, so 9 and 17 become
    // 9:00–17:00.
    EXPECT_EQ(test::written(he->loyaltyAnalyticsSlot(s(u"יום ב׳"), 9, 17)), s(u"יום ב׳, 9:00–17:00"));
    // Minutes are not padded: 5 stays 5, not 05.
    EXPECT_EQ(test::written(he->durationHoursMinutes(7, 5)), s(u"7 ש׳ 5 ד׳"));
    // The day is a number and the time is ready text; both follow a prefix letter, so both get a
    // hyphen in front.
    EXPECT_EQ(test::written(he->campaignSummaryMonthly(15, QStringLiteral("09:00"))), s(u"ב-15 בכל חודש ב-09:00"));
    EXPECT_EQ(test::written(he->requestFailedWithDetail(404, QStringLiteral("Not found"))),
              s(u"הבקשה נכשלה (404): Not found"));
    // The single argument appears twice in this message, and both places must be filled.
    EXPECT_EQ(test::written(he->disconnectStripeConfirmation(QStringLiteral("Live"))),
              s(u"לנתק את חשבון ה-Stripe במצב Live? עד לחיבור מחדש לא יהיה אפשר לקבל תשלומים במצב Live."));
    EXPECT_EQ(test::written(he->scanValidationFailedRepeatedly(3, QStringLiteral("timeout"))),
              s(u"בדיקת הכרטיס נכשלה 3 פעמים ברציפות — מתבצע חיבור מחדש… (timeout)"));
    // Latin names and numbers go in as they are; the catalogue adds no direction mark of its own around them.
    EXPECT_EQ(test::written(he->currentLocationSet(QStringLiteral("Downtown"))), s(u"הסניף הנוכחי הוגדר: Downtown"));
    // Only the upper bound is an argument; the 0 and the spaced hyphen belong to the text.
    EXPECT_EQ(test::written(he->initialArrivalsHint(10)), s(u"כניסות שכבר נוצלו (0 - 10)"));
    // The quotation marks come from the message, so callers pass the bare name.
    EXPECT_EQ(test::written(he->deleteLocationConfirmation(QStringLiteral("Centro"))),
              s(u"למחוק את \"Centro\"? אי אפשר לבטל את הפעולה הזו."));
    // Arguments are not trimmed, and two messages ignore theirs.
    EXPECT_EQ(test::written(he->errorValidatingPass(QString())), s(u"שגיאה באימות הכרטיס: "));
    // An empty argument still leaves the blank that stood before it, so the text ends in a space.
    EXPECT_EQ(test::written(he->fieldIsRequired(QString())), s(u"חובה למלא "));
    EXPECT_EQ(test::written(he->errorLoadingItemData(QStringLiteral("anything"))),
              s(u"שגיאה בטעינת הנתונים של חבר המועדון"));
    EXPECT_EQ(test::written(he->failedToRenewPass(QStringLiteral("timeout"))), s(u"חידוש הכרטיס נכשל: timeout"));
}

TEST(HebrewCatalogue, ConsentLineJoinsTheConjunctionToTheNextText)
{
    const auto he = lookupAppLocalizations({"he"});
    // The five pieces are joined with nothing between them, so each has to bring its own blanks.
    // The conjunction is a prefix in Hebrew and must end without one, or a gap would open before
    // the privacy policy. The joined line is compared raw, so an extra character in any piece
    // fails as well.
    const QString line =
        he->byContinuingAgree() + he->termsOfService() + he->agreeAnd() + he->privacyPolicy() + he->agreeSuffix();
    EXPECT_EQ(line, s(u"המשך השימוש מהווה הסכמה לתנאי השירות ומדיניות הפרטיות"));
}

// Logical order with no invisible character but the marks beside file extensions and web addresses, no vowel
// points, geresh and gershayim as their own marks, the maqaf once, straight double quotes only around quoted names
// and labels, three full stops only in the progress texts, an em dash only between blanks, and a hyphen between a
// prefix letter and the Latin word, number or argument after it.
TEST(HebrewCatalogue, WritingFollowsHebrewUsage)
{
    const auto he = lookupAppLocalizations({"he"});
    // The loop compares the presence of a quote with membership in this set, so it fails both when
    // an unlisted text gains a straight quote and when a listed one loses it.
    const std::set<std::string> quoted{
        "deleteCompanyConfirmation", "deleteLocationConfirmation", "deleteMembershipPlanConfirmation",
        "enrollConsentHint",         "infoBodyPassAccess",         "infoBodyWhoCanHold"};
    // Works both ways too: a listed text must contain three full stops and an unlisted one must
    // not. Texts with the single ellipsis character stay off this list.
    const std::set<std::string> threeStops{
        "connecting",       "loading",      "loadingMemberDetails", "loadingMoreMembers",
        "loadingTemplates", "loggingOut",   "preparingNfcTag",      "processing",
        "searchMembers",    "selectReader", "tapNfcCardOnReader",   "uploading"};
    // A left-to-right mark keeps a file extension's dot and a web address's ending in place.
    const std::set<std::string> ltrMarked{"certificateFile", "uploadCertificateDescription", "enrollUrlHint",
                                          "enrollLinkHint", "enrollProgramUrlHint"};
    // Covers zero-width characters and direction marks, the directional isolates, the no-break
    // space and the byte order mark.
    const QRegularExpression invisible(QStringLiteral("[\\x{200B}-\\x{200F}\\x{2066}-\\x{2069}\\x{00A0}\\x{FEFF}]"));
    // The range is split around U+05BE, the maqaf, which is a visible character with a check of
    // its own in the loop.
    const QRegularExpression points(QStringLiteral("[\\x{0591}-\\x{05BD}\\x{05BF}-\\x{05C7}]"));
    // Finds a Hebrew letter directly followed by a Latin letter, a digit or @. A prefix before
    // 09:00 therefore passes with a hyphen between them and fails without one.
    const QRegularExpression joined(QStringLiteral("[\\x{05D0}-\\x{05EA}][A-Za-z0-9@]"));
    // Each alternative needs a character other than a blank beside the dash, so a dash at the very
    // start or end of a text is not matched on that side.
    const QRegularExpression looseDash(QStringLiteral("[^ ]\\x{2014}|\\x{2014}[^ ]"));
    // Applies each listed accessor to the Hebrew catalogue; the key is printed on failure because
    // the loop itself does not show which message broke.
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = test::written(call.call(*he));
        // Only the left-to-right mark is taken out, and only for the listed keys, so a
        // right-to-left mark or a no-break space in one of them still fails. The removal works on
        // a copy, since remove() edits in place and the checks below read the full text.
        const QString unmarked = ltrMarked.count(call.key) ? QString(text).remove(QChar(0x200E)) : text;
        EXPECT_FALSE(unmarked.contains(invisible)) << call.key;
        EXPECT_FALSE(text.contains(points)) << call.key;
        // Rejects the typewriter apostrophe, the right single quote and the left double quote,
        // characters easily typed in place of geresh and gershayim.
        EXPECT_FALSE(text.contains(u'\'') || text.contains(u'\u2019') || text.contains(u'\u201C')) << call.key;
        EXPECT_EQ(text.contains(u'"'), quoted.count(call.key) == 1) << call.key;
        EXPECT_EQ(text.contains(QStringLiteral("...")), threeStops.count(call.key) == 1) << call.key;
        // The maqaf must be present in this one key and absent from the others.
        EXPECT_EQ(text.contains(u'\u05BE'), std::string(call.key) == "validatePassesFrom") << call.key;
        EXPECT_FALSE(text.contains(looseDash)) << call.key;
        // Prints the text as well as the key, because the place where the two scripts touch is
        // hard to guess from the key alone.
        EXPECT_FALSE(text.contains(joined)) << call.key << " " << text.toStdString();
    }
    EXPECT_EQ(test::written(he->validatePassesFrom()), s(u"אימות כרטיסים מ\u05BE"));
    // Gershayim and geresh are written as escapes here because on screen they pass easily for a
    // quote and an apostrophe.
    EXPECT_EQ(test::written(he->grandTotal()), s(u"סה\u05F4כ כולל"));
    EXPECT_EQ(test::written(he->networkTimeAgoSeconds(4)), s(u"לפני 4 שנ\u05F3"));
    EXPECT_EQ(test::written(he->triggerWeekdayInitialSun()), s(u"א\u05F3"));
    // This progress text uses the single character U+2026, which the search for three full stops
    // does not find.
    EXPECT_EQ(test::written(he->wizardCreating()), s(u"התבנית שלך נוצרת\u2026"));
    // An arrow is not mirrored in right-to-left text, so the path holds one that points left. The
    // angle mark in the next path is a mirrored character and is stored the same way as in
    // left-to-right text.
    EXPECT_TRUE(he->noStripeAccountsConnected().contains(s(u"בהגדרות ← חברות")));
    EXPECT_TRUE(he->startupDisabledInWindows().contains(s(u"בהגדרות › אפליקציות › הפעלה")));
    EXPECT_TRUE(he->normalizeMembershipExpirationDescription().contains(s(u"ב-23:59")));
    EXPECT_EQ(test::written(he->wizardTiersRewardHint()), s(u"20% הנחה על הסכום"));
}

// One text serves several keys, and the two location steps keep the word for a place, not a branch.
TEST(HebrewCatalogue, SharedTextsStayTheSame)
{
    // The wording is fixed once as a literal and the sibling keys are compared with the accessor,
    // so a reworded text needs one new literal here and the same change in each sibling.
    const auto he = lookupAppLocalizations({"he"});
    EXPECT_EQ(test::written(he->passRenewed()), s(u"הכרטיס חודש"));
    EXPECT_EQ(test::written(he->passRenewedToast()), he->passRenewed());
    EXPECT_EQ(test::written(he->passRenewedNotice()), he->passRenewed());
    EXPECT_EQ(test::written(he->activateAction()), s(u"הפעלה"));
    EXPECT_EQ(test::written(he->setValidityActivate()), he->activateAction());
    EXPECT_EQ(test::written(he->exit()), s(u"יציאה"));
    EXPECT_EQ(test::written(he->terminalReaderOut()), he->exit());
    EXPECT_EQ(test::written(he->continueLabel()), s(u"המשך"));
    EXPECT_EQ(test::written(he->wizardContinue()), he->continueLabel());
    // Both keys get the same argument, so the sentence around it must match too.
    EXPECT_EQ(he->fieldIsRequired(QStringLiteral("x")), he->editMemberFieldRequired(QStringLiteral("x")));
    EXPECT_EQ(test::written(he->wizardLocationTitle()), s(u"מיקום"));
    EXPECT_EQ(test::written(he->reviewLocationLabel()), s(u"מיקום"));
    EXPECT_EQ(test::written(he->addLocation()), s(u"הוספת סניף"));
    // Option and button labels quoted inside other texts read exactly as the labels themselves.
    const auto quotedLabel = [](const QString& label) { return QStringLiteral("\"%1\"").arg(label); };
    // The label is read from its own accessor and wrapped in straight quotes, so renaming an
    // option without changing the help text that mentions it fails here.
    EXPECT_TRUE(he->infoBodyPassAccess().contains(quotedLabel(he->accessOpen())));
    EXPECT_TRUE(he->infoBodyPassAccess().contains(quotedLabel(he->accessRequireUnlock())));
    EXPECT_TRUE(he->infoBodyWhoCanHold().contains(quotedLabel(he->sharingAnyCustomer())));
    EXPECT_TRUE(he->infoBodyWhoCanHold().contains(quotedLabel(he->sharingOnePerson())));
    EXPECT_TRUE(he->enrollConsentHint().contains(quotedLabel(he->enrollFormButton())));
}

TEST(HebrewCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto he = lookupAppLocalizations({"he"});
    // Holds the keys allowed to have the same text in both languages; a new key whose Hebrew
    // equals the English needs an entry.
    const std::set<std::string> asEnglish{"agreeSuffix",
                                          "aiInstagram",
                                          "barcodeAztec",
                                          "barcodeCode128",
                                          "barcodePdf417",
                                          "cameraHd",
                                          "contentDeepLinkHint",
                                          "croatian",
                                          "dateRange",
                                          "english",
                                          "loyaltyAnalyticsSegmentVip",
                                          "nfc",
                                          "planDurationLabel",
                                          "slovenian",
                                          "smsChannel",
                                          "stripeConnect",
                                          "viber",
                                          "whatsapp",
                                          "wizardAiWalletLabel",
                                          "wizardUploadErrorWithDetail"};
    test::expectOnlyListedKeysReadAsInEnglish(*he, asEnglish);
}

// The save, cancel, OK, copy, close and refresh keys answer the toolkit's own Hebrew labels.
TEST(HebrewCatalogue, ToolkitLabelsMatchTheToolkitTranslation)
{
    auto translator = KitLocalizationsFallback::load({"he"});
    // Ends the test before a null pointer is installed, and the message names the missing file and
    // how to get it.
    ASSERT_NE(translator, nullptr) << "qtbase_he.qm is missing: run scripts/setup";
    // Has to come before the translate() calls below, which search the translators installed at
    // the moment of the call. Installing does not hand over ownership, so the local pointer keeps
    // the translator alive.
    QCoreApplication::installTranslator(translator.get());
    const auto he = lookupAppLocalizations({"he"});
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    const QString ok = QCoreApplication::translate("QPlatformTheme", "OK");
    const QString close = QCoreApplication::translate("QPlatformTheme", "Close");
    // translate() returns its source text when it finds no translation. Without this check a
    // missing entry would make the expected label plain English.
    ASSERT_NE(cancel, QStringLiteral("Cancel"));
    EXPECT_EQ(test::written(he->cancel()), cancel);
    EXPECT_EQ(test::written(he->editMemberCancel()), cancel);
    EXPECT_EQ(test::written(he->dialogCancel()), cancel);
    EXPECT_EQ(test::written(he->designerCancel()), cancel);
    EXPECT_EQ(test::written(he->save()), QCoreApplication::translate("QPlatformTheme", "Save"));
    EXPECT_EQ(test::written(he->ok()), ok);
    // The confirm key carries the toolkit's OK label rather than a word of its own.
    EXPECT_EQ(test::written(he->confirm()), ok);
    EXPECT_EQ(test::written(he->close()), close);
    EXPECT_EQ(test::written(he->networkClose()), close);
    // The source text is part of the lookup key, so it must keep its ampersand. That sign marks
    // the keyboard mnemonic and is removed from the translation before comparing.
    EXPECT_EQ(test::written(he->copy()), QCoreApplication::translate("QWidgetTextControl", "&Copy").remove(u'&'));
    EXPECT_EQ(test::written(he->refresh()), QCoreApplication::translate("QShortcut", "Refresh"));
    // Takes the Hebrew labels out of the application again, so that tests running later in the
    // same process do not see them.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
