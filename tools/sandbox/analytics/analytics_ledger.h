#pragma once

#include "tools/sandbox/analytics/analytics_inputs.h"
#include "tools/sandbox/firestore/document_store.h"

#include <functional>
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
// Every call throws SqliteError when the database fails.
class AnalyticsLedger {
public:
    explicit AnalyticsLedger(DocumentStore& documents);
    ~AnalyticsLedger();
    AnalyticsLedger(const AnalyticsLedger&) = delete;
    AnalyticsLedger& operator=(const AnalyticsLedger&) = delete;

    // What a report of `templates` of `account` reads, brought up to date: the passes of those templates by id,
    // with their members' names, held here until the next call, and the events of those templates whose time
    // lies within [fromMs, toMs] with the wallet of each pass's latest of them that names one.
    void fill(const std::string& account, const std::vector<std::string>& templates, std::int64_t fromMs,
              std::int64_t toMs, AnalyticsInputs& inputs);

private:
    struct Book;
    Book& bookOf(const std::string& account);
    void startLog();
    void catchUp();
    void takeIn(const std::string& path);
    void loadEvents(Book& book, const std::string& account, std::int64_t fromMs);
    // The documents of `collection` whose userId is `account`, by path, each with only `fields`.
    void forEachOwn(const char* collection, const std::string& account, const std::vector<std::string>& fields,
                    const std::function<void(const StoredDocument&)>& visit);

    DocumentStore& documents_;
    std::unordered_map<std::string, std::unique_ptr<Book>> books_;
    bool logging_ = false;
    std::int64_t seen_ = 0;     // the last change taken in
    std::int64_t versions_ = 0; // the sum of the three collections' versions, as last seen
};

} // namespace merovin::sandbox
