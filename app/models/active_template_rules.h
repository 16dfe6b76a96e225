#pragma once

#include "app/models/template_record.h"

#include <QStringList>

namespace merovin {

// The active set after a click on `id`: within the set's type the template is added at the end or removed
// (the last one stays; removing the first makes the next the default); a template of another type, or a
// click on an empty set, starts a new set of that template alone.
QStringList toggledTemplateSet(const QStringList& current, const QString& id, const TemplateTypes& typesById);

// The set in force: `primaryId` followed by the later saved ids of loaded templates of its type, when the
// saved set starts with the (loaded) primary; else the primary alone; empty without a primary.
QStringList effectiveActiveTemplateIds(const std::optional<QString>& primaryId, const QStringList& savedIds,
                                       const TemplateTypes& typesById);

// The type of `id` in `typesById` (none when unknown or untyped).
std::optional<QString> templateTypeIn(const TemplateTypes& typesById, const QString& id);

} // namespace merovin
