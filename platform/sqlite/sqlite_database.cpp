/*
 * Opens one SQLite connection, sets its mode and runs SQL on it, either directly or through
 * prepared statements. prepare gives the caller a new statement each time, while kept holds one
 * per SQL text in a map that is emptied before the connection closes. Failed opens and execs
 * become SqliteError with SQLite's own message.
 */
#include "platform/sqlite/sqlite_database.h"

#include <sqlite3.h>
#include <string>

namespace merovin {

SqliteDatabase::SqliteDatabase(const QString& filePath, const SqliteOptions& options)
{
    if (sqlite3_open_v2(filePath.toUtf8().constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        // Copied before the close, since the text belongs to the connection; db_ is null only when
        // SQLite could not allocate one.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError("open: " + message);
    }
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    try {
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        if (options.foreignKeys) {
            exec("PRAGMA foreign_keys=ON");
        }
    } catch (const SqliteError&) {
        // A constructor that throws gets no destructor call, so the connection is closed here.
        sqlite3_close_v2(db_);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase()
{
    kept_.clear(); // finalised before the connection closes
    sqlite3_close_v2(db_);
}

void SqliteDatabase::exec(std::string_view sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "exec failed";
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql)
{
    return SqliteStatement(db_, sql);
}

SqliteStatement& SqliteDatabase::kept(std::string_view sql)
{
    // The map's std::less<> lets a string_view be looked up without building a std::string.
    auto found = kept_.find(sql);
    if (found == kept_.end()) {
        found = kept_.emplace(std::string(sql), std::make_unique<SqliteStatement>(db_, sql)).first;
    } else {
        found->second->reset();
    }
    return *found->second;
}

std::int64_t SqliteDatabase::changes() const
{
    return sqlite3_changes64(db_);
}

bool SqliteDatabase::inTransaction() const
{
    return sqlite3_get_autocommit(db_) == 0;
}

std::optional<std::string> SqliteDatabase::quickCheckProblem()
{
    auto check = prepare("PRAGMA quick_check(1)");
    if (!check.step()) {
        return std::string("no answer to the integrity check");
    }
    const std::string answer = check.columnText(0);
    if (answer == "ok") {
        return std::nullopt;
    }
    return answer;
}

std::int64_t SqliteDatabase::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(db_);
}

} // namespace merovin
