/*
 * Parses the logo analysis from JSON into LogoForms, with two grades of failure. A missing or
 * unreadable original gives no result, while a text field of the wrong kind throws
 * TemplateFormatError. The other stored form and the ink data are optional and may be left out
 * without losing the rest.
 */
#include "app/models/logo_forms.h"

#include "app/models/template_api_error.h"
#include "platform/json/json.h"

#include <cmath>

namespace merovin {

namespace {

std::optional<QString> optionalText(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        return std::nullopt;
    }
    // A JSON null is present but not a string, so it throws too; only a missing key gives none.
    if (!it->is_string()) {
        throw TemplateFormatError(std::string("logo forms: ") + key + " is not a text");
    }
    return QString::fromStdString(it->get<std::string>());
}

std::optional<LogoFile> logoFile(const Json& object, const char* key)
{
    const Json* file = jsonObject(object, key);
    if (!file) {
        return std::nullopt;
    }
    // The id is what makes a file usable: without it the form is dropped, while a missing url
    // still gives a LogoFile.
    const auto id = jsonString(*file, "id");
    if (!id) {
        return std::nullopt;
    }
    const auto url = jsonString(*file, "url");
    return LogoFile{QString::fromStdString(*id), url ? std::optional(QString::fromStdString(*url)) : std::nullopt};
}

std::optional<LogoInk> logoInk(const Json& object)
{
    const Json* ink = jsonObject(object, "ink");
    const Json* hist = ink ? jsonArray(*ink, "lum_hist") : nullptr;
    if (!hist) {
        return std::nullopt;
    }
    // The colour is checked for its kind but not kept in LogoInk. The check runs only once a
    // histogram was found, so ink without one is skipped whatever its colour holds.
    if (const auto color = ink->find("color"); color != ink->end() && !color->is_string()) {
        throw TemplateFormatError("logo forms: ink color is not a text");
    }
    LogoInk result;
    for (const Json& entry : *hist) {
        if (!entry.is_number()) {
            throw TemplateFormatError("logo forms: lum_hist holds a non-number");
        }
        // Fractions are cut toward zero: 3.9 becomes 3.
        result.lumHist.push_back(static_cast<int>(std::trunc(entry.get<double>())));
    }
    result.monochrome = jsonBool(*ink, "monochrome", false);
    return result;
}

} // namespace

std::optional<LogoForms> LogoForms::fromJson(const Json& json)
{
    if (!json.is_object()) {
        return std::nullopt;
    }
    // Read before the text fields, so an object without a usable original gives none even if its
    // role would throw.
    auto original = logoFile(json, "original");
    if (!original) {
        return std::nullopt;
    }
    LogoForms forms;
    // Assigned only when present, so a missing role keeps the default "original", just as a
    // missing status keeps "unknown".
    if (auto role = optionalText(json, "role")) {
        forms.role = *role;
    }
    forms.color = optionalText(json, "color");
    if (auto status = optionalText(json, "status")) {
        forms.status = *status;
    }
    forms.framed = jsonBool(json, "framed", false);
    forms.plate = optionalText(json, "plate");
    forms.original = std::move(*original);
    forms.transparent = logoFile(json, "transparent");
    forms.ink = logoInk(json);
    return forms;
}

// Leaves this object unchanged and keeps the files, plate and ink in the copy. Passing no colour
// clears the old one.
LogoForms LogoForms::asRole(const QString& newRole, const std::optional<QString>& newColor) const
{
    LogoForms copy = *this;
    copy.role = newRole;
    copy.color = newColor;
    return copy;
}

} // namespace merovin
