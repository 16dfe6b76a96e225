/*
 * Turns a draft into the JSON bodies for creating and patching a template. The create body holds
 * only the basic settings, while the patch body carries the pass design, the sign-up form and
 * perhaps a location. The design is first built from the draft alone; if the draft came from an AI
 * design, the result is then laid over that design, so AI keys the draft doesn't know survive.
 */
#include "app/models/template_api_error.h"
#include "app/models/template_draft.h"

namespace merovin {

namespace {

std::string text(const QString& value)
{
    return value.toStdString();
}

// Only `label` follows the user's wording; the other values are fixed for each field.
Json field(const char* id, const QString& label, const char* googleId, const char* name, const char* fieldValue)
{
    return Json{{"fieldValue", fieldValue}, {"id", id}, {"label", text(label)}, {"googleId", googleId}, {"name", name}};
}

Json memberNameField(const PassRowLabels& labels)
{
    return field("accountName", labels.memberName, "object.accountName", "Member name", "accountName");
}

Json pointsField(const PassRowLabels& labels)
{
    return field("balance", labels.points, "object.loyaltyPoints.balance", "Loyalty points", "balance");
}

Json stampsField(const PassRowLabels& labels)
{
    return field("rewards", labels.stamps, "object.secondaryLoyaltyPoints.balance", "Reward points", "rewards");
}

Json linkRows(const std::vector<WizardLink>& links)
{
    Json rows = Json::array();
    for (std::size_t i = 0; i < links.size(); ++i) {
        const WizardLink& link = links[i];
        // Ids count from 1 in list order, so the first link is "info_1" and reordering the links
        // changes their ids.
        rows.push_back(Json{{"fieldValue", "custom"},
                            {"id", "info_" + std::to_string(i + 1)},
                            {"label", text(link.label)},
                            {"value", text(link.value)},
                            {"typeId", text(link.typeId)},
                            {"scheme", text(link.scheme)}});
    }
    return rows;
}

// Keys the built design leaves out when empty: the AI design's values for them must not come back.
constexpr const char* kOmittedWhenEmpty[] = {"issuerName", "artwork", "linkRows", "stampCount", "rewardTiers", "stamp"};

// The AI picked its text colours to go with its background, so they hold only while the draft
// still has that background. Case is ignored: "#AABBCC" matches "#aabbcc". The AI must also have
// turned automatic adjusting off and given both colours.
bool aiTextColoursHold(const TemplateDraft& draft, const Json& ai)
{
    return draft.aiBackgroundColor &&
           draft.aiBackgroundColor->compare(draft.backgroundColor, Qt::CaseInsensitive) == 0 &&
           jsonBool(ai, "adjustTextColor") == false && jsonString(ai, "textColor") && jsonString(ai, "labelColor");
}

Json mergeOverAiDesign(const TemplateDraft& draft, const Json& built, const Json& ai)
{
    Json merged = ai.is_object() ? ai : Json::object();
    // Must run before the overlay. If the AI proposed 10 stamps and the user switched to points,
    // the built design has no `stampCount`, and the AI's 10 would otherwise stay. Keys outside the
    // list, such as `hero` or `logo`, do keep the AI's value when the draft has none.
    for (const char* key : kOmittedWhenEmpty) {
        merged.erase(key);
    }
    for (const auto& [key, value] : built.items()) {
        merged[key] = value;
    }
    if (aiTextColoursHold(draft, ai)) {
        merged["adjustTextColor"] = false;
        // Both keys are known to exist here, as the check above requires them; reading a missing
        // key from a const object is not allowed.
        merged["textColor"] = ai["textColor"];
        merged["labelColor"] = ai["labelColor"];
    } else {
        // Once the background differs, fixed colours could become unreadable on it, so they go and
        // adjusting is turned on.
        merged["adjustTextColor"] = true;
        merged.erase("textColor");
        merged.erase("labelColor");
    }
    merged.erase("foregroundColor");
    merged.erase("header");
    return merged;
}

} // namespace

Json TemplateDraft::buildPassJson() const
{
    // True for stamps and for both, so the stamp count, tiers and stamp image are left out only
    // for a pure points card.
    const bool collectsStamps = subtype != LoyaltySubtype::points;
    Json pass = Json::object();
    if (!issuerName.isEmpty()) {
        pass["issuerName"] = text(issuerName);
    }
    pass["backgroundColor"] = text(backgroundColor);
    pass["adjustTextColor"] = true;
    pass["barcode"] = true;
    pass["barcodeType"] = text(barcodeType);
    pass["logoIsWide"] = logoIsWide;
    pass["hideTitle"] = logoIsWide;
    if (hero) {
        pass["hero"] = hero->toRef();
    }
    // The hero image stands in when no artwork was chosen; with neither, the key is left out.
    if (artwork || hero) {
        pass["artwork"] = (artwork ? *artwork : *hero).toRef();
    }
    if (logo) {
        pass["logo"] = logo->toRef();
    }
    if (icon) {
        pass["icon"] = icon->toRef();
    }
    if (!links.empty()) {
        pass["linkRows"] = linkRows(links);
    }
    pass["useStampCollection"] = collectsStamps;
    if (collectsStamps) {
        pass["stampCount"] = stampCount;
        if (!rewardTiers.empty()) {
            Json tiers = Json::array();
            for (const RewardTier& tier : rewardTiers) {
                tiers.push_back(tier.toJson());
            }
            pass["rewardTiers"] = std::move(tiers);
        }
        if (stamp) {
            pass["stamp"] = stamp->toRef();
        }
    }
    // Points take the top row unless the card collects stamps only. With both, the stamps move to
    // the row below, which becomes member name, an empty cell, stamps; otherwise that row holds
    // the member name alone.
    pass["topRow"] = Json::array({subtype == LoyaltySubtype::stamps ? stampsField(rowLabels) : pointsField(rowLabels)});
    Json row = Json::array({memberNameField(rowLabels)});
    if (subtype == LoyaltySubtype::both) {
        row.push_back(Json::object());
        row.push_back(stampsField(rowLabels));
    }
    // `rows` is a list of rows, hence the second array around the single one.
    pass["rows"] = Json::array({row});
    return aiDesign ? mergeOverAiDesign(*this, pass, *aiDesign) : pass;
}

Json TemplateDraft::buildCreateBody() const
{
    return Json{{"name", text(name)},
                {"type", text(type)},
                {"enableBarcode", true},
                {"enableNFC", false},
                {"requireAuthentication", requireAuthentication},
                {"cardSharing", text(cardSharing)}};
}

Json TemplateDraft::buildPatchBody(const QString& enrollFormJson) const
{
    // Parsed before anything is built, so a bad form fails the whole body instead of being sent
    // without it.
    const auto form = parseJson(enrollFormJson.toStdString());
    if (!form) {
        throw TemplateFormatError("sign-up form is not JSON");
    }
    Json body{{"pass", buildPassJson()}, {"enrollForm", *form}};
    // Without the trigger or either coordinate the key is left out entirely, not sent as an empty
    // list.
    if (addLocationTrigger && lat && lng) {
        const std::string placeName = text(locationName.value_or(QString()));
        // Each coordinate is written under its long and its short name, and the place name serves
        // as the relevant text too; a missing name or address becomes an empty text.
        body["locations"] = Json::array({Json{{"latitude", *lat},
                                              {"lat", *lat},
                                              {"longitude", *lng},
                                              {"lng", *lng},
                                              {"relevantText", placeName},
                                              {"address", text(locationAddress.value_or(QString()))},
                                              {"name", placeName}}});
    }
    return body;
}

} // namespace merovin
