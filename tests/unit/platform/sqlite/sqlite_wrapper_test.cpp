/*
 * Exercises the SQLite wrapper on a real database file: values bound and read back, statements
 * kept for reuse, nested transactions and errors. The fixture gives each test a new folder with
 * one table, so row ids start at 1 and no rows carry over between tests.
 */
#include "platform/sqlite/sqlite_database.h"
#include "platform/sqlite/sqlite_transaction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace merovin {
namespace {

class SqliteWrapperTest : public ::testing::Test {
protected:
    void SetUp() override { db_.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, text TEXT, data BLOB)"); }

    // The id is left out, so SQLite numbers the rows upwards and texts() returns them in the order
    // of insertion. A null text comes back from it as an empty string.
    void insert(const std::string& text) { db_.prepare("INSERT INTO t(text) VALUES(?)").bind(1, text).run(); }
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        auto rows = db_.prepare("SELECT text FROM t ORDER BY id");
        while (rows.step()) {
            out.push_back(rows.columnText(0));
        }
        return out;
    }

    // Must stay declared before the database: its path is needed to open the file, and members are
    // destroyed in reverse, so the database closes before the folder is deleted.
    QTemporaryDir folder_;
    SqliteDatabase db_{folder_.path() + QStringLiteral("/t.sqlite")};
};

TEST_F(SqliteWrapperTest, BoundValuesComeBackAsTheyWent)
{
    const std::string hostile = "it's'); DROP TABLE t; --";
    // The explicit length keeps the leading zero byte, which would otherwise end the text at once
    // and leave an empty array.
    const QByteArray bytes("\0\x01\xff", 3);
    db_.prepare("INSERT INTO t(text, data) VALUES(?, ?)").bind(1, hostile).bindBlob(2, bytes).run();
    EXPECT_EQ(db_.lastInsertRowId(), 1);
    // An id of 2^40 does not fit in 32 bits, so a cut anywhere on the way in or out would show.
    db_.prepare("INSERT INTO t(id, text) VALUES(?, ?)").bind(1, std::int64_t{1} << 40).bind(2, std::nullopt).run();

    auto rows = db_.prepare("SELECT id, text, data FROM t ORDER BY id");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnText(1), hostile);
    EXPECT_EQ(rows.columnBlob(2), bytes);
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnInt(0), std::int64_t{1} << 40);
    EXPECT_TRUE(rows.columnIsNull(1));
    EXPECT_FALSE(rows.step());

    auto again = db_.prepare("SELECT count(*) FROM t WHERE text = ?");
    again.bind(1, hostile);
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.columnInt(0), 1);
    // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset has
    // to come before the new value.
    again.reset();
    again.bind(1, "missing");
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.columnInt(0), 0);
}

TEST_F(SqliteWrapperTest, AKeptStatementIsTheSameOneHandedOutResetEachTime)
{
    const std::string sql = "INSERT INTO t(text) VALUES(?)";
    SqliteStatement& first = db_.kept(sql);
    first.bind(1, "a").run();
    SqliteStatement& second = db_.kept(sql);
    EXPECT_EQ(&first, &second);
    second.run(); // its value went with the reset: a null text
    db_.kept(sql).bind(1, "c").run();
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "", "c"}));

    // A use left half run is reset at the next ask.
    db_.kept("SELECT text FROM t ORDER BY id").step();
    // Without the reset this step would move on to the second row, whose text is empty, instead of
    // giving "a" again.
    SqliteStatement& rows = db_.kept("SELECT text FROM t ORDER BY id");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnText(0), "a");
}

TEST_F(SqliteWrapperTest, ATransactionRollsBackUnlessCommittedAndNests)
{
    {
        SqliteTransaction outer(db_);
        insert("kept");
        try {
            // SQLite has no BEGIN within an open transaction, so the inner one must undo only its
            // own part. The throw destroys it before the handler runs, while the outer one is
            // still open and can commit "kept".
            SqliteTransaction inner(db_);
            insert("undone");
            throw std::runtime_error("failed half way");
        } catch (const std::runtime_error&) {
        }
        outer.commit();
    }
    EXPECT_EQ(texts(), std::vector<std::string>{"kept"});
    try {
        SqliteTransaction transaction(db_);
        insert("lost");
        // Throws before the commit is reached, so leaving the block must take "lost" back as well.
        db_.exec("INSERT INTO missing_table VALUES(1)");
        transaction.commit();
    } catch (const SqliteError&) {
    }
    EXPECT_EQ(texts(), std::vector<std::string>{"kept"});
}

TEST(SqliteDatabase, FailuresThrowWithSqlitesOwnText)
{
    QTemporaryDir folder;
    EXPECT_THROW(SqliteDatabase(folder.path() + QStringLiteral("/no/such/folder/t.sqlite")), SqliteError);
    SqliteDatabase db(folder.path() + QStringLiteral("/t.sqlite"));
    try {
        db.prepare("SELECT * FROM nowhere");
        FAIL() << "prepare succeeded";
    } catch (const SqliteError& error) {
        EXPECT_NE(std::string(error.what()).find("no such table"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace merovin
