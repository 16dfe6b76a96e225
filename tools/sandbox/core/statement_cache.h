#pragma once

#include "platform/sqlite/sqlite_database.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace merovin::sandbox {

// The prepared statements of one connection, kept by their SQL text, so that a request does not parse the
// same SQL again. A statement is lent out reset and unbound, and reset again when the lease ends; a text
// whose statement is lent out already (or past the cap) gets a statement of its own for that lease.
class StatementCache {
public:
    static constexpr std::size_t kMaxStatements = 128;

    explicit StatementCache(SqliteDatabase& db) : db_(db) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    class Lease {
    public:
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        SqliteStatement& operator*() { return *statement_; }
        SqliteStatement* operator->() { return statement_; }

    private:
        friend class StatementCache;
        Lease(SqliteStatement* cached, bool* inUse) : statement_(cached), inUse_(inUse) {}
        explicit Lease(SqliteStatement&& own) : own_(std::move(own)), statement_(&*own_) {}

        std::optional<SqliteStatement> own_;
        SqliteStatement* statement_ = nullptr;
        bool* inUse_ = nullptr;
    };

    // Throws SqliteError when the SQL does not prepare.
    Lease prepare(std::string_view sql);

private:
    struct Entry {
        explicit Entry(SqliteStatement&& prepared) : statement(std::move(prepared)) {}
        SqliteStatement statement;
        bool inUse = false;
    };

    SqliteDatabase& db_;
    std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
};

} // namespace merovin::sandbox
