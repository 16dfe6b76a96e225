#pragma once

#include "app/models/template_scope.h"

#include <QCoroTask>

namespace merovin {

// The scope stored by name under `key`; the key's default when absent, unknown or unreadable.
QCoro::Task<TemplateScope> loadTemplateScope(QString key);
// Stores the scope's name under `key`; a failed write is ignored.
QCoro::Task<> saveTemplateScope(QString key, TemplateScope scope);

} // namespace merovin
