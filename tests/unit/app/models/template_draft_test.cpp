/*
 * Checks how a template draft becomes the JSON of a pass and the bodies sent to the server, and
 * how a draft is read from an AI design. Two fixtures feed most tests: a hand-filled café draft
 * with no design behind it, and an AI draft whose unmodelled keys have to survive into the pass.
 * The larger results are compared as serialized text, so the order of keys counts as much as their
 * values. Variants come from copyWith or from editing a local draft, so one test cannot affect
 * another.
 */
#include "app/models/template_api_error.h"
#include "app/models/template_draft.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

// Field descriptors as the pass design writes them.
const std::string kMember = R"({"fieldValue":"accountName","id":"accountName","label":"Member name",)"
                            R"("googleId":"object.accountName","name":"Member name"})";
const std::string kPoints = R"({"fieldValue":"balance","id":"balance","label":"Points",)"
                            R"("googleId":"object.loyaltyPoints.balance","name":"Loyalty points"})";
// Stamps read the secondary balance and points the primary one, so a card with both can show the
// two side by side.
const std::string kStamps = R"({"fieldValue":"rewards","id":"rewards","label":"Stamps",)"
                            R"("googleId":"object.secondaryLoyaltyPoints.balance","name":"Reward points"})";

// The draft carries stamps, tiers and links whatever subtype is asked for, so a test can see which
// of them the pass leaves out. Background, barcode and text colour settings are not set here;
// their values in kCafeHead are the defaults of a new draft.
TemplateDraft cafeDraft(LoyaltySubtype subtype)
{
    TemplateDraft draft;
    draft.name = "Bean card";
    draft.issuerName = "Bean There";
    draft.subtype = subtype;
    draft.stampCount = 6;
    draft.logoIsWide = false;
    draft.hero = WizardImage{std::nullopt, QString("file-hero"), QString("https://cdn.example/hero.png")};
    draft.logo = WizardImage{QString("asset://logo"), std::nullopt, QString("asset://logo")};
    draft.stamp = WizardImage{QString("asset://cup"), std::nullopt, QString("asset://cup")};
    draft.rewardTiers = {{3, "Cookie", "A free cookie"}, {6, "Coffee", "A free coffee"}};
    // Each link holds the value, type id, scheme and label, in that order. Swapping two of them
    // still compiles, because all four are text.
    draft.links = {{"bean.example", "link-web", "https://", "Website"},
                   {"+1 555 010 2030", "link-tel", "tel:", "Call"},
                   {"Open daily", "link-text", "", "Info"}};
    return draft;
}

// The draft sets no artwork, so the pass repeats the hero's file id there. Link ids are numbered
// from 1 by position: the second link becomes info_2.
const std::string kCafeHead =
    R"({"issuerName":"Bean There","backgroundColor":"#d6322d","adjustTextColor":true,"barcode":true,)"
    R"("barcodeType":"qrcode","logoIsWide":false,"hideTitle":false,"hero":{"fileId":"file-hero"},)"
    R"("artwork":{"fileId":"file-hero"},"logo":{"preview":"asset://logo"},"linkRows":[)"
    R"({"fieldValue":"custom","id":"info_1","label":"Website","value":"bean.example","typeId":"link-web","scheme":"https://"},)"
    R"({"fieldValue":"custom","id":"info_2","label":"Call","value":"+1 555 010 2030","typeId":"link-tel","scheme":"tel:"},)"
    R"({"fieldValue":"custom","id":"info_3","label":"Info","value":"Open daily","typeId":"link-text","scheme":""}],)";
// A points card omits this whole part, although the draft still holds six stamps and two tiers.
const std::string kCafeStampTail =
    R"("stampCount":6,"rewardTiers":[{"threshold":3,"badgeText":"Cookie","rewardDescription":"A free cookie"},)"
    R"({"threshold":6,"badgeText":"Coffee","rewardDescription":"A free coffee"}],"stamp":{"preview":"asset://cup"},)";

