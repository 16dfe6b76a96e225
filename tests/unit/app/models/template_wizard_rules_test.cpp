/*
 * Checks the rules behind the template wizard: reward tiers, typed links, website addresses,
 * palette colours, the conditions for publishing and the wording of failures. The functions under
 * test return new values instead of changing their arguments, so calls can be nested and one input
 * reused across checks. Link labels depend on a process-wide locale, which is why those tests go
 * through a fixture.
 */
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/models/template_api_error.h"
#include "app/models/template_wizard_rules.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

std::vector<int> thresholds(const std::vector<RewardTier>& tiers)
{
    std::vector<int> result;
    for (const RewardTier& tier : tiers) {
        result.push_back(tier.threshold);
    }
    return result;
}

// The texts carry the original threshold, so after a move it is still visible where a tier came
// from: a final tier moved from 10 to 6 reads "badge 10" at 6.
std::vector<RewardTier> tiersAt(const std::vector<int>& at)
{
    std::vector<RewardTier> tiers;
    for (int t : at) {
        tiers.push_back({t, QString("badge %1").arg(t), QString("reward %1").arg(t)});
    }
    return tiers;
}

// One test switches the locale to German, so it is put back to English before and after each test.
// texts_ is looked up separately for English and does not follow such a switch.
class TemplateTextRules : public ::testing::Test {
protected:
    void SetUp() override { AppL10n::setLocale(AppLocale("en")); }
    void TearDown() override { AppL10n::setLocale(AppLocale("en")); }
    std::unique_ptr<AppLocalizations> texts_ = lookupAppLocalizations(AppLocale("en"));
};

} // namespace

