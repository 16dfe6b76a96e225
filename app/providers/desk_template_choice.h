#pragma once

#include "app/models/template_record.h"

#include <QCoroTask>
#include <QStringList>

namespace merovin {

// The desk's stored template choice in the preferences, for the pages that change it.

// Stores the record as the desk's default template; a storage failure passes to the caller.
QCoro::Task<> storeDefaultTemplate(TemplateRecord record);
// Stores the active set (the first id is the default); it is published at once, storage failures are ignored.
QCoro::Task<> storeActiveTemplateSet(QStringList ids);
// The active set last published.
QStringList storedActiveTemplateSet();

} // namespace merovin
