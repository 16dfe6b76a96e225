/*
 * Turns an editor configuration and a preset into the stored sign-up form. Colours and the field
 * variant come from the preset, the texts, fields and links from the configuration, and what the
 * configuration leaves blank is either filled with a default or left out as a key. enrollFormJson
 * serialises the same object, so the text and the object cannot drift apart.
 */
#include "app/models/enroll_form_json.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/enroll_texts.h"
#include "app/models/enroll_consent.h"
#include "app/models/template_wizard_rules.h"
#include "platform/json/json.h"

namespace merovin {

QString enrollJoinTitle(const QString& businessName, const AppLocalizations* texts)
{
    return texts != nullptr ? texts::enrollFormJoin(*texts, businessName) : QStringLiteral("Join ") + businessName;
}

Json enrollFormObject(const EnrollPreset& preset, const QString& businessName, const EnrollConfig& config,
                      const AppLocalizations* texts)
{
    Json form = Json::object();
    // A title of blanks counts as missing and is replaced by the join title, whereas a blank
    // subtitle just leaves its key out.
    const QString title = config.title.value_or(QString()).trimmed();
    form["title"] = (title.isEmpty() ? enrollJoinTitle(businessName, texts) : title).toStdString();
    const QString subtitle = config.subtitle.value_or(QString()).trimmed();
    if (!subtitle.isEmpty()) {
        form["subtitle"] = subtitle.toStdString();
    }
    form["fieldVariant"] = preset.fieldVariant.toStdString();
    form["backgroundColor"] = preset.backgroundColor.toStdString();
    form["titleColor"] = preset.titleColor.toStdString();
    // Presets without a text colour, such as the fixed looks, write no textColor key at all.
    if (preset.textColor) {
        form["textColor"] = preset.textColor->toStdString();
    }
    form["buttonLabel"] = (texts != nullptr ? texts::enrollFormButton(*texts) : QStringLiteral("Enroll")).toStdString();
    form["buttonColor"] = preset.buttonColor.toStdString();
    Json fields = Json::array();
    for (const EnrollFieldSpec& field : config.fields) {
        fields.push_back(field.toJson());
    }
    form["fields"] = std::move(fields);
    // The consent text and both policy links become one string here; the form gets no separate
    // keys for the two addresses.
    const QString consent = composeEnrollConsent({config.consentText, config.privacyUrl, config.termsUrl});
    if (!consent.isEmpty()) {
        form["consent"] = consent.toStdString();
    }
    // The address decides: a label without a usable address writes nothing, while an address
    // without a label gets the default wording.
    if (const auto url = normalizeWebsiteUrl(config.programUrl.value_or(QString()))) {
        const QString label = config.programLabel.value_or(QString()).trimmed();
        const QString shown = !label.isEmpty() ? label
                                               : (texts != nullptr ? texts::enrollFormProgramDetails(*texts)
                                                                   : QStringLiteral("Program details"));
        form["programLink"] = Json{{"label", shown.toStdString()}, {"url", url->toStdString()}};
    }
    return form;
}

QString enrollFormJson(const EnrollPreset& preset, const QString& businessName, const EnrollConfig& config,
                       const AppLocalizations* texts)
{
    return QString::fromStdString(toText(enrollFormObject(preset, businessName, config, texts)));
}

} // namespace merovin
