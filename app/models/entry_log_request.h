#pragma once

#include "app/models/entry_log_rules.h"

#include <QString>
#include <optional>

namespace merovin {

// What one subscription of the entry log reads: the account's events of [startMs, endMs] (both inclusive),
// at most `limit` per window, optionally of one location, templates by the clause.
struct EntryLogRequest {
    QString accountId;
    qint64 startMs = 0;
    qint64 endMs = 0;
    int limit = 25;
    std::optional<QString> locationId;
    TemplateClause clause;
};

} // namespace merovin
