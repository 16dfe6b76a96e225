#pragma once

#include "tools/sandbox/analytics/analytics_inputs.h"
#include "tools/sandbox/firestore/document_store.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace merovin::sandbox {

// What the analytics read of each account, kept in memory: its passes, its members' names and its activity
// log in time order, each decoded once. An account is read whole when first asked for; after that every
// report first takes in the passes, members and events written since, from a change log that temporary
// triggers on this connection's documents table keep (writes of other connections, seen as versions that moved
// further, make it read the accounts again). Events changed or removed after they were taken in make the
// accounts read their events again.
// The accounts can be read ahead, on a worker over a connection of their own, from the moment the log starts.
// Every call throws SqliteError when the database fails.
class AnalyticsLedger {
public:
    explicit AnalyticsLedger(DocumentStore& documents);
    ~AnalyticsLedger();

    // Starts reading every account that owns templates as the data stands now, with the events the longest
    // range ending at `nowMs` needs, on a worker over its own connection to `databaseFile`. The first report
    // waits for it and takes in what was written since; when it fails, the report reads its account itself.
    // Called before any write is served and before the first fill().
    void readAhead(const QString& databaseFile, std::int64_t nowMs);
    AnalyticsLedger(const AnalyticsLedger&) = delete;
    AnalyticsLedger& operator=(const AnalyticsLedger&) = delete;

    // What a report of `templates` of `account` reads, brought up to date: the passes of those templates by id,
    // with their members' names, held here until the next call, and the events of those templates whose time
    // lies within [fromMs, toMs] with the wallet of each pass's latest of them that names one.
    void fill(const std::string& account, const std::vector<std::string>& templates, std::int64_t fromMs,
              std::int64_t toMs, AnalyticsInputs& inputs);

private:
    struct Book;
    using Books = std::unordered_map<std::string, std::unique_ptr<Book>>;
    Book& bookOf(const std::string& account);
    // Takes in the books read ahead, once they are there.
    void adoptReadAhead();
    void startLog();
    void catchUp();
    void takeIn(const std::string& path);
    static std::unique_ptr<Book> readBook(SqliteDatabase& db, const std::string& account);
    static void loadEvents(SqliteDatabase& db, Book& book, const std::string& account, std::int64_t fromMs,
                           const std::atomic<bool>* stop = nullptr);
    // The documents of `collection` whose userId is `account`, by path, each with only `fields`.
    static void forEachOwn(SqliteDatabase& db, const char* collection, const std::string& account,
                           const std::vector<std::string>& fields,
                           const std::function<void(const StoredDocument&)>& visit);

    DocumentStore& documents_;
    Books books_;
    std::future<Books> readAhead_;
    std::shared_ptr<std::atomic<bool>> stopReadAhead_;
    bool logging_ = false;
    std::int64_t seen_ = 0;     // the last change taken in
    std::int64_t versions_ = 0; // the sum of the three collections' versions, as last seen
};

} // namespace merovin::sandbox
