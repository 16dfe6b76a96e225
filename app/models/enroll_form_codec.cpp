/*
 * Reads a template's stored sign-up form into the editor's configuration and writes an edited
 * configuration back. Decoding keeps the raw form, the original JSON of each editable field and
 * the entries the editor can't show; encoding needs all three to carry over what the editor
 * doesn't know. Encoding therefore takes the result of the decoding as well as the edited
 * configuration, and compares the two to see whether the agreement was changed. Stored data of an
 * unexpected shape reads as an empty form.
 */
#include "app/models/enroll_form_codec.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/models/enroll_consent.h"
#include "app/models/enroll_form_json.h"
#include "app/models/template_serialization.h"

namespace merovin {

namespace {

std::optional<QString> textOf(const Json& object, const char* key)
{
    const auto text = jsonString(object, key);
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}

// The id decides first and the type is only a fallback: id "gender" with type "text" is the sex
// field, and an unknown id with type "email" is the e-mail field. Plain text fields give none, so
// decoding puts them among the extra fields.
std::optional<EnrollFieldType> kindOf(const Json& field)
{
    const QString id = textOf(field, "id").value_or(QString());
    if (id == QLatin1String("name")) {
        return EnrollFieldType::name;
    }
    if (id == QLatin1String("email")) {
        return EnrollFieldType::email;
    }
    if (id == QLatin1String("phoneNumber") || id == QLatin1String("phone")) {
        return EnrollFieldType::tel;
    }
    if (id == QLatin1String("birthday")) {
        return EnrollFieldType::bday;
    }
    if (id == QLatin1String("gender")) {
        return EnrollFieldType::sex;
    }
    const QString type = textOf(field, "type").value_or(QString());
    for (const EnrollFieldType kind : {EnrollFieldType::name, EnrollFieldType::email, EnrollFieldType::tel,
                                       EnrollFieldType::bday, EnrollFieldType::sex}) {
        if (type == enrollFieldTypeName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

// A missing colour reads as an empty string; trimming and lower case let " #DB3B33" match a
// preset's "#db3b33".
QString colorKey(const Json& form, const char* key)
{
    return textOf(form, key).value_or(QString()).trimmed().toLower();
}

std::string storedOr(const Json& form, const char* key, const char* fallback)
{
    return jsonString(form, key, fallback);
}

} // namespace

// Accepts an object or a string holding the JSON text of one. Blank text, text that doesn't parse
// and any other kind of value give an empty object, so callers can look keys up without checking
// the shape first.
Json jsonObjectOf(const Json& value)
{
    if (value.is_object()) {
        return value;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (!QString::fromStdString(text).trimmed().isEmpty()) {
            if (auto parsed = parseJson(std::string_view(text)); parsed && parsed->is_object()) {
                return *parsed;
            }
        }
    }
    return Json::object();
}

Json templateEnrollForm(const TemplateRecord& record)
{
    const firestore::Value* form = record.find("enrollForm");
    if (form == nullptr) {
        return Json::object();
    }
    if (form->isString()) {
        return jsonObjectOf(Json(form->asString()));
    }
    if (!form->isMap()) {
        return Json::object();
    }
    try {
        return templateRecordToJson(form->asMap());
    } catch (const TemplateEncodingError&) {
        // A map that can't be expressed as JSON is treated like a form that isn't there.
        return Json::object();
    }
}

StoredEnrollForm decodeEnrollForm(const TemplateRecord& record, const QString& businessName,
                                  const AppLocalizations* texts, const std::vector<EnrollPreset>& presets)
{
    StoredEnrollForm stored;
    stored.raw = templateEnrollForm(record);
    const Json& form = stored.raw;
    EnrollConfig& config = stored.config;
    if (const Json* fields = jsonArray(form, "fields")) {
        for (const Json& field : *fields) {
            if (!field.is_object()) {
                continue;
            }
            const std::optional<EnrollFieldType> kind = kindOf(field);
            const bool hidden = jsonBool(field, "hidden").value_or(false);
            // Unknown kinds, hidden fields and second fields of a kind can't be edited, so they
            // are set aside whole and encodeEnrollForm appends them again. Of two email fields the
            // first is editable and the second lands here.
            if (!kind || hidden || stored.storedFields.contains(*kind)) {
                stored.extraFields.push_back(field);
                continue;
            }
            stored.storedFields[*kind] = field;
            // Only the name is locked, so toggleField can't remove it from the form.
            config.fields.push_back({*kind, textOf(field, "label").value_or(QString()),
                                     jsonBool(field, "required").value_or(false), *kind == EnrollFieldType::name});
        }
    }
    // Also happens when the stored name field is hidden. The added field has no entry in
    // storedFields, so encoding writes it purely from its own values.
    if (!stored.storedFields.contains(EnrollFieldType::name)) {
        const QString label = texts != nullptr ? texts::nameLabel(*texts) : QStringLiteral("Name");
        config.fields.insert(config.fields.begin(), {EnrollFieldType::name, label, true, true});
    }
    const QString title = textOf(form, "title").value_or(QString()).trimmed();
    // A title equal to the generated one, with the given texts or without any, is left unset. It
    // then keeps following the business name instead of being frozen as the user's own wording.
    if (!title.isEmpty() && title != enrollJoinTitle(businessName, texts) &&
        title != enrollJoinTitle(businessName, nullptr)) {
        config.title = title;
    }
    const EnrollConsentParts consent = parseEnrollConsent(textOf(form, "consent").value_or(QString()));
    config.consentText = consent.text;
    config.privacyUrl = consent.privacyUrl;
    config.termsUrl = consent.termsUrl;
    // The key must be tested first: form is const here, and operator[] on a const JSON object
    // requires the key to exist.
    if (form.contains("programLink")) {
        const Json link = jsonObjectOf(form["programLink"]);
        config.programLabel = textOf(link, "label");
        config.programUrl = textOf(link, "url");
    }
    const std::optional<QString> subtitle = textOf(form, "subtitle");
    if (subtitle && !subtitle->trimmed().isEmpty()) {
        config.subtitle = subtitle;
    }
    const QString background = colorKey(form, "backgroundColor");
    const QString button = colorKey(form, "buttonColor");
    // Background and button colour alone identify a preset, and the first match wins; a different
    // title colour or field variant doesn't prevent it.
    for (const EnrollPreset& preset : presets) {
        if (preset.backgroundColor.toLower() == background && preset.buttonColor.toLower() == button) {
            stored.presetId = preset.id;
            break;
        }
    }
    return stored;
}

Json encodeEnrollForm(const StoredEnrollForm& stored, const EnrollConfig& config, const QString& businessName,
                      const AppLocalizations* texts, const std::optional<EnrollPreset>& preset)
{
    const Json& raw = stored.raw;
    const EnrollPreset look = preset ? *preset
                                     : EnrollPreset{"stored",
                                                    "stored",
                                                    QString::fromStdString(storedOr(raw, "backgroundColor", "#141A21")),
                                                    QString::fromStdString(storedOr(raw, "titleColor", "#FFFFFF")),
                                                    QString::fromStdString(storedOr(raw, "buttonColor", "#DB3B33")),
                                                    QString::fromStdString(storedOr(raw, "fieldVariant", "outlined")),
                                                    std::nullopt};
    Json form = enrollFormObject(look, businessName, config, texts);
    Json fields = Json::array();
    for (const EnrollFieldSpec& edited : config.fields) {
        const auto before = stored.storedFields.find(edited.type);
        // Starting from the stored field keeps keys the editor doesn't know; the edited values are
        // then laid over it. A stored field whose type is no longer in the configuration is not
        // written.
        Json field = before != stored.storedFields.end() ? before->second : Json::object();
        const Json written = edited.toJson();
        for (const auto& [key, value] : written.items()) {
            field[key] = value;
        }
        if (before != stored.storedFields.end()) {
            // Puts the stored id and fieldValue back over the generated ones. A phone field stored
            // with id "phone" would otherwise turn into "phoneNumber", and its new answers would
            // go under another key than the old ones.
            for (const char* key : {"id", "fieldValue"}) {
                if (before->second.contains(key) && !before->second[key].is_null()) {
                    field[key] = before->second[key];
                }
            }
        }
        fields.push_back(std::move(field));
    }
    // The extra fields follow the editable ones, so one that stood between them in the stored form
    // moves to the end.
    for (const Json& extra : stored.extraFields) {
        fields.push_back(extra);
    }
    form["fields"] = std::move(fields);
    if (!preset) {
        // Without a preset the result leaves these keys out, so the fallback colours used above
        // can't pass for a choice by the user.
        for (const char* key : {"backgroundColor", "titleColor", "buttonColor", "fieldVariant", "textColor"}) {
            form.erase(key);
        }
    } else if (!preset->textColor) {
        // Writes an explicit null, which differs from the missing key of a form without a preset.
        form["textColor"] = nullptr;
    }
    // The configuration has no member for the button label, so it is carried over from the stored
    // form.
    if (raw.contains("buttonLabel")) {
        form["buttonLabel"] = raw["buttonLabel"];
    }
    // Rebuilding an agreement can change its wording: an anchor labelled "our privacy page" would
    // come back as "Privacy Policy". While all three parts equal the decoded ones, the stored
    // string is used as it was.
    const bool consentUntouched = config.consentText == stored.config.consentText &&
                                  config.privacyUrl == stored.config.privacyUrl &&
                                  config.termsUrl == stored.config.termsUrl;
    if (consentUntouched && jsonString(raw, "consent")) {
        form["consent"] = raw["consent"];
    }
    // From here on missing keys get blank values, so subtitle, consent and programLink are present
    // in each result, even when the user has cleared them.
    if (!form.contains("subtitle")) {
        form["subtitle"] = "";
    }
    if (!form.contains("consent")) {
        form["consent"] = "";
    }
    if (!form.contains("programLink")) {
        form["programLink"] = nullptr;
    }
    return form;
}

} // namespace merovin
