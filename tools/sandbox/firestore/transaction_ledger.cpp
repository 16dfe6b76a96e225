/*
 * Keeps the reads of open transactions under random tokens, each bound to the uid that began it.
 * open_ holds the reads and order_ the same tokens by age, so begin and take must change both
 * together.
 */
#include "tools/sandbox/firestore/transaction_ledger.h"

#include "tools/sandbox/core/secret_file.h"

namespace merovin::sandbox {

std::string TransactionLedger::begin(const std::string& uid)
{
    // At 4096 open transactions the oldest goes first, leaving 4095 before the new one is added.
    while (open_.size() >= kMaxOpen && !order_.empty()) {
        open_.erase(order_.front());
        order_.pop_front();
    }
    std::string token = randomToken(16).toStdString();
    open_[token].uid = uid;
    order_.push_back(token);
    return token;
}

// A token of another uid looks the same as an unknown one. The pointer stays valid until that
// entry is taken or pushed out by begin.
TransactionLedger::Reads* TransactionLedger::find(const std::string& token, const std::string& uid)
{
    const auto it = open_.find(token);
    return it == open_.end() || it->second.uid != uid ? nullptr : &it->second;
}

std::optional<TransactionLedger::Reads> TransactionLedger::take(const std::string& token, const std::string& uid)
{
    if (!find(token, uid)) {
        return std::nullopt;
    }
    const auto it = open_.find(token);
    // Moved out before the erase destroys the entry.
    Reads reads = std::move(it->second);
    open_.erase(it);
    std::erase(order_, token);
    return reads;
}

void TransactionLedger::noteDocument(Reads& reads, const std::string& path,
                                     std::optional<firestore::Timestamp> updateTime)
{
    // emplace leaves an existing entry alone, which is what keeps the first read's update time.
    reads.documents.emplace(path, updateTime);
}

} // namespace merovin::sandbox
