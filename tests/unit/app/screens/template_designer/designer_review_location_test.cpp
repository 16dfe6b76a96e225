/*
 * Checks two text rules of the designer's last steps: the sentence that tells what publishing does
 * with the location, and the search for the first sign-up link that is no web address. Both work
 * on plain draft and config values, with the English catalogue supplying the wording.
 */
#include "app/l10n/app_locale.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/template_designer/steps/designer_enroll_links.h"
#include "app/screens/templates/template_review_texts.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

struct LocationCase {
    const char* name;
    std::optional<double> lat;
    bool confirmed;
    bool trigger;
    const char* shown;
};

} // namespace

TEST(DesignerReviewLocation, SaysWhatPublishingDoesWithTheLocation)
{
    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    // A name without coordinates counts only once confirmed, and then notifications read as off
    // even with the trigger set. Coordinates count without confirmation, and with a blank name
    // they give "Location captured".
    const LocationCase cases[] = {
        {"", std::nullopt, true, false, "Not added"},
        {"  ", std::nullopt, true, true, "Not added"},
        {"Kavana Ilica", std::nullopt, false, false, "Not added"},
        // Typed without a suggestion: saved, but the pass carries no place to notify near.
        {" Kavana Ilica ", std::nullopt, true, true, "Kavana Ilica · notifications off"},
        {"Kavana Ilica", 45.81, false, true, "Kavana Ilica · notifications on"},
        {"", 45.81, true, false, "Location captured · notifications off"},
    };
    for (const LocationCase& c : cases) {
        TemplateDraft draft;
        draft.locationName = QString::fromUtf8(c.name);
        draft.lat = c.lat;
        // Latitude and longitude are set or left out together, so no case has half a position.
        draft.lng = c.lat ? std::optional<double>(15.97) : std::nullopt;
        draft.locationConfirmed = c.confirmed;
        draft.addLocationTrigger = c.trigger;
        EXPECT_EQ(designerReviewLocationText(*texts, draft), QString::fromUtf8(c.shown)) << c.name << c.shown;
    }
}

TEST(DesignerEnrollLinks, TheFirstTypedLinkThatIsNoWebAddressIsNamed)
{
    EnrollConfig config;
    EXPECT_FALSE(invalidEnrollLinkField(config));
    config.privacyUrl = QStringLiteral("  ");
    config.termsUrl = QStringLiteral("cafe.example/terms");
    // A blank link is skipped, and an address without a scheme is accepted.
    EXPECT_FALSE(invalidEnrollLinkField(config));
    config.programUrl = QStringLiteral("how it works");
    EXPECT_EQ(invalidEnrollLinkField(config), QStringLiteral("enroll-program-url-field"));
    // The program link is still wrong here, so this also fixes the order: terms are checked before
    // it.
    config.termsUrl = QStringLiteral("javascript:alert(1)");
    EXPECT_EQ(invalidEnrollLinkField(config), QStringLiteral("enroll-terms-field"));
}