TEST(RewardTierRules, KeepTheFinalTierAndFillTheSmallestFreeThreshold)
{
    struct Case {
        const char* name;
        std::vector<RewardTier> result;
        std::vector<int> expected;
    };
    // The number after the tiers is the stamp count, and the final tier sits exactly on it. Adding
    // takes the smallest free threshold, so 5, 1, 2, 4 gains 3 and comes out sorted. A card with
    // one stamp has no room below the final tier and gets {1} alone. Removing the final tier is
    // allowed, and that call does not put it back.
    const std::vector<Case> cases = {
        {"final added to nothing", rewardTiersWithFinal({}, 8), {8}},
        {"final added and sorted", rewardTiersWithFinal(tiersAt({4, 2}), 5), {2, 4, 5}},
        {"gap filled", addRewardTier(tiersAt({5, 1, 2, 4}), 5), {1, 2, 3, 4, 5}},
        {"full card unchanged", addRewardTier(tiersAt({1, 2, 3, 4, 5}), 5), {1, 2, 3, 4, 5}},
        {"one stamp never gets an intermediate", addRewardTier({}, 1), {1}},
        {"removal", removeRewardTier(tiersAt({2, 5}), 5, 2), {5}},
        {"removing the final tier", removeRewardTier(tiersAt({2, 5}), 5, 5), {2}},
        {"threshold moved", updateRewardTier(tiersAt({2, 5}), 5, 2, {.newThreshold = 4}), {4, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thresholds(c.result), c.expected) << c.name;
    }
    const auto added = addRewardTier(tiersAt({1, 2, 4, 5}), 5);
    // The added tier starts with empty texts and lands at its sorted place, third in the list.
    EXPECT_EQ(added[2], (RewardTier{3, "", ""}));
    // There is no tier at 6 yet, but 6 is the stamp count, so the final tier is created first and
    // then edited.
    const auto edited = updateRewardTier({}, 6, 6, {.badgeText = QString("Free")});
    EXPECT_EQ(edited, (std::vector<RewardTier>{{6, "Free", ""}}));
}

TEST(RewardTierRules, CountOnlyIntermediateTiersTowardsTheLimit)
{
    struct Case {
        std::vector<int> at;
        int n;
        bool expected;
    };
    // A card with n stamps has n - 1 places below the final tier. With 1, 2, 3 and 5 on a
    // five-stamp card, 4 is still free. The two-stamp card with a tier at 2 can still take one at
    // 1, and a one-stamp card can take none.
    for (const Case& c : {Case{{1, 2, 3, 5}, 5, true}, Case{{1, 2, 3, 4, 5}, 5, false}, Case{{2}, 2, true},
                          Case{{1, 2}, 2, false}, Case{{}, 1, false}, Case{{1}, 1, false}}) {
        EXPECT_EQ(canAddRewardTier(tiersAt(c.at), c.n), c.expected) << c.n << " with " << c.at.size();
    }
}

TEST(RewardTierRules, MoveTheFinalRewardWithTheStampCount)
{
    TemplateDraft draft;
    draft.stampCount = 10;
    draft.rewardTiers = tiersAt({3, 7, 10});
    // Going from 10 to 6 drops the tier at 7, which no longer fits, and moves the final reward to
    // 6 with its texts. The tier at 3 is untouched.
    const TemplateDraft shorter = withStampCount(draft, 6);
    EXPECT_EQ(shorter.stampCount, 6);
    EXPECT_EQ(shorter.rewardTiers, (std::vector<RewardTier>{{3, "badge 3", "reward 3"}, {6, "badge 10", "reward 10"}}));

    draft.rewardTiers.clear();
    // A draft without rewards stays without them; changing the count does not invent a final tier.
    EXPECT_TRUE(withStampCount(draft, 6).rewardTiers.empty());
    // Here some tiers exist but none at the old count of 5, so an empty final tier is added at 8.
    EXPECT_EQ(resyncRewardTiers(tiersAt({2}), 5, 8),
              (std::vector<RewardTier>{{2, "badge 2", "reward 2"}, {8, "", ""}}));
}

TEST_F(TemplateTextRules, DetectsTheKindOfATypedLink)
{
    struct Case {
        const char* text;
        PassLinkKind kind;
    };
    const std::vector<Case> cases = {
        {"", PassLinkKind::text},
        {"hello@bean.example", PassLinkKind::mail},
        {"+49 30 1234 567", PassLinkKind::tel},
        {"(030) 123-456", PassLinkKind::tel},
        {"12345", PassLinkKind::text},
        {"bean.example", PassLinkKind::web},
        {"www.bean.example/menu", PassLinkKind::web},
        {"BEAN.EXAMPLE", PassLinkKind::web},
        {"http://bean", PassLinkKind::web},
        {"@beanthere", PassLinkKind::web},
        {"bean.e", PassLinkKind::text},
        {"Main Street, Berlin", PassLinkKind::map},
        {"12 Main Street", PassLinkKind::map},
        {"Open daily", PassLinkKind::text},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detectLinkType(c.text).kind, c.kind) << c.text;
    }
    // Surrounding spaces do not prevent the match.
    const DetectedLink phone = detectLinkType("  +49 30 1234 567 ");
    EXPECT_EQ(phone.typeId, "link-tel");
    EXPECT_EQ(phone.scheme, "tel:");
    EXPECT_EQ(phone.label, "Call");
    EXPECT_EQ(detectLinkType("x").scheme, "");
}

TEST_F(TemplateTextRules, LooksUpLinkLabelsInTheCurrentLanguageOnEveryCall)
{
    const QString english = detectLinkType("bean.example").label;
    AppL10n::setLocale(AppLocale("de"));
    const QString german = detectLinkType("bean.example").label;
    EXPECT_EQ(english, "Website");
    // The expected label comes from the German texts themselves, so a changed translation does not
    // break this test. A label cached from the first call would.
    EXPECT_EQ(german, lookupAppLocalizations(AppLocale("de"))->linkLabelWebsite());
    EXPECT_EQ(addWizardLink({}, "hello@bean.example")[0].label, lookupAppLocalizations(AppLocale("de"))->email());
}

