/*
 * Gathers what the server says about one target in changes_, where the last word on each name
 * wins, and folds it into documents_ only when consistentAt is reached, so readers of documents_
 * do not see a half-received state.
 */
#include "platform/firebase/firestore/listen_target_state.h"

namespace merovin::firestore {

void ListenTargetState::documentChanged(Document document)
{
    std::string name = document.name;
    changes_[std::move(name)] = std::move(document);
}

void ListenTargetState::documentGone(const std::string& name)
{
    changes_[name] = std::nullopt;
}

void ListenTargetState::reset()
{
    changes_.clear();
    // Marking every held document as gone lets documentChanged overwrite the mark for those sent
    // again; one that comes back equal then counts as no change.
    for (const auto& [name, document] : documents_) {
        changes_[name] = std::nullopt;
    }
    current_ = false;
}

bool ListenTargetState::consistentAt(const Timestamp& readTime)
{
    bool changed = false;
    for (auto& [name, change] : changes_) {
        const auto it = documents_.find(name);
        if (!change) {
            if (it != documents_.end()) {
                documents_.erase(it);
                changed = true;
            }
        } else if (it == documents_.end() || !(it->second == *change)) {
            documents_[name] = std::move(*change);
            changed = true;
        }
    }
    changes_.clear();
    readTime_ = readTime;
    // The changes are folded in even while the target is not current; announce_, set by
    // markCurrent, makes a later call report them although nothing changes then.
    if (!current_) {
        return false;
    }
    const bool due = changed || announce_;
    announce_ = false;
    return due;
}

std::size_t ListenTargetState::countWithChanges() const
{
    std::size_t count = documents_.size();
    for (const auto& [name, change] : changes_) {
        const bool held = documents_.count(name) > 0;
        if (change && !held) {
            ++count;
        } else if (!change && held) {
            --count;
        }
    }
    return count;
}

void ListenTargetState::clear()
{
    documents_.clear();
    changes_.clear();
    current_ = false;
    announce_ = false;
    resumeToken_.clear();
    readTime_.reset();
}

} // namespace merovin::firestore
