/*
 * Compiles one SQL statement, binds its values, steps it and reads its columns. A caller binds,
 * then calls step until it returns false, or run when no rows matter, and reads columns only after
 * a step that returned true. Before another use, reset has to come ahead of the new binds, because
 * SQLite refuses to bind while a statement is mid-run. Errors from compiling, binding and stepping
 * leave through fail.
 */
#include "platform/sqlite/sqlite_statement.h"

#include "platform/sqlite/sqlite_error.h"

#include <sqlite3.h>

namespace merovin {

namespace {

// Has to follow the failing call directly, because sqlite3_errmsg describes the connection's
// latest call.
[[noreturn]] void fail(sqlite3* db, const char* what)
{
    throw SqliteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db)
{
    // The length is passed along, so `sql` needs no closing NUL. SQLite compiles only the first
    // statement in it.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK) {
        fail(db, "prepare");
    }
}

SqliteStatement::~SqliteStatement()
{
    if (statement_) {
        sqlite3_finalize(statement_);
    }
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : db_(other.db_), statement_(other.statement_)
{
    // Leaves the moved-from object nothing to finalise, so the statement is finalised once.
    other.statement_ = nullptr;
}

SqliteStatement& SqliteStatement::bindInt64(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value)
{
    if (sqlite3_bind_double(statement_, index, value) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer, such as `utf8` in the
    // QString overload, may go once this returns.
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(db_, "bind");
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
    if (sqlite3_bind_blob(statement_, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index)
{
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    fail(db_, "step");
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

void SqliteStatement::reset()
{
    // The result is not checked: it repeats the error of the last step, which step has already
    // thrown.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::columnInt(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::columnText(int column) const
{
    // The text is fetched before its length, since the fetch may convert the value. SQL NULL gives
    // an empty string, as empty text does; columnIsNull tells them apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    const void* data = sqlite3_column_blob(statement_, column);
    return data ? QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement_, column)) : QByteArray();
}

bool SqliteStatement::columnIsNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

} // namespace merovin
