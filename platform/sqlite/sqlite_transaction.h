#pragma once

#include "platform/sqlite/sqlite_database.h"

namespace merovin {

// A savepoint that rolls back on destruction unless committed, so an exception undoes every change made
// since; nests inside an outer transaction. Opening and committing throw SqliteError.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    SqliteDatabase& db_;
    bool done_ = false;
};

} // namespace merovin
