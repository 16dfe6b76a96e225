#pragma once

#include "app/models/template_record.h"

#include <QStringList>

namespace merovin {

// The templates the add-member dialog offers: for each active id in order, once, the first record with that
// id (`id`, else `templateId`), copied with `id` set; unknown ids are left out.
TemplateList activeTemplateChoices(const QStringList& activeIds, const TemplateList& templates);

} // namespace merovin
