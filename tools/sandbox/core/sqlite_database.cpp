/*
 * Wraps the SQLite C API so that handles are released by destructors and failures arrive as
 * SqliteError. A database opens the connection and prepares statements on it; a statement is
 * bound, stepped and read, and must be reset before it is bound again. Transactions are savepoints
 * on the same connection, undone unless committed.
 */
#include "tools/sandbox/core/sqlite_database.h"

#include <sqlite3.h>

namespace merovin::sandbox {

namespace {

// Reads the connection's last error, so it must run before another call on that connection
// replaces it.
[[noreturn]] void fail(sqlite3* db, const char* what)
{
    throw SqliteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : m_db(db)
{
    // The length is passed, so sql needs no terminating null. Just the first statement in the text
    // is compiled.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr) != SQLITE_OK) {
        fail(db, "prepare");
    }
}

SqliteStatement::~SqliteStatement()
{
    if (m_statement) {
        sqlite3_finalize(m_statement);
    }
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : m_db(other.m_db), m_statement(other.m_statement)
{
    // Without this both destructors would finalize the same handle.
    other.m_statement = nullptr;
}

// Parameter indexes start at 1, while column indexes start at 0.
SqliteStatement& SqliteStatement::bindInt64(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK) {
        fail(m_db, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value)
{
    if (sqlite3_bind_double(m_statement, index, value) != SQLITE_OK) {
        fail(m_db, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text at once. The QString overload relies on it, as
    // its UTF-8 buffer is gone when it returns.
    if (sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(m_db, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return bind(index, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<std::string>& textOrNull)
{
    return textOrNull ? bind(index, std::string_view(*textOrNull)) : bindNull(index);
}

SqliteStatement& SqliteStatement::bindBlob(int index, const QByteArray& bytes)
{
    if (sqlite3_bind_blob(m_statement, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(m_db, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index)
{
    if (sqlite3_bind_null(m_statement, index) != SQLITE_OK) {
        fail(m_db, "bind");
    }
    return *this;
}

// True means a row is ready to read, false that the statement has finished; other results throw.
bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    fail(m_db, "step");
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

void SqliteStatement::reset()
{
    // The result is ignored because it repeats a failure that step has already thrown. Cleared
    // parameters read as NULL until bound again.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

std::int64_t SqliteStatement::columnInt(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string SqliteStatement::columnText(int column) const
{
    // The text is fetched before its length, so the byte count is that of the UTF-8 form. NULL and
    // empty text both give an empty string; columnIsNull tells them apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_statement, column))) : std::string();
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    const void* data = sqlite3_column_blob(m_statement, column);
    return data ? QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_statement, column)) : QByteArray();
}

bool SqliteStatement::columnIsNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

SqliteDatabase::SqliteDatabase(const QString& filePath)
{
    if (sqlite3_open_v2(filePath.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and must be closed,
        // so the message is copied first.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqliteError("open: " + message);
    }
    // Waits up to five seconds for another connection's lock before reporting busy.
    sqlite3_busy_timeout(m_db, 5000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection, so it is made at each open.
    exec("PRAGMA foreign_keys=ON");
}

SqliteDatabase::~SqliteDatabase()
{
    // The v2 form puts off the real close until remaining statements are finalized.
    sqlite3_close_v2(m_db);
}

void SqliteDatabase::exec(std::string_view sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before the buffer is freed.
        const std::string message = error ? error : "exec failed";
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql)
{
    return SqliteStatement(m_db, sql);
}

std::int64_t SqliteDatabase::changes() const
{
    return sqlite3_changes64(m_db);
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : m_db(db)
{
    // Savepoints nest where BEGIN would fail. The shared name is no conflict, as SQLite acts on
    // the innermost one; an inner commit lasts only if the outer one commits too.
    m_db.exec("SAVEPOINT sandbox_transaction");
}

SqliteTransaction::~SqliteTransaction()
{
    if (!m_done) {
        try {
            // Rolling back leaves the savepoint open, so it is released as well. Errors are
            // swallowed because a throwing destructor would end the program.
            m_db.exec("ROLLBACK TO sandbox_transaction");
            m_db.exec("RELEASE sandbox_transaction");
        } catch (const SqliteError&) {
        }
    }
}

void SqliteTransaction::commit()
{
    m_db.exec("RELEASE sandbox_transaction");
    // Set after the release, so a failed commit is still rolled back.
    m_done = true;
}

} // namespace merovin::sandbox