// An AI result with its own text colours, keys the draft does not model and keys it omits when empty.
Json aiDesign()
{
    // Several values are deliberately unusable: a stampCount of 2.5 is not a whole number, and two
    // of the three link rows have a blank or absent value. The surviving row is trimmed, so " Site
    // " becomes "Site".
    return Json::parse(
        R"({"backgroundColor":"#D6322D","adjustTextColor":false,"textColor":"#FFFFFF","labelColor":"#FFE0B2",)"
        R"("foregroundColor":"#000000","header":"Bean","aiOnly":7,"issuerName":"AI issuer",)"
        R"("linkRows":[{"value":"  bean.example ","label":" Site "},{"value":"  "},{"label":"no value"}],)"
        R"("useStampCollection":true,"stampCount":2.5,"rewardTiers":[{"threshold":8}],"logo":{"preview":"asset://ai-logo"}})");
}

TemplateDraft aiDraft()
{
    AiDesignSource source;
    // The design's logo already has an asset preview, and that one wins over this address.
    source.previews = {{"logo", "https://cdn.example/ai-logo.png"}};
    // This issuer replaces the design's own "AI issuer" in the pass.
    source.issuerName = "Bean There";
    source.name = "AI card";
    source.design = aiDesign();
    source.type = "loyalty";
    return TemplateDraft::fromAiDesign(source);
}

} // namespace

