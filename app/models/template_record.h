#pragma once

#ifndef Q_MOC_RUN // moc cannot parse the value type's constraints
#include "platform/json/document_value.h"
#endif

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace merovin {

// One templates document's fields with `id` set to the document id.
using TemplateRecord = firestore::Map;
using TemplateList = std::vector<TemplateRecord>;
// Template id to its `type` (none when the record has no text type).
using TemplateTypes = std::map<QString, std::optional<QString>>;

// The record's text under `key`; none when missing or not a text.
std::optional<QString> templateText(const TemplateRecord& record, const char* key);
// `id`, else `templateId`, when a text.
std::optional<QString> templateIdOf(const TemplateRecord& record);
std::optional<QString> templateTypeOf(const TemplateRecord& record);
// The first record whose id is `id`; nullptr for no id or no match. Lives as long as `templates`.
const TemplateRecord* templateWithId(const TemplateList& templates, const std::optional<QString>& id);
// Later records with the same id overwrite earlier ones.
TemplateTypes templateTypesById(const TemplateList& templates);
// The trimmed `name` when it is a text that is not blank, else `fallback`.
QString templateDisplayName(const TemplateRecord& record, const QString& fallback);
// The pass design of a record: `pass` as a JSON object text (empty text: {}) or as a map; else empty.
// Sets `failed` when `pass` is present but unreadable.
firestore::Map templatePassDesign(const TemplateRecord& record, bool* failed = nullptr);

} // namespace merovin

Q_DECLARE_METATYPE(merovin::firestore::Map)
