#include "platform/sqlite/sqlite_transaction.h"

namespace merovin {

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db)
{
    db_.exec("SAVEPOINT merovin_transaction");
}

SqliteTransaction::~SqliteTransaction()
{
    if (!done_) {
        try {
            db_.exec("ROLLBACK TO merovin_transaction");
            db_.exec("RELEASE merovin_transaction");
        } catch (const SqliteError&) {
            // A failed rollback leaves SQLite to undo the open savepoint when the connection closes.
        }
    }
}

void SqliteTransaction::commit()
{
    db_.exec("RELEASE merovin_transaction");
    done_ = true;
}

} // namespace merovin