TEST(TemplateDraftPassJson, WritesEachSubtypeInItsKeyOrder)
{
    // The string ends with the brace that closes the pass, so it has to come last in an expected
    // text.
    const std::string rowsOne = R"("rows":[[)" + kMember + "]]}";
    struct Case {
        LoyaltySubtype subtype;
        std::string expected;
    };
    // Points or stamps alone go in the top row, with the member name below. With both, points stay
    // on top and the stamps join the member row, separated by an empty object.
    const std::vector<Case> cases = {
        {LoyaltySubtype::points, kCafeHead + R"("useStampCollection":false,"topRow":[)" + kPoints + "]," + rowsOne},
        {LoyaltySubtype::stamps,
         kCafeHead + R"("useStampCollection":true,)" + kCafeStampTail + R"("topRow":[)" + kStamps + "]," + rowsOne},
        {LoyaltySubtype::both, kCafeHead + R"("useStampCollection":true,)" + kCafeStampTail + R"("topRow":[)" +
                                   kPoints + R"(],"rows":[[)" + kMember + ",{}," + kStamps + "]]}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toText(cafeDraft(c.subtype).buildPassJson()), c.expected) << static_cast<int>(c.subtype);
    }
}

TEST(TemplateDraftPassJson, LeavesOutTheIssuerAndKeepsItsOwnArtworkOverTheHero)
{
    TemplateDraft draft = cafeDraft(LoyaltySubtype::stamps);
    draft.issuerName.clear();
    // Artwork falls back to the hero when it is unset, so it gets a different image here to show
    // that the two keys are then written independently.
    draft.artwork = WizardImage{QString("asset://art"), std::nullopt, QString("asset://art")};
    draft.links.clear();
    draft.rewardTiers.clear();
    const Json pass = draft.buildPassJson();
    // Empty text and empty lists leave their keys out instead of being written as "" or []. The
    // subtype is stamps, so the absent rewardTiers comes from the cleared list and not from the
    // kind of card.
    EXPECT_FALSE(pass.contains("issuerName"));
    EXPECT_FALSE(pass.contains("linkRows"));
    EXPECT_FALSE(pass.contains("rewardTiers"));
    EXPECT_EQ(toText(pass["artwork"]), R"({"preview":"asset://art"})");
    EXPECT_EQ(toText(pass["hero"]), R"({"fileId":"file-hero"})");
}

TEST(TemplateDraftAiMerge, KeepsAiTextColoursOnlyWhileTheBackgroundIsTheAiOne)
{
    const TemplateDraft draft = aiDraft();
    const std::string links =
        R"("linkRows":[{"fieldValue":"custom","id":"info_1","label":"Site","value":"bean.example",)"
        R"("typeId":"link-web","scheme":"https://"}],)";
    // Keys kept from the design, such as aiOnly and logo, hold their place at the front.
    // issuerName and stampCount are written after them, although the design lists both before its
    // logo. The design's header and foregroundColor do not reach the pass.
    const std::string common = R"("aiOnly":7,"useStampCollection":true,"logo":{"preview":"asset://ai-logo"},)"
                               R"("issuerName":"Bean There","barcode":true,"barcodeType":"qrcode","logoIsWide":false,)"
                               R"("hideTitle":false,)";
    const std::string tail = R"("stampCount":8,"topRow":[)" + kStamps + R"(],"rows":[[)" + kMember + "]]}";
    struct Case {
        const char* name;
        TemplateDraft draft;
        std::string expected;
    };
    // The AI's text colours were chosen for its own background, which the draft remembers as
    // #D6322D. The comparison ignores case, so #d6322d keeps them, while #0277bd drops both and
    // turns adjusting on again. An empty link list is a given value, not an omitted one: it
    // removes linkRows instead of bringing the design's rows back.
    const std::vector<Case> cases = {
        {"background equal but for case", draft.copyWith({.backgroundColor = QString("#d6322d")}),
         R"({"backgroundColor":"#d6322d","adjustTextColor":false,"textColor":"#FFFFFF","labelColor":"#FFE0B2",)" +
             common + links + tail},
        {"background changed", draft.copyWith({.backgroundColor = QString("#0277bd")}),
         R"({"backgroundColor":"#0277bd","adjustTextColor":true,)" + common + links + tail},
        {"every link deleted", draft.copyWith({.links = std::vector<WizardLink>{}}),
         R"({"backgroundColor":"#D6322D","adjustTextColor":false,"textColor":"#FFFFFF","labelColor":"#FFE0B2",)" +
             common + tail},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toText(c.draft.buildPassJson()), c.expected) << c.name;
    }
}

TEST(TemplateDraftAiMerge, DropsAiTextColoursUnlessTheAiTurnedAdjustingOff)
{
    // In a merge patch null deletes the key, so the second change tests an absent adjustTextColor
    // and the third an absent labelColor. In the third case adjusting is still false, but one
    // colour without the other is not enough, so textColor goes too.
    for (const char* change :
         {R"({"adjustTextColor":true})", R"({"adjustTextColor":null})", R"({"labelColor":null})"}) {
        Json design = aiDesign();
        design.merge_patch(Json::parse(change));
        AiDesignSource source{.design = design, .type = "loyalty"};
        const Json pass = TemplateDraft::fromAiDesign(source).buildPassJson();
        EXPECT_EQ(pass["adjustTextColor"], true) << change;
        EXPECT_FALSE(pass.contains("textColor") || pass.contains("labelColor")) << change;
    }
}

TEST(TemplateDraftFromAiDesign, ReadsTheDesignWithItsFallbacks)
{
    const TemplateDraft draft = aiDraft();
    // No subtype was chosen in the source, so the design's useStampCollection has to lead to a
    // stamp card.
    EXPECT_EQ(draft.subtype, LoyaltySubtype::stamps);
    EXPECT_EQ(draft.stampCount, 8);
    // Kept apart from the editable background, so that a later colour change can be noticed when
    // the pass is built.
    EXPECT_EQ(draft.aiBackgroundColor, QString("#D6322D"));
    EXPECT_EQ(draft.logo, (WizardImage{QString("asset://ai-logo"), std::nullopt, QString("asset://ai-logo")}));
    EXPECT_FALSE(draft.hero.has_value());
    // The design does list a tier at 8, but with no texts, and the draft does not take it over.
    EXPECT_TRUE(draft.rewardTiers.empty());
    // The source has no coordinates, so there is no place to trigger on.
    EXPECT_FALSE(draft.addLocationTrigger);
    EXPECT_FALSE(draft.locationConfirmed);

    struct Count {
        const char* json;
        int expected;
    };
    // Unusable counts fall back to 8 and are not moved to the nearest allowed value: 1 gives 8,
    // not 2. The text "9" is not converted either.
    for (const Count& c : {Count{"1", 8}, Count{"2.5", 8}, Count{"2", 2}, Count{"30", 30}, Count{R"("9")", 8}}) {
        const AiDesignSource source{.design = Json::parse(std::string(R"({"stampCount":)") + c.json + "}")};
        EXPECT_EQ(TemplateDraft::fromAiDesign(source).stampCount, c.expected) << c.json;
    }

    // An uploaded image has just a file id in the design, so its preview address is looked up in
    // the previews under the same key, "icon". A hero whose preview is empty counts as no hero.
    // The chosen subtype stands although the design says nothing about stamps.
    AiDesignSource uploaded{.previews = {{"icon", "https://cdn.example/icon.png"}},
                            .lat = 52.5,
                            .lng = 13.4,
                            .design = Json::parse(R"({"icon":{"fileId":"f-icon"},"hero":{"preview":""}})"),
                            .chosenSubtype = LoyaltySubtype::both};
    const TemplateDraft fromUpload = TemplateDraft::fromAiDesign(uploaded);
    EXPECT_EQ(fromUpload.icon, (WizardImage{std::nullopt, QString("f-icon"), QString("https://cdn.example/icon.png")}));
    EXPECT_FALSE(fromUpload.hero.has_value());
    EXPECT_EQ(fromUpload.subtype, LoyaltySubtype::both);
    // A design without a background gives this colour, which differs from the #d6322d of a new
    // draft.
    EXPECT_EQ(fromUpload.backgroundColor, "#1A1A1A");
    EXPECT_TRUE(fromUpload.addLocationTrigger);
}

TEST(TemplateDraftFromAiDesign, RefusesANonTextBackgroundOrANonBoolWideLogo)
{
    // Unlike a bad stampCount, a wrong type in these two fields stops the reading with an error.
    for (const char* design : {R"({"backgroundColor":12})", R"({"logoIsWide":"yes"})"}) {
        const AiDesignSource source{.design = Json::parse(design)};
        EXPECT_THROW(TemplateDraft::fromAiDesign(source), TemplateFormatError) << design;
    }
}

TEST(TemplateDraftCopy, KeepsFieldsGivenAsNoneAndClearsOnlyLogoForms)
{
    TemplateDraft draft = cafeDraft(LoyaltySubtype::stamps);
    draft.locationName = "Main street";
    draft.logoForms = LogoForms{.original = {"f-logo", std::nullopt}};
    // An omitted field in the change set means "keep", so it cannot also mean "clear".
    const TemplateDraft copy = draft.copyWith({.name = QString("Renamed"), .stampCount = 9});
    EXPECT_EQ(copy.name, "Renamed");
    EXPECT_EQ(copy.stampCount, 9);
    EXPECT_EQ(copy.locationName, draft.locationName);
    EXPECT_EQ(copy.hero, draft.hero);
    EXPECT_TRUE(copy.logoForms.has_value());

    // That is why the logo forms have a separate clear flag. It wins even when new forms are given
    // in the same call.
    const TemplateDraft cleared =
        draft.copyWith({.logoForms = LogoForms{.original = {"f-other", std::nullopt}}, .clearLogoForms = true});
    EXPECT_FALSE(cleared.logoForms.has_value());
}

TEST(TemplateDraftBodies, SendsTheCreateFieldsAndTheLocationOnlyWithTriggerAndBothCoordinates)
{
    TemplateDraft draft = cafeDraft(LoyaltySubtype::stamps);
    // The surrounding spaces show that the create body sends the name exactly as the draft holds
    // it.
    draft.name = " Bean card ";
    EXPECT_EQ(toText(draft.buildCreateBody()),
              R"({"name":" Bean card ","type":"loyalty","enableBarcode":true,"enableNFC":false,)"
              R"("requireAuthentication":false,"cardSharing":"MULTIPLE_HOLDERS"})");

    draft.lat = 52.5;
    draft.lng = 13.25;
    draft.locationName = "Bean There Mitte";
    draft.addLocationTrigger = true;
    // The enrolment form arrives as JSON text and is parsed into the body, so text that does not
    // parse throws, as the last check shows.
    const Json body = draft.buildPatchBody(R"({"title":"Join"})");
    EXPECT_EQ(body["pass"], draft.buildPassJson());
    EXPECT_EQ(toText(body["enrollForm"]), R"({"title":"Join"})");
    // Both coordinates are written under a long and a short key, and the location name serves as
    // relevantText too. All of these have to change together.
    EXPECT_EQ(toText(body["locations"]),
              R"([{"latitude":52.5,"lat":52.5,"longitude":13.25,"lng":13.25,"relevantText":"Bean There Mitte",)"
              R"("address":"","name":"Bean There Mitte"}])");

    // Each variant breaks one condition and keeps the others, so neither can pass because of the
    // other's gap.
    TemplateDraft noTrigger = draft;
    noTrigger.addLocationTrigger = false;
    TemplateDraft oneCoordinate = draft;
    oneCoordinate.lng.reset();
    EXPECT_FALSE(noTrigger.buildPatchBody("{}").contains("locations"));
    EXPECT_FALSE(oneCoordinate.buildPatchBody("{}").contains("locations"));
    EXPECT_THROW(draft.buildPatchBody("not json"), TemplateFormatError);
}