TEST_F(TemplateTextRules, EditsLinksWithTheirDetectedOrChosenKind)
{
    const auto links = addWizardLink(addWizardLink({}, "  bean.example "), "Open daily");
    EXPECT_EQ(links[0], (WizardLink{"bean.example", "link-web", "https://", "Website"}));
    // Blank input adds no link, so the list keeps its two entries.
    EXPECT_EQ(addWizardLink(links, "   ").size(), 2u);
    EXPECT_EQ(removeWizardLink(links, 0), (std::vector<WizardLink>{links[1]}));

    // Text is followed by web, and value and position stay while type, scheme and label are
    // replaced together.
    const auto cycled = cycleWizardLinkKind(links, 1);
    EXPECT_EQ(cycled[1], (WizardLink{"Open daily", "link-web", "https://", "Website"}));
    EXPECT_EQ(cycled[0], links[0]);
    // A type id the rules do not know counts as text, so cycling it also leads to web.
    const std::vector<WizardLink> unknown = {{"x", "link-fax", "", "Own label"}};
    EXPECT_EQ(linkKindOf(unknown[0]), PassLinkKind::text);
    EXPECT_EQ(cycleWizardLinkKind(unknown, 0)[0].typeId, "link-web");
    // Two steps from web reach mail. The value is not checked against the new kind, so a website
    // can be marked as mail.
    EXPECT_EQ(cycleWizardLinkKind(cycleWizardLinkKind(links, 0), 0)[0],
              (WizardLink{"bean.example", "link-mail", "mailto:", "Email"}));
    EXPECT_EQ(setWizardLinkKind(links, 0, PassLinkKind::map)[0],
              (WizardLink{"bean.example", "link-map", "geo:", "Directions"}));
}

TEST(WebsiteRules, NormalizesOnlyDottedHttpHosts)
{
    struct Case {
        const char* text;
        std::optional<QString> expected;
    };
    // A missing scheme becomes https, while a given http is kept along with path and query. Scheme
    // and host are lower-cased. Other schemes, hosts without an inner dot, a leading dot, spaces
    // inside the host and blank text give no address at all.
    const std::vector<Case> cases = {
        {"  bean.example  ", QString("https://bean.example")},
        {"http://bean.example/menu?x=1", QString("http://bean.example/menu?x=1")},
        {"HTTPS://Bean.Example", QString("https://bean.example")},
        {"ftp://bean.example", std::nullopt},
        {"localhost", std::nullopt},
        {"https://.bean.example", std::nullopt},
        {"   ", std::nullopt},
        {"https://bean example.com", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalizeWebsiteUrl(c.text), c.expected) << c.text;
    }
}

TEST(PaletteRules, AcceptsTheSwatchesInAnyCaseOnly)
{
    EXPECT_EQ(paletteColors().size(), 14u);
    EXPECT_TRUE(isPaletteColor("#D6322D"));
    EXPECT_TRUE(isPaletteColor("#ffffff"));
    // One digit away from a swatch is not close enough, and the leading # is required.
    EXPECT_FALSE(isPaletteColor("#d6322e"));
    EXPECT_FALSE(isPaletteColor("d6322d"));
}

