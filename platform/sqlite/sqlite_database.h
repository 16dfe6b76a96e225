#pragma once

#include "platform/sqlite/sqlite_error.h"
#include "platform/sqlite/sqlite_statement.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace merovin {

struct SqliteOptions {
    int busyTimeoutMs = 5000;
    bool foreignKeys = false;
};

// One SQLite database file, created when missing, in write-ahead-log mode with normal syncing; closed on
// destruction. The constructor and every call throw SqliteError on failure.
class SqliteDatabase {
public:
    explicit SqliteDatabase(const QString& filePath, const SqliteOptions& options = {});
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs one or more statements without parameters.
    void exec(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    // The statement for `sql`, prepared at its first ask and kept for the database's life; handed out reset, with
    // no values bound. For a statement run to its end at each use, not one still stepping through rows.
    SqliteStatement& kept(std::string_view sql);
    // Rows changed by the last statement, and the row id of the last insert.
    std::int64_t changes() const;
    std::int64_t lastInsertRowId() const;
    // True while a transaction or savepoint is open.
    bool inTransaction() const;
    // SQLite's quick integrity check: nullopt when the file is sound, else the first problem it names.
    // Throws SqliteError when the check cannot run at all.
    std::optional<std::string> quickCheckProblem();

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> kept_;
};

} // namespace merovin
