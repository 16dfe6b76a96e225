/*
 * Pins the English catalogue's wording: count-dependent messages, messages with inserted
 * parameters, and fixed texts. The plural test is driven by a table whose rows pair a call into
 * the catalogue with the texts expected at 0, at 1 and at larger counts, and one loop walks the
 * rows. The other two tests call the catalogue directly and compare whole strings or, for two
 * longer texts, a fragment. Each test looks up its own English object, so no state passes between
 * them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/l10n/app_localizations.h"

namespace merovin {
namespace {

// One row of the plural table. The texts are pointers to UTF-8 literals that are decoded to
// QString when compared; key labels a failure and is not used to look a message up.
struct PluralSample {
    const char* key;
    // Receives just the catalogue and the count, so a message with further arguments fixes those
    // inside its lambda. visitsIn, for example, gets n plus a nested visitsPeriodDays(30), which
    // supplies the "30 days" in its text.
    std::function<QString(const AppLocalizations&, qint64)> call;
    // Kept apart from other because a message may word zero in its own way: reviewBackLinksCount
    // gives "No links added", not "0 links".
    const char* atZero;
    const char* atOne;
    const char* other; // %1 is the count
};

TEST(EnglishCatalogue, PluralMessagesAtZeroOneTwoFiveAndTwentyOne)
{
    const auto en = lookupAppLocalizations({"en"});
    // In the stampProgress row the second argument varies and the first stays 0, since the noun
    // follows the total: "0 of 1 stamp", but "0 of 5 stamps".
    const PluralSample samples[] = {
        {"daysLeft", [](auto& l, qint64 n) { return l.daysLeft(n); }, "0 days left", "1 day left", "%1 days left"},
        {"expiredDaysAgo", [](auto& l, qint64 n) { return l.expiredDaysAgo(n); }, "Expired 0 days ago",
         "Expired 1 day ago", "Expired %1 days ago"},
        {"stampRewardsToRedeem", [](auto& l, qint64 n) { return l.stampRewardsToRedeem(n); }, "0 rewards to redeem",
         "1 reward to redeem", "%1 rewards to redeem"},
        {"visitsIn", [](auto& l, qint64 n) { return l.visitsIn(n, l.visitsPeriodDays(30)); }, "0 visits in 30 days",
         "1 visit in 30 days", "%1 visits in 30 days"},
        {"wizardAiFoundImages", [](auto& l, qint64 n) { return l.wizardAiFoundImages(QStringLiteral("Cafe"), n); },
         "Cafe \u2014 found 0 images to work with.", "Cafe \u2014 found 1 image to work with.",
         "Cafe \u2014 found %1 images to work with."},
        {"wizardAiPagesAvailable", [](auto& l, qint64 n) { return l.wizardAiPagesAvailable(n); }, "0 Pages available",
         "1 Page available", "%1 Pages available"},
        {"reviewBackLinksCount", [](auto& l, qint64 n) { return l.reviewBackLinksCount(n); }, "No links added",
         "1 link", "%1 links"},
        {"loyaltyAnalyticsVisitCount", [](auto& l, qint64 n) { return l.loyaltyAnalyticsVisitCount(n); }, "0 visits",
         "1 visit", "%1 visits"},
        {"audienceClauseDaysAgo",
         [](auto& l, qint64 n) {
             // The second parameter is a QVariant, so the word is wrapped explicitly; it lands
             // between the name and the count, as in "Last scan is 5 days ago".
             return l.audienceClauseDaysAgo(QStringLiteral("Last scan"), QVariant(QStringLiteral("is")), n);
         },
         "Last scan is 0 days ago", "Last scan is 1 day ago", "Last scan is %1 days ago"},
        {"audienceClauseDaysFromNow",
         [](auto& l, qint64 n) {
             return l.audienceClauseDaysFromNow(QStringLiteral("Expiry"), QVariant(QStringLiteral("before")), n);
         },
         "Expiry before 0 days from now", "Expiry before 1 day from now", "Expiry before %1 days from now"},
        {"audienceRuleCount", [](auto& l, qint64 n) { return l.audienceRuleCount(n); }, "0 audience rules",
         "1 audience rule", "%1 audience rules"},
        {"audienceSummaryWithCount",
         [](auto& l, qint64 n) { return l.audienceSummaryWithCount(QStringLiteral("All members"), n); },
         "All members \u00B7 ~0 people", "All members \u00B7 ~1 person", "All members \u00B7 ~%1 people"},
        {"campaignSummaryDaysAfterBirthday", [](auto& l, qint64 n) { return l.campaignSummaryDaysAfterBirthday(n); },
         "0 days after birthday", "1 day after birthday", "%1 days after birthday"},
        {"campaignSummaryDaysAfterExpiry", [](auto& l, qint64 n) { return l.campaignSummaryDaysAfterExpiry(n); },
         "0 days after expiry", "1 day after expiry", "%1 days after expiry"},
        {"campaignSummaryDaysBeforeBirthday", [](auto& l, qint64 n) { return l.campaignSummaryDaysBeforeBirthday(n); },
         "0 days before birthday", "1 day before birthday", "%1 days before birthday"},
        {"campaignSummaryDaysBeforeExpiry", [](auto& l, qint64 n) { return l.campaignSummaryDaysBeforeExpiry(n); },
         "0 days before expiry", "1 day before expiry", "%1 days before expiry"},
        {"testPhoneMaxNumbers", [](auto& l, qint64 n) { return l.testPhoneMaxNumbers(n); }, "Up to 0 numbers",
         "Up to 1 number", "Up to %1 numbers"},
        {"triggerDaysBefore", [](auto& l, qint64 n) { return l.triggerDaysBefore(n); }, "0 days before", "1 day before",
         "%1 days before"},
        {"terminalCount", [](auto& l, qint64 n) { return l.terminalCount(n); }, "0 terminals", "1 terminal",
         "%1 terminals"},
        {"validForDays", [](auto& l, qint64 n) { return l.validForDays(n); }, "0 days", "1 day", "%1 days"},
        {"validForWeeks", [](auto& l, qint64 n) { return l.validForWeeks(n); }, "0 weeks", "1 week", "%1 weeks"},
        {"validForMonths", [](auto& l, qint64 n) { return l.validForMonths(n); }, "0 months", "1 month", "%1 months"},
        {"validForYears", [](auto& l, qint64 n) { return l.validForYears(n); }, "0 years", "1 year", "%1 years"},
        {"visitsPeriodDays", [](auto& l, qint64 n) { return l.visitsPeriodDays(n); }, "0 days", "1 day", "%1 days"},
        {"visitsPeriodWeeks", [](auto& l, qint64 n) { return l.visitsPeriodWeeks(n); }, "0 weeks", "1 week",
         "%1 weeks"},
        {"visitsPeriodMonths", [](auto& l, qint64 n) { return l.visitsPeriodMonths(n); }, "0 months", "1 month",
         "%1 months"},
        {"visitsPeriodYears", [](auto& l, qint64 n) { return l.visitsPeriodYears(n); }, "0 years", "1 year",
         "%1 years"},
        {"certificateExpiresInDays", [](auto& l, qint64 n) { return l.certificateExpiresInDays(n); },
         "Certificate expires in 0 days", "Certificate expires in 1 day", "Certificate expires in %1 days"},
        {"passFrozenForDays", [](auto& l, qint64 n) { return l.passFrozenForDays(n); }, "Pass frozen for 0 days",
         "Pass frozen for 1 day", "Pass frozen for %1 days"},
        {"permissionsCount", [](auto& l, qint64 n) { return l.permissionsCount(n); }, "0 permissions", "1 permission",
         "%1 permissions"},
        {"renewalsResetAfterArrivals", [](auto& l, qint64 n) { return l.renewalsResetAfterArrivals(n); },
         "Renewals Reset After 0 Arrivals", "Renewals Reset After 1 Arrival", "Renewals Reset After %1 Arrivals"},
        {"stampProgress", [](auto& l, qint64 n) { return l.stampProgress(0, n); }, "0 of 0 stamps", "0 of 1 stamp",
         "0 of %1 stamps"},
    };
    // Guards the size of the table: adding or dropping a row without changing 32 fails here. It
    // counts rows, not the catalogue's messages, so a new plural message needs its row and this
    // number updated by hand.
    EXPECT_EQ(std::size(samples), 32u) << "every plural message of the English catalogue";
    for (const auto& s : samples) {
        EXPECT_EQ(s.call(*en, 0), QString::fromUtf8(s.atZero)) << s.key;
        EXPECT_EQ(s.call(*en, 1), QString::fromUtf8(s.atOne)) << s.key;
        // English uses one text for 2, 5 and 21. The 21 matters because some languages, Croatian
        // and Russian among them, put it in the same category as 1; here daysLeft(21) must give
        // "21 days left". The count replaces %1 in the expected text.
        for (qint64 n : {2, 5, 21})
            EXPECT_EQ(s.call(*en, n), QString::fromUtf8(s.other).arg(n)) << s.key << " " << n;
    }
}

TEST(EnglishCatalogue, MessagesInsertTheirParametersInOrder)
{
    const auto en = lookupAppLocalizations({"en"});
    EXPECT_EQ(en->requestFailedWithDetail(404, QStringLiteral("Not found")), "Request failed (404): Not found");
    EXPECT_EQ(en->wizardStepOf(2, 5), "Step 2 of 5");
    // A negative number is neither clamped nor stripped of its sign.
    EXPECT_EQ(en->networkTimeAgoMinutes(-3), "-3m ago");
    EXPECT_EQ(en->appVersion(QVariant(QStringLiteral("1.2.0"))), "Version 1.2.0");
    // One finished message serves as the argument of another: validForMonths(3) yields "3 months",
    // which then goes inside the brackets.
    EXPECT_EQ(en->planDurationLabel(QVariant(QStringLiteral("Gold")), en->validForMonths(3)), "Gold (3 months)");
    // The single argument appears twice in this sentence, so both places must be filled with it.
    EXPECT_EQ(en->disconnectStripeConfirmation(QStringLiteral("live")),
              "Are you sure you want to disconnect your Stripe live mode account? You will no longer be able to "
              "accept payments in live mode until you reconnect.");
    // The quotation marks belong to the message, not to the argument.
    EXPECT_EQ(
        en->deleteCompanyConfirmation(QStringLiteral("Acme")),
        "Are you sure you want to delete \"Acme\"? This action cannot be undone and will remove all associated data.");
    // The line breaks are part of the text and leave a gap ahead of the version and time.
    EXPECT_EQ(en->reportAiContentEmailBody(QVariant(QStringLiteral("1.0")), QStringLiteral("12:00")),
              "Describe what was wrong with the generated design:\n\n\nApp version: 1.0\nTime: 12:00");
    // The count comes first and the reason last, inside the brackets. fromUtf8 decodes the dash
    // and the ellipsis, which take several bytes each.
    EXPECT_EQ(en->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              QString::fromUtf8("Pass check failed 3 times in a row \u2014 reconnecting\u2026 (timeout)"));
    EXPECT_EQ(en->errorLoadingItemData(QStringLiteral("member")), "Error loading member data");
}

TEST(EnglishCatalogue, PlainTextsAreReturnedExactly)
{
    const auto en = lookupAppLocalizations({"en"});
    EXPECT_EQ(en->cancel(), "Cancel");
    EXPECT_EQ(en->loggingOut(), "Logging out...");
    // The blanks on both sides are part of the text; an edit of the catalogue that trims them
    // fails here.
    EXPECT_EQ(en->agreeAnd(), " and ");
    EXPECT_EQ(en->agreeSuffix(), "");
    // Just the presence of a line break is checked, so the wording can change without touching
    // this test.
    EXPECT_TRUE(en->networkImportanceInfo().contains(u'\n'));
    // Compares the start of the text up to the scheme and leaves the address itself unpinned.
    EXPECT_TRUE(en->updateManualDownloadHint().startsWith("You can also download the latest version from http"));
    // Keys that share another key's texts.
    EXPECT_EQ(en->cancel(), en->editMemberCancel());
    // The trailing underscore is needed because delete is a C++ keyword.
    EXPECT_EQ(en->delete_(), en->deleteLink());
    // Both sides get the same argument, so any difference would come from the patterns.
    EXPECT_EQ(en->passFormExpiresOn(QVariant(QStringLiteral("today"))),
              en->expiresOn(QVariant(QStringLiteral("today"))));
    EXPECT_EQ(en->nameLabel(), "Name");
    EXPECT_EQ(en->startDateLabel(), "Start date");
    EXPECT_EQ(en->errorUnfreezingPass(QStringLiteral("x")), "Error unfreezing pass: x");
}

} // namespace
} // namespace merovin