TEST(PublishRules, ChecksTheNameAndLocationAndRecordsTheCreatedTemplate)
{
    TemplateDraft draft;
    EXPECT_FALSE(templateDraftCanCreate(draft.copyWith({.name = QString("   ")})));
    EXPECT_TRUE(templateDraftCanCreate(draft.copyWith({.name = QString(" Bean ")})));
    EXPECT_FALSE(shouldSaveDraftLocation(draft));
    // A name is enough here because a new draft starts with its location confirmed. A draft read
    // from an AI design starts unconfirmed and would not pass until that changes.
    EXPECT_TRUE(shouldSaveDraftLocation(draft.copyWith({.locationName = QString("Mitte")})));
    EXPECT_FALSE(
        shouldSaveDraftLocation(draft.copyWith({.locationName = QString("Mitte"), .locationConfirmed = false})));

    draft.name = "Bean";
    const TemplateRecord record = createdTemplateRecord(draft, "tpl-1", "acct-9");
    EXPECT_EQ(templateText(record, "id"), QString("tpl-1"));
    EXPECT_EQ(templateText(record, "userId"), QString("acct-9"));
    EXPECT_EQ(templateText(record, "type"), QString("loyalty"));
    // The pass is stored as JSON text, not as a nested map, so a reader has to parse it.
    EXPECT_EQ(templateText(record, "pass"), QString::fromStdString(toText(draft.buildPassJson())));

    TemplateDraft current;
    current.enrollPresetId = "dark";
    current.enroll.title = "Join us";
    // Accepting a design replaces the template's own content but carries the current enrolment
    // settings over, since the design knows nothing about them.
    const TemplateDraft accepted = acceptAiDesign(current, TemplateDraft::fromAiDesign({.name = "AI"}));
    EXPECT_EQ(accepted.name, "AI");
    EXPECT_EQ(accepted.enrollPresetId, "dark");
    EXPECT_EQ(accepted.enroll.title, QString("Join us"));
}

TEST_F(TemplateTextRules, WordsCreateAndUploadFailures)
{
    // Exception pointers keep the real type of each error in one table. Storing them as
    // std::exception would cut off the status and body that the wording depends on.
    struct Case {
        const char* name;
        std::exception_ptr error;
        QString create;
        QString upload;
    };
    const QString upload = texts_->designUploadFailed();
    // Creation quotes the server just for an invalid request with a readable error, trimmed to
    // "Name taken"; the 503 with "down" gets the general server text. Upload quotes whatever came
    // back: the error field if it has text, otherwise the raw body, which gives empty brackets for
    // an empty one. An error that is not from the API adds no brackets.
    const std::vector<Case> cases = {
        {"invalid with a padded error",
         std::make_exception_ptr(TemplateApiException(400, R"({"error":"  Name taken "})")),
         texts_->wizardCreateFailedInvalid("Name taken"), upload + " (Name taken)"},
        {"400 without JSON", std::make_exception_ptr(TemplateApiException(400, "Bad Request")),
         texts_->wizardCreateFailedServer(), upload + " (Bad Request)"},
        {"blank error text", std::make_exception_ptr(TemplateApiException(422, R"({"error":"  "})")),
         texts_->wizardCreateFailedServer(), upload + R"( ({"error":"  "}))"},
        {"server failure", std::make_exception_ptr(TemplateApiException(503, R"({"error":"down"})")),
         texts_->wizardCreateFailedServer(), upload + " (down)"},
        {"too large", std::make_exception_ptr(TemplateApiException(413, "Too large")),
         texts_->wizardCreateFailedServer(), upload + " (Too large)"},
        {"refused", std::make_exception_ptr(TemplateApiException(403, "")), texts_->wizardNoCreatePermission(),
         upload + " ()"},
        {"network", std::make_exception_ptr(std::runtime_error("offline")), texts_->wizardCreateFailed(), upload},
    };
    for (const Case& c : cases) {
        // Rethrowing and catching by reference hands the functions the original object, so they
        // can still tell an API error from another one.
        try {
            std::rethrow_exception(c.error);
        } catch (const std::exception& error) {
            EXPECT_EQ(templateCreateFailureMessage(*texts_, error), c.create) << c.name;
            EXPECT_EQ(templateUploadFailureMessage(*texts_, error), c.upload) << c.name;
        }
    }
    // The table takes its expected texts from the same source as the code, so one sentence is
    // spelled out to check that the detail is really inserted.
    EXPECT_EQ(texts_->wizardCreateFailedInvalid("Name taken"), "We couldn't create the template: Name taken");
    // The purpose is not simply built from the image's name: the banner is uploaded as
    // template_hero.
    EXPECT_EQ(uploadPurposeFor("banner"), "template_hero");
    EXPECT_EQ(uploadPurposeFor("stamp"), "template_stamp");
}
