#pragma once

#include "platform/firebase/documents/document.h"

#include <map>
#include <optional>
#include <string>

namespace merovin::firestore {

// What the Listen stream has said about one target: the documents of its last consistent snapshot, the
// changes since, whether the server called it current, and the resume token and read time to go on from.
class ListenTargetState {
public:
    void documentChanged(Document document);
    // Deleted, or no longer matching the target.
    void documentGone(const std::string& name);
    // The server sends the target's documents anew: those it does not send again are gone.
    void reset();
    void markCurrent()
    {
        current_ = true;
        announce_ = true;
    }
    // The target is asked for again on a new stream: what came since the last consistent point comes again.
    void resumed()
    {
        changes_.clear();
        current_ = false;
    }
    void setResumeToken(std::string token) { resumeToken_ = std::move(token); }

    // The stream reached a consistent point at `readTime`: the changes since the last one become the target's
    // documents. True when a snapshot is due: the target is current and its documents changed or the server
    // has called it current since the last one.
    bool consistentAt(const Timestamp& readTime);

    // The documents the target holds once the changes received are applied (the existence filter's count).
    std::size_t countWithChanges() const;
    // Forgets everything but the target itself: it is asked for again from nothing.
    void clear();

    const std::map<std::string, Document>& documents() const { return documents_; }
    const std::string& resumeToken() const { return resumeToken_; }
    const std::optional<Timestamp>& readTime() const { return readTime_; }
    bool isCurrent() const { return current_; }

private:
    std::map<std::string, Document> documents_;
    std::map<std::string, std::optional<Document>> changes_; // nullopt: gone
    bool current_ = false;
    bool announce_ = false;
    std::string resumeToken_;
    std::optional<Timestamp> readTime_;
};

} // namespace merovin::firestore
