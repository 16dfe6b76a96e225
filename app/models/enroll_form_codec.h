#pragma once

#include "app/models/enroll_config.h"
#include "app/models/enroll_presets.h"
#include "app/models/template_record.h"
#include "platform/json/json.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace merovin {

class AppLocalizations;

// A stored sign-up form read for the editor, with what the editor does not model kept for the way back.
struct StoredEnrollForm {
    Json raw = Json::object();
    EnrollConfig config;
    std::optional<QString> presetId;
    std::map<EnrollFieldType, Json> storedFields;
    std::vector<Json> extraFields;
};

// A value that is an object, or a non-blank JSON text of one; else the empty object.
Json jsonObjectOf(const Json& value);
// The record's `enrollForm` as an object (empty when missing or unreadable).
Json templateEnrollForm(const TemplateRecord& record);

// Never fails: unreadable forms and entries count as absent. A default title of the current language is
// dropped; the preset is the first whose background and button colours match.
StoredEnrollForm decodeEnrollForm(const TemplateRecord& record, const QString& businessName,
                                  const AppLocalizations* texts, const std::vector<EnrollPreset>& presets);
// The `enrollForm` to send: stored field keys, ids and `fieldValue` kept, extras after the fields, no look
// keys unless a preset is given, cleared texts as "" or null. An untouched agreement goes back as stored.
Json encodeEnrollForm(const StoredEnrollForm& stored, const EnrollConfig& config, const QString& businessName,
                      const AppLocalizations* texts, const std::optional<EnrollPreset>& preset);

} // namespace merovin
