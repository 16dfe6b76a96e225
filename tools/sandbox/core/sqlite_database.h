/*
 * Wraps SQLite's C handles in C++ types that cannot be copied. A database is opened on a file path
 * and hands out prepared statements; a statement takes bound values, is stepped row by row and can
 * be reset for another run; a transaction groups the work done on one database. Statements and
 * transactions only refer to the connection, so it has to outlive them.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

// Declared here so that code using this header does not have to include sqlite3.h.
struct sqlite3;
struct sqlite3_stmt;

namespace merovin::sandbox {

class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement; values are always bound, never spliced into SQL text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    // Moving is what lets prepare's result be placed in an optional or a cache entry. There is no
    // move assignment, so an existing statement cannot be replaced by another.
    SqliteStatement(SqliteStatement&& other) noexcept;

    // Parameters are numbered from 1.
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) SqliteStatement& bind(int index, T value)
    {
        // All integer widths meet in one signed 64-bit call, which is SQLite's own integer range;
        // an unsigned value above 2^63 - 1 therefore arrives as a negative number.
        return bindInt64(index, static_cast<std::int64_t>(value));
    }
    SqliteStatement& bindInt64(int index, std::int64_t value);
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    // A string literal would otherwise be ambiguous between the text overloads. The pointer must
    // be non-null and zero-terminated, as string_view measures its length.
    SqliteStatement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    SqliteStatement& bind(int index, const QString& text);
    SqliteStatement& bind(int index, const std::optional<std::string>& textOrNull);
    SqliteStatement& bindBlob(int index, const QByteArray& bytes);
    SqliteStatement& bindNull(int index);

    // True while a row is available.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    std::int64_t columnInt(int column) const;
    std::string columnText(int column) const;
    QByteArray columnBlob(int column) const;
    bool columnIsNull(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

class SqliteDatabase {
public:
    explicit SqliteDatabase(const QString& filePath);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void exec(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    std::int64_t changes() const;

private:
    sqlite3* m_db = nullptr;
};

// Rolls back unless committed. Nests (a savepoint inside an outer one).
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

private:
    SqliteDatabase& m_db;
    bool m_done = false;
};

} // namespace merovin::sandbox
