#pragma once

#include "app/models/template_scope.h"

#include <QCoroTask>

namespace merovin {

// Stores the scope of the templates the activity shows; a failed write is ignored.
QCoro::Task<> saveActivityTemplateScope(TemplateScope scope);

} // namespace merovin
