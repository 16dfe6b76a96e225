/*
 * Reads single facts out of loosely typed template records. A value of an unexpected type reads as
 * missing instead of raising an error, and the lookups by id build on that, so a record without a
 * text id is skipped. Only the pass design can report that it was unreadable.
 */
#include "app/models/template_record.h"

#include "app/models/template_serialization.h"
#include "platform/json/json.h"

namespace merovin {

using firestore::Map;
using firestore::Value;

std::optional<QString> templateText(const TemplateRecord& record, const char* key)
{
    const Value* value = record.find(key);
    return value && value->isString() ? std::optional<QString>(QString::fromStdString(value->asString()))
                                      : std::nullopt;
}

std::optional<QString> templateIdOf(const TemplateRecord& record)
{
    // An empty `id` text still counts and hides `templateId`; only a missing or non-text one falls
    // through.
    if (auto id = templateText(record, "id")) {
        return id;
    }
    return templateText(record, "templateId");
}

std::optional<QString> templateTypeOf(const TemplateRecord& record)
{
    return templateText(record, "type");
}

const TemplateRecord* templateWithId(const TemplateList& templates, const std::optional<QString>& id)
{
    if (!id) {
        return nullptr;
    }
    for (const TemplateRecord& record : templates) {
        if (templateIdOf(record) == id) {
            return &record;
        }
    }
    return nullptr;
}

TemplateTypes templateTypesById(const TemplateList& templates)
{
    TemplateTypes types;
    for (const TemplateRecord& record : templates) {
        if (const auto id = templateIdOf(record)) {
            // A record without a text type still gets an entry, so callers can tell an untyped
            // template from an unknown one.
            types[*id] = templateTypeOf(record);
        }
    }
    return types;
}

QString templateDisplayName(const TemplateRecord& record, const QString& fallback)
{
    const auto name = templateText(record, "name");
    return name && !name->trimmed().isEmpty() ? name->trimmed() : fallback;
}

Map templatePassDesign(const TemplateRecord& record, bool* failed)
{
    const Value* pass = record.find("pass");
    if (!pass || pass->isNull()) {
        return {};
    }
    if (pass->isMap()) {
        return pass->asMap();
    }
    if (pass->isString()) {
        if (pass->asString().empty()) {
            return {};
        }
        const auto json = parseJson(std::string_view(pass->asString()));
        if (json && json->is_object()) {
            return documentValueFromJson(*json).asMap();
        }
    }
    // The flag is only ever raised, never lowered, so the caller must set it to false first. A
    // text holding a JSON array, such as "[1]", ends up here too.
    if (failed) {
        *failed = true;
    }
    return {};
}

} // namespace merovin
