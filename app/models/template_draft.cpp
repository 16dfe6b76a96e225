/*
 * Creates and edits drafts as plain values. An AI design is checked, turned into a draft and also
 * stored whole inside it, so that building the pass can later lay the user's edits over it. Edits
 * go through a copy in which only the set members replace anything, and the draft they start from
 * stays unchanged.
 */
#include "app/models/template_draft.h"

#include "app/models/link_type_detector.h"
#include "app/models/template_api_error.h"

namespace merovin {

namespace {

template <typename T>
void replace(T& field, const std::optional<T>& value)
{
    if (value) {
        field = *value;
    }
}

// Chosen for fields that may themselves be empty. An unset value means "keep", so an edit can fill
// or change such a field but can't empty it.
template <typename T>
void replace(std::optional<T>& field, const std::optional<T>& value)
{
    if (value) {
        field = value;
    }
}

std::optional<QString> nonEmptyText(const Json& object, const char* key)
{
    const auto text = jsonString(object, key);
    return text && !text->empty() ? std::optional(QString::fromStdString(*text)) : std::nullopt;
}

// An uploaded file wins over a built-in image when the entry names both. Its display address comes
// from `previews` under the image key, not the file id, and stays unset when the caller has none.
// A built-in image is its own address. An entry with neither gives no image.
std::optional<WizardImage> imageFromRef(const Json& design, const char* key, const std::map<QString, QString>& previews)
{
    const Json* entry = jsonObject(design, key);
    if (!entry) {
        return std::nullopt;
    }
    const auto shown = previews.find(QString::fromLatin1(key));
    const std::optional<QString> address = shown != previews.end() ? std::optional(shown->second) : std::nullopt;
    if (const auto fileId = nonEmptyText(*entry, "fileId")) {
        return WizardImage{std::nullopt, fileId, address};
    }
    if (const auto preview = nonEmptyText(*entry, "preview")) {
        return WizardImage{preview, std::nullopt, preview};
    }
    return std::nullopt;
}

std::vector<WizardLink> linksFromAi(const Json& design)
{
    std::vector<WizardLink> links;
    const Json* rows = jsonArray(design, "linkRows");
    if (!rows) {
        return links;
    }
    for (const Json& row : *rows) {
        const auto value = jsonString(row, "value");
        const QString trimmed = value ? QString::fromStdString(*value).trimmed() : QString();
        // Rows whose value is missing or blank are dropped, so the result may be shorter than the
        // AI's list.
        if (trimmed.isEmpty()) {
            continue;
        }
        const DetectedLink detected = detectLinkType(trimmed);
        const auto label = jsonString(row, "label");
        const QString givenLabel = label ? QString::fromStdString(*label).trimmed() : QString();
        // The AI's label wins unless it is blank; type and scheme are taken from the detected
        // value, whatever the row says about them.
        links.push_back(
            {trimmed, detected.typeId, detected.scheme, givenLabel.isEmpty() ? detected.label : givenLabel});
    }
    return links;
}

} // namespace

Json RewardTier::toJson() const
{
    return Json{{"threshold", threshold},
                {"badgeText", badgeText.toStdString()},
                {"rewardDescription", rewardDescription.toStdString()}};
}

Json WizardImage::toRef() const
{
    // The display address is left out, as it serves the screen only.
    if (fileId) {
        return Json{{"fileId", fileId->toStdString()}};
    }
    return Json{{"preview", preview ? Json(preview->toStdString()) : Json(nullptr)}};
}

TemplateDraft TemplateDraft::copyWith(const TemplateDraftEdit& edit) const
{
    TemplateDraft copy = *this;
    replace(copy.name, edit.name);
    replace(copy.issuerName, edit.issuerName);
    replace(copy.subtype, edit.subtype);
    replace(copy.barcodeType, edit.barcodeType);
    replace(copy.cardSharing, edit.cardSharing);
    replace(copy.requireAuthentication, edit.requireAuthentication);
    replace(copy.backgroundColor, edit.backgroundColor);
    replace(copy.hero, edit.hero);
    replace(copy.artwork, edit.artwork);
    replace(copy.stamp, edit.stamp);
    replace(copy.logo, edit.logo);
    replace(copy.stampCount, edit.stampCount);
    replace(copy.rewardTiers, edit.rewardTiers);
    replace(copy.links, edit.links);
    replace(copy.enrollPresetId, edit.enrollPresetId);
    replace(copy.locationName, edit.locationName);
    replace(copy.locationAddress, edit.locationAddress);
    replace(copy.lat, edit.lat);
    replace(copy.lng, edit.lng);
    replace(copy.addLocationTrigger, edit.addLocationTrigger);
    replace(copy.locationConfirmed, edit.locationConfirmed);
    replace(copy.logoIsWide, edit.logoIsWide);
    replace(copy.enroll, edit.enroll);
    replace(copy.enrollMethod, edit.enrollMethod);
    replace(copy.rowLabels, edit.rowLabels);
    replace(copy.logoForms, edit.logoForms);
    replace(copy.logoPinned, edit.logoPinned);
    // Must come after the replacements, so that clearing wins when an edit both sets and clears
    // the forms.
    if (edit.clearLogoForms) {
        copy.logoForms.reset();
    }
    return copy;
}

TemplateDraft TemplateDraft::fromAiDesign(const AiDesignSource& source)
{
    // A design that is not an object reads as an empty one, which leaves the fallbacks below to
    // fill the draft.
    const Json& design = source.design.is_object() ? source.design : Json::object();
    TemplateDraft draft;
    // Null counts as missing here and for `logoIsWide`; only a value of another type is refused.
    const auto background = design.find("backgroundColor");
    if (background != design.end() && !background->is_null() && !background->is_string()) {
        throw TemplateFormatError("AI design: backgroundColor is not a text");
    }
    const auto wide = design.find("logoIsWide");
    if (wide != design.end() && !wide->is_null() && !wide->is_boolean()) {
        throw TemplateFormatError("AI design: logoIsWide is not a bool");
    }
    draft.name = source.name;
    draft.issuerName = source.issuerName;
    draft.type = source.type;
    // The caller's choice beats the AI's flag; without either, the card collects points.
    draft.subtype = source.chosenSubtype.value_or(
        jsonBool(design, "useStampCollection", false) ? LoyaltySubtype::stamps : LoyaltySubtype::points);
    const auto count = jsonInt(design, "stampCount");
    // Counts below 2 or too large for an int fall back to 8: 1 gives 8, 2 stays 2, and a missing
    // count gives 8.
    draft.stampCount = count && *count >= 2 && *count <= INT32_MAX ? static_cast<int>(*count) : 8;
    draft.aiBackgroundColor = background != design.end() && background->is_string()
                                  ? std::optional(QString::fromStdString(background->get<std::string>()))
                                  : std::nullopt;
    // The AI's own colour is also kept apart, because the build compares it with the current one
    // to decide whether the AI's text colours still fit.
    draft.backgroundColor = draft.aiBackgroundColor.value_or(QStringLiteral("#1A1A1A"));
    draft.logo = imageFromRef(design, "logo", source.previews);
    draft.icon = imageFromRef(design, "icon", source.previews);
    draft.hero = imageFromRef(design, "hero", source.previews);
    draft.stamp = imageFromRef(design, "stamp", source.previews);
    draft.logoIsWide = wide != design.end() && wide->is_boolean() && wide->get<bool>();
    draft.links = linksFromAi(design);
    draft.locationName = source.locationName;
    draft.locationAddress = source.locationAddress;
    draft.lat = source.lat;
    draft.lng = source.lng;
    // A place trigger needs both coordinates; one alone leaves it off.
    draft.addLocationTrigger = source.lat.has_value() && source.lng.has_value();
    draft.locationConfirmed = false;
    draft.aiDesign = design;
    return draft;
}

} // namespace merovin
