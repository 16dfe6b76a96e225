/*
 * Lends out prepared statements by their SQL text and marks a cached one busy until its lease
 * ends.
 */
#include "tools/sandbox/core/statement_cache.h"

namespace merovin::sandbox {

StatementCache::Lease::~Lease()
{
    // The reset comes before the flag is cleared, so a statement marked free is already reset.
    statement_->reset();
    if (inUse_) {
        *inUse_ = false;
    }
}

StatementCache::Lease StatementCache::prepare(std::string_view sql)
{
    const std::string key(sql);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (entries_.size() >= kMaxStatements) {
            return Lease(db_.prepare(sql));
        }
        it = entries_.emplace(key, std::make_unique<Entry>(db_.prepare(sql))).first;
    }
    Entry& entry = *it->second;
    if (entry.inUse) {
        return Lease(db_.prepare(sql));
    }
    entry.inUse = true;
    // Both pointers lead into the cached entry, so the cache must outlive the lease.
    return Lease(&entry.statement, &entry.inUse);
}

} // namespace merovin::sandbox
