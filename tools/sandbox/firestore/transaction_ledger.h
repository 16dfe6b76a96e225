#pragma once

#include "platform/firebase/documents/document.h"
#include "platform/firebase/firestore/structured_query.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace merovin::sandbox {

// What each open transaction read, so that its commit can be refused when any of it changed since: every
// document with the update time it had (none: missing), every query with the documents it answered.
class TransactionLedger {
public:
    static constexpr std::size_t kMaxOpen = 4096;

    using Versions = std::vector<std::pair<std::string, std::optional<firestore::Timestamp>>>;
    struct QueryRead {
        std::string parentName;
        firestore::StructuredQuery query;
        Versions answered;
        // The store's version before the query ran and who ran it: while both hold, the answer holds.
        std::int64_t storeVersion = -1;
        std::string caller;
    };
    struct Reads {
        std::string uid;
        std::map<std::string, std::optional<firestore::Timestamp>> documents;
        std::vector<QueryRead> queries;
    };

    // A new transaction of the caller; the oldest open one is forgotten past kMaxOpen.
    std::string begin(const std::string& uid);
    // The reads of an open transaction of that caller; nullptr for an unknown one.
    Reads* find(const std::string& token, const std::string& uid);
    // Ends the transaction; nullopt for an unknown one.
    std::optional<Reads> take(const std::string& token, const std::string& uid);

    // A document read in the transaction; the first read of a path counts.
    static void noteDocument(Reads& reads, const std::string& path, std::optional<firestore::Timestamp> updateTime);

private:
    std::map<std::string, Reads> open_;
    std::deque<std::string> order_;
};

} // namespace merovin::sandbox
